#include "tests/common/documentfixtures.h"
#include "tests/common/processlist.h"
#include "tests/common/programsandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray kDeleteSourceOn =
    "[Tarnwick\\Qarvo Document Converter COM]\r\nDelete Source File After Conversion=1\r\n";

// Every entry of a folder, hidden ones included, sorted.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs through the real program with "Delete Source File After Conversion"
// on, the setting under which every one of these faults lost a document.
class NothingLost : public testing::Test
{
protected:
    NothingLost() { m_sandbox.Folder().Write("bin/set.ini", kDeleteSourceOn); }

    QString Work() const { return m_sandbox.Work(); }
    QString Write(const QString &relative, const QByteArray &content) const
    {
        return m_sandbox.Folder().Write("work/" + relative, content);
    }

    ProgramSandbox m_sandbox;
};
} // namespace

TEST_F(NothingLost, SourcesThatMapToOneOutputKeepTheLaterOne)
{
    struct Case
    {
        QStringList sources;
        QString mask;
        QString output;
    };
    const Case cases[] = {
        {{"report.rtf", "report.txt"}, "report.*", "report.pdf"},
        {{"a(1).rtf", "a[1].rtf"}, "a*.rtf", "a(1).pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        const QString in = "collide-" + c.sources.first().left(1) + "/";
        Write(in + c.sources[0], kRhubarbRtf);
        Write(in + c.sources[1], kMeadowText);
        const ProgramSandbox::Result result = m_sandbox.Run({"/f:-1", Work() + in + c.mask});
        EXPECT_EQ(result.exitCode, 1) << result.standardError.toStdString();
        EXPECT_EQ(Entries(Work() + in), (QStringList{c.output, c.sources[1]}));
        EXPECT_TRUE(PdfText(Work() + in + c.output).contains("rhubarb")) << "the first output is never overwritten";
        EXPECT_TRUE(result.standardOutput.contains("successfully convert " + Work() + in + c.sources[0] + " to " +
                                                   Work() + in + c.output));
        EXPECT_TRUE(result.standardError.contains("Can't convert " + Work() + in + c.sources[1] + "! Error Reason is " +
                                                  Work() + in + c.output + " was already written from " + Work() + in +
                                                  c.sources[0]))
            << result.standardError.toStdString();
    }
}

TEST_F(NothingLost, ASourceStillBeingWrittenIsConvertedOnlyWhenItsWriterClosedIt)
{
    const QString source = Write("growing/letter.rtf", kRhubarbRtf.left(kRhubarbRtf.size() - 1));
    QFile writer(source);
    ASSERT_TRUE(writer.open(QIODevice::Append));
    QProcess run;
    m_sandbox.Start(run, {"/f:-1", source});
    ASSERT_TRUE(run.waitForStarted());
    QByteArray output;
    while (!output.contains("for another program to finish writing") && run.state() == QProcess::Running) {
        run.waitForReadyRead(1000);
        output += run.readAllStandardOutput();
    }
    EXPECT_TRUE(output.contains("Waiting up to 120 seconds for another program to finish writing " +
                                source.toUtf8()));
    writer.write("}");
    writer.close();
    ASSERT_TRUE(run.waitForFinished(300000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(PdfText(Work() + "growing/letter.pdf").contains("rhubarb"));
    EXPECT_FALSE(QFileInfo::exists(source));
}

TEST_F(NothingLost, OnlyWhatThisRunWroteCountsAndAFailedRunLeavesNoFile)
{
    struct Case
    {
        const char *name;
        QByteArray postScript;
    };
    // No page at all, and a page followed by an error.
    const Case cases[] = {
        {"empty", "%!PS\n"},
        {"broken", "%!PS\n/Helvetica findfont 20 scalefont setfont 72 72 moveto (one) show showpage\nnosuchop\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QString("old-%1/").arg(c.name);
        const QString source = Write(folder + c.name + ".ps", c.postScript);
        // A page image of an earlier run of the same name.
        Write(folder + c.name + "-01.png", "earlier run");
        const ProgramSandbox::Result result = m_sandbox.Run({"/f:-6", source});
        EXPECT_EQ(result.exitCode, 1) << result.standardOutput.toStdString();
        EXPECT_TRUE(QFileInfo::exists(source)) << "the source is kept";
        EXPECT_EQ(Entries(Work() + folder), (QStringList{c.name + QString("-01.png"), c.name + QString(".ps")}));
        EXPECT_EQ(m_sandbox.Folder().Read("work/" + folder + c.name + "-01.png"), "earlier run");
    }
}

TEST_F(NothingLost, BracketedAndLongNamesAreLoggedAndCheckedAsWritten)
{
    const QString longName = QString(196, 'n');
    Write("names/[v2].rtf", kRhubarbRtf);
    Write("names/" + longName + ".rtf", kRhubarbRtf);
    struct Case
    {
        QString source;
        QString output;
    };
    const Case cases[] = {
        {"[v2].rtf", "(v2).pdf"},
        {longName + ".rtf", longName + ".pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const ProgramSandbox::Result result = m_sandbox.Run({"/f:-1", Work() + "names/" + c.source});
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        EXPECT_TRUE(result.standardOutput.contains("successfully convert " + Work() + "names/" + c.source + " to " +
                                                   Work() + "names/" + c.output));
        EXPECT_TRUE(PdfText(Work() + "names/" + c.output).contains("rhubarb"));
        EXPECT_FALSE(QFileInfo::exists(Work() + "names/" + c.source));
    }
}

TEST_F(NothingLost, AFileNamedAsTheSourceIsThatFileLiterally)
{
    Write("literal/Document (1).rtf", kRhubarbRtf);
    Write("literal/Document 1.rtf", kMeadowText);
    Write("literal/[v2].txt", kMeadowText);
    Write("literal/v.txt", kMeadowText);
    for (const QString name : {"Document (1).rtf", "[v2].txt"}) {
        SCOPED_TRACE(name.toStdString());
        const ProgramSandbox::Result result = m_sandbox.Run({"/f:-1", "literal/" + name});
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        EXPECT_EQ(result.standardOutput.count("successfully convert"), 1);
        EXPECT_FALSE(QFileInfo::exists(Work() + "literal/" + name));
    }
    EXPECT_EQ(Entries(Work() + "literal"),
              (QStringList{"(v2).pdf", "Document (1).pdf", "Document 1.rtf", "v.txt"}));
}

TEST_F(NothingLost, AnUnknownSwitchConvertsNothing)
{
    Write("switches/letter.doc", kRhubarbRtf);
    for (const QString argument : {"/zzz", "-h", "--hlep", "/d /out"}) {
        SCOPED_TRACE(argument.toStdString());
        const ProgramSandbox::Result result = m_sandbox.Run({"/f:-1", argument, Work() + "switches/"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.standardError.contains("Error, \"" + argument +
                                                  "\" is neither a switch nor an existing file or folder!"))
            << result.standardError.toStdString();
        EXPECT_EQ(Entries(Work() + "switches"), QStringList{"letter.doc"});
    }
}

TEST_F(NothingLost, TheExitCodeStopsAt255)
{
    // Every file fails at once: its destination folder would lie below a file.
    Write("blocker", "a file, not a folder");
    for (int i = 0; i < 258; ++i)
        Write(QString("many/f%1.txt").arg(i, 3, 10, QChar('0')), kMeadowText);
    const ProgramSandbox::Result result = m_sandbox.Run({"/f:-1", "/d:" + Work() + "blocker/out", Work() + "many/*.txt"});
    EXPECT_EQ(result.standardError.count("Error, Can't convert "), 258);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_EQ(QDir(Work() + "many").entryList(QDir::Files).size(), 258);
}

namespace {
// The Ghostscripts the given process started that convert: the program asks
// Ghostscript its version once, in a run that ends at once, so a child whose
// command line is already gone is that run too.
QList<qint64> GhostscriptChildrenOf(qint64 parent)
{
    QList<qint64> children = ChildProcesses(parent, "gs");
    children.removeIf([](qint64 pid) {
        QFile commandLine(QString("/proc/%1/cmdline").arg(pid));
        const QList<QByteArray> words = commandLine.open(QIODevice::ReadOnly) ? commandLine.readAll().split('\0')
                                                                              : QList<QByteArray>();
        return words.value(0).isEmpty() || words.contains("--version");
    });
    return children;
}

// PostScript that never ends: Ghostscript runs until it is killed. Starts the
// program on it and returns the Ghostscript it started, or nothing.
qint64 StartEndlessGhostscript(const ProgramSandbox &sandbox, QProcess &run, const QString &source,
                               const QProcessEnvironment &environment)
{
    sandbox.Start(run, {"/f:-1", source}, environment);
    if (!run.waitForStarted())
        return 0;
    for (int pass = 0; pass < 600 && run.state() == QProcess::Running; ++pass) {
        QThread::msleep(200);
        if (const QList<qint64> ghostscript = GhostscriptChildrenOf(run.processId()); !ghostscript.isEmpty())
            return ghostscript.first();
    }
    return 0;
}

// The kernel ends a child as its parent dies, or the program kills it; give
// the end a moment to show. True when it ended.
bool Ended(qint64 pid)
{
    for (int pass = 0; pass < 100 && ProcessRunning(pid); ++pass)
        QThread::msleep(100);
    if (!ProcessRunning(pid))
        return true;
    ::kill(pid_t(pid), SIGKILL);
    return false;
}
} // namespace

TEST_F(NothingLost, AKilledProgramLeavesNoGhostscriptRunning)
{
    const QString source = Write("endless/loop.ps", "%!PS\n{} loop\n");
    QProcess run;
    const qint64 ghostscript = StartEndlessGhostscript(m_sandbox, run, source, m_sandbox.Environment());
    ASSERT_NE(ghostscript, 0) << "Ghostscript never started";
    ::kill(pid_t(run.processId()), SIGKILL);
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_TRUE(Ended(ghostscript)) << "Ghostscript outlived the program";
    EXPECT_FALSE(QFileInfo::exists(Work() + "endless/loop.pdf"));
}

// The Ghostscript that serves the office's print files ends at the end of its
// input, which a stopped one never reads: the kernel ends it with the program.
TEST_F(NothingLost, AKilledProgramLeavesNoStoppedGhostscriptServer)
{
    for (int i = 0; i < 40; ++i)
        Write(QString("served/letter%1.rtf").arg(i), kRhubarbRtf);
    QProcess run;
    const qint64 server = StartEndlessGhostscript(m_sandbox, run, Work() + "served/*.rtf", m_sandbox.Environment());
    ASSERT_NE(server, 0) << "no Ghostscript served the print files";
    ASSERT_EQ(::kill(pid_t(server), SIGSTOP), 0);
    ::kill(pid_t(run.processId()), SIGKILL);
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_TRUE(Ended(server)) << "a stopped Ghostscript outlived the program";
}

namespace {
// Every file below a folder, relative to it.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}
} // namespace

// Each child gets a private temporary folder below the program's own; what a
// run leaves there (a print file kept after a failed finish, the files of a
// killed run) stays until the next start, which removes it.
TEST_F(NothingLost, ChildrenHavePrivateTemporaryFoldersThatTheNextStartClearsUp)
{
    const QString temp = m_sandbox.Folder().Path() + "tmp/";
    QDir().mkpath(temp);
    QProcessEnvironment environment = m_sandbox.Environment();
    environment.insert("TMPDIR", temp);
    // A Ghostscript that fails, noting its own TMPDIR and its office's.
    const QString record = Work() + "temporary-folders";
    const QString failingGhostscript = m_sandbox.Folder().Write(
        "bin/gs/bin/gs", ("#!/bin/sh\necho \"gs TMPDIR=$TMPDIR\" >> '" + record +
                          "'\nfor p in /proc/[0-9]*; do\n"
                          "  if [ \"$(cat $p/comm 2>/dev/null)\" = soffice.bin ]; then\n"
                          "    tr '\\0' '\\n' < $p/environ | grep '^TMPDIR=' | sed 's/^/office /' >> '" + record +
                          "'\n  fi\ndone\nexit 1\n").toUtf8());
    QFile::setPermissions(failingGhostscript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString letter = Write("temporary/letter.rtf", kRhubarbRtf);
    EXPECT_EQ(m_sandbox.Run({"/f:-1", letter}, environment).exitCode, 1);
    const QStringList left = Entries(temp);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.first().startsWith("qarvo-converter-"));
    const QStringList kept = FilesBelow(temp + left.first());
    EXPECT_EQ(kept.filter(QRegularExpression("\\.pdf$")).size(), 1) << kept.join(' ').toStdString();
    const QString noted = QString::fromUtf8(m_sandbox.Folder().Read("work/temporary-folders"));
    EXPECT_TRUE(noted.contains("gs TMPDIR=" + temp + left.first() + "/run-")) << noted.toStdString();
    EXPECT_TRUE(QRegularExpression("office TMPDIR=" + QRegularExpression::escape(temp + left.first()) + "/office-\\w+/tmp")
                    .match(noted)
                    .hasMatch())
        << noted.toStdString();
    QFile::remove(failingGhostscript);

    // The next start removes it, and a run that keeps nothing leaves nothing.
    EXPECT_EQ(m_sandbox.Run({"/f:-1", Write("temporary/page.ps", "%!PS\nshowpage\n")}, environment).exitCode, 0);
    EXPECT_EQ(Entries(temp), QStringList());

    // A killed run leaves its folder, and the next start removes that too.
    QProcess killed;
    ASSERT_NE(StartEndlessGhostscript(m_sandbox, killed, Write("temporary/loop.ps", "%!PS\n{} loop\n"), environment), 0);
    ::kill(pid_t(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(60000));
    EXPECT_EQ(Entries(temp).size(), 1);
    EXPECT_EQ(m_sandbox.Run({"/f:-1", Write("temporary/again.ps", "%!PS\nshowpage\n")}, environment).exitCode, 0);
    EXPECT_EQ(Entries(temp), QStringList());
}

// SIGTERM while Ghostscript runs: the file in flight is let finish, so the
// Ghostscript goes on; a second one ends the program at once, and the
// Ghostscript with it, leaving the sources and no output.
TEST_F(NothingLost, AStopLetsTheRunningGhostscriptGoOnAndASecondEndsAtOnce)
{
    // One office: the second file can only start after the first.
    m_sandbox.Folder().Write("bin/set.ini", QByteArray(kDeleteSourceOn) + "Office Processes=1\r\n");
    Write("stopped/loop.ps", "%!PS\n{} loop\n");
    Write("stopped/next.ps", "%!PS\nshowpage\n");
    QProcess run;
    const qint64 ghostscript = StartEndlessGhostscript(m_sandbox, run, Work() + "stopped/*.ps", m_sandbox.Environment());
    ASSERT_NE(ghostscript, 0) << "Ghostscript never started";
    ::kill(pid_t(run.processId()), SIGTERM);
    EXPECT_FALSE(run.waitForFinished(3000)) << "the stop did not wait for the file in flight";
    EXPECT_TRUE(ProcessRunning(ghostscript)) << "the stop ended the file in flight";
    ::kill(pid_t(run.processId()), SIGTERM);
    ASSERT_TRUE(run.waitForFinished(60000)) << "the second stop did not end the program";
    EXPECT_TRUE(Ended(ghostscript)) << "Ghostscript outlived the program";
    // What the killed run staged is the next start's to remove; no source went.
    EXPECT_EQ(QDir(Work() + "stopped").entryList(QDir::Files), (QStringList{"loop.ps", "next.ps"}));
}

TEST_F(NothingLost, TwoQueuedRunsKeepAllTheirDayLogLines)
{
    for (const char *folder : {"queued-a", "queued-b"})
        for (int i = 0; i < 3; ++i)
            Write(QString("%1/letter%2.rtf").arg(folder).arg(i), kRhubarbRtf);
    QProcess first;
    QProcess second;
    m_sandbox.Start(first, {"/f:-1", Work() + "queued-a/*.rtf"});
    m_sandbox.Start(second, {"/f:-1", Work() + "queued-b/*.rtf"});
    ASSERT_TRUE(first.waitForFinished(600000));
    ASSERT_TRUE(second.waitForFinished(600000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    const QStringList dayLogs = QDir(m_sandbox.ProgramDir()).entryList({"??.log"});
    ASSERT_EQ(dayLogs.size(), 1);
    const QByteArray dayLog = m_sandbox.Folder().Read("bin/" + dayLogs.first());
    EXPECT_EQ(dayLog.count("successfully convert " + Work().toUtf8() + "queued-a/"), 3) << dayLog.toStdString();
    EXPECT_EQ(dayLog.count("successfully convert " + Work().toUtf8() + "queued-b/"), 3) << dayLog.toStdString();
}

TEST(PluginSave, SavesTheSourceAsItWasWithoutAPassword)
{
    const ProgramSandbox sandbox;
    const QString in = sandbox.Work() + "plugin/";
    sandbox.Folder().Write("work/plugin/letter.rtf", kRhubarbRtf);
    ASSERT_EQ(sandbox.Run({"/f:0", in + "letter.rtf"}).exitCode, 0);
    ASSERT_EQ(sandbox.Run({"/f:12", in + "letter.rtf"}).exitCode, 0);
    for (const QString name : {"letter.doc", "letter.docx"}) {
        SCOPED_TRACE(name.toStdString());
        const ProgramSandbox::Result saved = sandbox.Run({"/f:-1", "/pluginsave", "/d:" + in + "saved", in + name});
        EXPECT_EQ(saved.exitCode, 0) << saved.standardError.toStdString();
        // Written back unencrypted: it opens again without any password.
        const ProgramSandbox::Result again = sandbox.Run({"/f:-1", "/d:" + in + "again", in + name});
        EXPECT_EQ(again.exitCode, 0) << again.standardError.toStdString();
        EXPECT_TRUE(PdfText(in + "again/" + QFileInfo(name).completeBaseName() + ".pdf").contains("rhubarb"));
    }
}

TEST_F(NothingLost, APageRangeBeyondTheDocumentNamesBothBounds)
{
    const QString source = Write("range/letter.rtf", kRhubarbRtf);
    struct Case
    {
        QStringList switches;
        QString reason;
    };
    const Case cases[] = {
        {{"/prf:5"}, "The page range from page 5 to the end does not fit the document's 1 pages"},
        {{"/prf:5", "/prt:7"}, "The page range 5 to 7 does not fit the document's 1 pages"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        const ProgramSandbox::Result result = m_sandbox.Run(QStringList{"/f:-1"} + c.switches + QStringList{source});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.standardError.contains("Error Reason is " + c.reason)) << result.standardError.toStdString();
        EXPECT_EQ(Entries(Work() + "range"), QStringList{"letter.rtf"});
    }
}

namespace {
// A small memory-backed disk mounted for one test, unmounted with the object.
class SmallDisk
{
public:
    explicit SmallDisk(const QString &folder)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", folder}) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute("umount", {m_folder});
    }
    bool Mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};
} // namespace

TEST_F(NothingLost, AFullDiskIsSaidAndLeavesNoPartialFile)
{
    const SmallDisk disk(Work() + "disk");
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    // Nearly full: no output fits.
    QFile filler(Work() + "disk/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    filler.write(QByteArray(250000, '\0'));
    filler.close();
    struct Case
    {
        QString format;
        QString source;
        QByteArray content;
    };
    // Page images made from a PostScript file, and a PDF of the office's
    // print file, which Ghostscript writes in a folder of its own first.
    const Case cases[] = {
        {"/f:-6", "page.ps",
         "%!PS\n/Helvetica findfont 40 scalefont setfont 72 400 moveto (full) show showpage\n"},
        {"/f:-1", "letter.rtf", kRhubarbRtf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        const QString source = Write("disk-source/" + c.source, c.content);
        const ProgramSandbox::Result result = m_sandbox.Run({c.format, "/d:" + Work() + "disk", source});
        EXPECT_EQ(result.exitCode, 1);
        const QString errors = result.standardError;
        EXPECT_TRUE(errors.contains("Error Reason is The disk of " + Work() + "disk is full")) << errors.toStdString();
        EXPECT_FALSE(errors.contains("qarvo-converter-")) << "a temporary folder is no place the user knows";
        EXPECT_FALSE(errors.contains("Unknown error")) << errors.toStdString();
        EXPECT_EQ(Entries(Work() + "disk"), QStringList{"filler"});
        EXPECT_TRUE(QFileInfo::exists(source));
    }
}

TEST_F(NothingLost, APdfThatGhostscriptRepairedIsConverted)
{
    // No cross-reference table: Ghostscript repairs it and says so.
    const QString source = Write("repaired/sketch.pdf", "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                                        "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                                                        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
                                                        "trailer<</Root 1 0 R>>\n%%EOF\n");
    const ProgramSandbox::Result result = m_sandbox.Run({"/f:-6", source});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(Entries(Work() + "repaired"), QStringList{"sketch-01.png"});
}

namespace {
// The width of what an EPS file shows, from its bounding box; 0 when it has none.
double EpsWidth(const QByteArray &eps)
{
    const QRegularExpressionMatch box =
        QRegularExpression("%%HiResBoundingBox: ([\\d.]+) [\\d.]+ ([\\d.]+) [\\d.]+").match(QString::fromLatin1(eps));
    return box.hasMatch() ? box.captured(2).toDouble() - box.captured(1).toDouble() : 0;
}
} // namespace

// An EPS file holds one page: every page gets its own file, named as page
// images are, and one page keeps the plain name. An older file of the other
// kind of name stays as it was and never counts for this run's output.
TEST_F(NothingLost, EpsKeepsEveryPageAsAFileOfItsOwn)
{
    // Lines of growing width, one a page: the files show them in page order.
    const QByteArray threePages =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 i\\page wwwww\\page wwwwwwwwwwwwwww\\par}";
    struct Case
    {
        QString name;
        QByteArray document;
        QString earlier;
        QStringList pages;
    };
    const Case cases[] = {
        {"three", threePages, "three.eps", {"three-01.eps", "three-02.eps", "three-03.eps"}},
        {"single", kRhubarbRtf, "single-01.eps", {"single.eps"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString folder = "eps-" + c.name + "/";
        const QString source = Write(folder + c.name + ".rtf", c.document);
        Write(folder + c.earlier, "earlier run");
        const ProgramSandbox::Result result = m_sandbox.Run({"/f:-16", source});
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        QStringList expected = c.pages;
        expected << c.earlier;
        expected.sort();
        EXPECT_EQ(Entries(Work() + folder), expected) << "the source is deleted, the earlier file kept";
        EXPECT_EQ(m_sandbox.Folder().Read("work/" + folder + c.earlier), "earlier run");
        double width = 0;
        for (const QString &page : c.pages) {
            SCOPED_TRACE(page.toStdString());
            const QByteArray eps = m_sandbox.Folder().Read("work/" + folder + page);
            EXPECT_TRUE(eps.startsWith("%!PS-Adobe-3.0 EPSF"));
            EXPECT_TRUE(eps.contains("\n%%Pages: 1\n"));
            EXPECT_GT(EpsWidth(eps), width);
            width = EpsWidth(eps);
        }
    }
}

// A save inside AfterConversion writes the converted document: the
// destination gets the macro's change, the source never does.
TEST(PluginAfterConversion, AStoreWritesTheDestinationNeverTheSource)
{
    const ProgramSandbox sandbox;
    sandbox.Folder().Write("bin/plugin.bas", "Sub BeforeConversion\n"
                                             "End Sub\n"
                                             "Sub AfterConversion\n"
                                             "    Dim text As Object\n"
                                             "    text = ThisComponent.getText()\n"
                                             "    text.insertString(text.getEnd(), \" AFTERMARK\", False)\n"
                                             "    ThisComponent.store()\n"
                                             "End Sub\n");
    struct Case
    {
        QString plugin;
        QString format;
        QString extension;
    };
    const Case cases[] = {
        {"/plugin", "/f:2", "txt"},
        {"/plugin", "/f:6", "rtf"},
        {"/pluginsave", "/f:2", "txt"},
        {"/pluginsave", "/f:6", "rtf"},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE((c.plugin + " " + c.format).toStdString());
        const QString folder = QString("work/after-%1/").arg(++run);
        const QString source = sandbox.Folder().Write(folder + "letter.rtf", kRhubarbRtf);
        const QString destination = sandbox.Folder().Path() + folder + "out/letter." + c.extension;
        const ProgramSandbox::Result result =
            sandbox.Run({c.plugin, c.format, "/d:" + QFileInfo(destination).path(), source});
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        const QByteArray converted = sandbox.Folder().Read(folder + "out/letter." + c.extension);
        EXPECT_TRUE(converted.contains("rhubarb")) << converted.toStdString();
        EXPECT_TRUE(converted.contains("AFTERMARK")) << converted.toStdString();
        EXPECT_FALSE(sandbox.Folder().Read(folder + "letter.rtf").contains("AFTERMARK"));
        if (c.plugin == "/plugin")
            EXPECT_EQ(sandbox.Folder().Read(folder + "letter.rtf"), kRhubarbRtf);
        EXPECT_EQ(Entries(sandbox.Folder().Path() + folder + "out"), QStringList{"letter." + c.extension});
    }
}

// A name in another encoding than UTF-8 cannot travel as text: the file is
// found and said to have such a name, never said to be missing.
TEST_F(NothingLost, ANameThatIsNotUtf8IsSaidSoNeverMissing)
{
    Write("latin1/plain.rtf", kRhubarbRtf);
    const QByteArray folder = QFile::encodeName(Work() + "latin1/");
    const QByteArray name = folder + "caf\xe9.rtf";
    QFile latin1;
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_TRUE(latin1.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    latin1.write(kRhubarbRtf);
    latin1.close();
    ASSERT_EQ(::mkdir((folder + "d\xe9").constData(), 0755), 0);

    const ProgramSandbox::Result result = m_sandbox.Run({"/f:-1", Work() + "latin1/*.rtf"});
    EXPECT_EQ(result.exitCode, 1) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardError.contains("Error Reason is The name of " + QFile::decodeName(name) +
                                              " is not valid UTF-8"))
        << result.standardError.toStdString();
    EXPECT_FALSE(result.standardError.contains("not exist")) << result.standardError.toStdString();
    EXPECT_TRUE(PdfText(Work() + "latin1/plain.pdf").contains("rhubarb"));
    EXPECT_EQ(::access(name.constData(), F_OK), 0) << "the source is kept";

    // The folder's name as its bytes on the command line, as a shell gives it.
    QProcess run;
    run.setProcessEnvironment(m_sandbox.Environment());
    run.start("/bin/sh", {"-c", "exec \"$1\" /f:-1 \"$2$(printf '\\351')/\"", "sh",
                          m_sandbox.ProgramDir() + "qarvo-converter", Work() + "latin1/d"});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 1);
    const QString errors = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(errors.contains("Error, the name of \"" + QFile::decodeName(folder + "d\xe9/") +
                                "\" is not valid UTF-8!"))
        << errors.toStdString();
}

// The program's own save of the source (/pluginsave) is no other writer:
// with "Delete Source File After Conversion" both sources go once converted.
TEST(PluginAfterConversion, PluginSaveWithDeleteSourceDeletesTheSources)
{
    const ProgramSandbox sandbox;
    sandbox.Folder().Write("bin/plugin.bas", "Sub BeforeConversion\n"
                                             "    Dim text As Object\n"
                                             "    text = ThisComponent.getText()\n"
                                             "    text.insertString(text.getEnd(), \" BEFOREMARK\", False)\n"
                                             "End Sub\n"
                                             "Sub AfterConversion\n"
                                             "End Sub\n");
    sandbox.Folder().Write("bin/set.ini", kDeleteSourceOn);
    for (const char *name : {"one", "two"})
        sandbox.Folder().Write(QString("work/saved/%1.rtf").arg(name), kRhubarbRtf);
    const ProgramSandbox::Result result =
        sandbox.Run({"/pluginsave", "/f:2", "/d:" + sandbox.Work() + "saved-out", sandbox.Work() + "saved/*.rtf"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    for (const char *name : {"one", "two"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(QFileInfo::exists(sandbox.Work() + "saved/" + name + ".rtf"));
        const QByteArray converted = sandbox.Folder().Read(QString("work/saved-out/%1.txt").arg(name));
        EXPECT_TRUE(converted.contains("rhubarb")) << converted.toStdString();
        EXPECT_TRUE(converted.contains("BEFOREMARK")) << converted.toStdString();
    }
}
