/*
 * Keeps one office for a whole test suite: the first call that needs it starts it, g_office holds
 * it between tests, and suite teardown quits it. Test documents begin as RTF bodies, which are
 * wrapped, written to the scratch folder and, for other formats, opened and saved by that office.
 */
#include "tests/engines/officefixture.h"

#include "engines/bridge/unowordapplicationfactory.h"

#include <QDir>
#include <QFile>

namespace {

std::unique_ptr<WordApplication> g_office;

} // namespace

WordApplication &OfficeTest::Office()
{
    if (!g_office) {
        UnoWordApplicationFactory factory;
        auto created = factory.Create();
        if (!created.Ok())
            ADD_FAILURE() << "office start: " << created.error.toStdString();
        g_office = std::move(created.value);
    }
    return *g_office;
}

void OfficeTest::TearDownTestSuite()
{
    if (g_office)
        g_office->Quit();
    // With the pointer empty, a later call to Office() starts a new office instead of using the
    // one that quit.
    g_office.reset();
}

std::unique_ptr<WordDocument> OfficeTest::OpenOrFail(const QString &path, const WordOpenOptions &options)
{
    auto opened = Office().Open(path, options);
    EXPECT_TRUE(opened.Ok()) << path.toStdString() << ": " << opened.error.toStdString();
    return std::move(opened.value);
}

QString OfficeTest::MakeDocument(const QString &name, const QByteArray &rtfBody, int saveFormat)
{
    const QString source = m_folder.Write(name + ".source.rtf", Rtf(rtfBody));
    const QString target = m_folder.Path() + name;
    // RTF needs no conversion, so the test gets exactly the bytes written here.
    if (saveFormat == wdFormatRTF)
        return m_folder.Write(name, Rtf(rtfBody));
    auto document = OpenOrFail(source);
    if (document)
        EXPECT_EQ(document->SaveAs(target, saveFormat), QString());
    return target;
}

QByteArray Rtf(const QByteArray &body)
{
    // The space after \fs24 ends that control word, so the body's first letters are not read as
    // part of it. The body goes in unescaped.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\f0\\fs24 " + body + "\\par}";
}

QByteArray ThreePagesRtf()
{
    return "First page\\page Second page\\page Third page";
}

QByteArray CommentedRtf()
{
    return "Qarvo commented {\\*\\atnid QA}{\\*\\atnauthor Qarvo}\\chatn{\\*\\annotation{\\*\\atndate 0}"
           "\\pard\\plain A remark}text";
}

QByteArray PngPicture()
{
    // 16 x 16 pixels, red.
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAF0lEQVR4nGP4z8BAEiJN9aiGUQ1DSgMAkPn/Afnh+ngAAAAASUVORK5CYII=");
}

QList<pid_t> OfficeChildren(pid_t parent)
{
    QList<pid_t> children;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...
        const QByteArray line = stat.readAll();
        // The name in parentheses may itself hold spaces or parentheses, so fields are counted
        // after the last one: "12 (soffice.bin) S 7" leaves "S" and "7", the parent at index 1.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (line.contains("(soffice.bin)") && fields.value(1).toInt() == parent)
            children.append(pid_t(entry.toInt()));
    }
    return children;
}
