/*
 * Implements an office that does no work: its document and application methods turn each call into
 * a line of text in the shared journal and answer from the journal's fields. `Record` also decides
 * whether a call fails, by looking its name up in `failing`, so a test controls any step by name.
 * Because the state lives in the journal and not in the fakes, it outlasts a closed document or an
 * office that was quit.
 */
#include "tests/core/fakeword.h"

#include <QFile>

// The line is added before the failure is decided, so failed calls appear in `calls` too. Empty
// arguments leave the bare name without a trailing space.
QString WordJournal::Record(const QString &name, const QString &arguments)
{
    calls << (arguments.isEmpty() ? name : name + ' ' + arguments);
    return failing.contains(name) ? name + " failed" : QString();
}

// The file's content is just the call name, such as "SaveAs", so only its existence tells a test
// anything. A failed call writes nothing, and a path that cannot be opened does not change the
// result.
QString WordJournal::RecordWrite(const QString &name, const QString &arguments, const QString &path)
{
    const QString error = Record(name, arguments);
    if (error.isEmpty() && writesFiles) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(name.toUtf8());
    }
    return error;
}

QString FakeWordDocument::UnProtect(const QString &password)
{
    return m_journal.Record("UnProtect", password);
}

QString FakeWordDocument::SaveAs(const QString &path, int saveFormat, const WordSaveChoices &)
{
    return m_journal.RecordWrite("SaveAs", path + ' ' + QString::number(saveFormat), path);
}

// Uses `Record` and not `RecordWrite`, so no file is written here even with `writesFiles` set.
QString FakeWordDocument::Save()
{
    return m_journal.Record("Save");
}

QString FakeWordDocument::Close()
{
    return m_journal.Record("Close");
}

QString FakeWordDocument::PrintOut(const QString &outputFile, const WordPageRange &range)
{
    // An open end of the range is recorded as "-": from 2 without an upper limit gives "2 -" after
    // the file name.
    const auto limit = [](const std::optional<int> &value) { return value ? QString::number(*value) : "-"; };
    return m_journal.RecordWrite("PrintOut", outputFile + ' ' + limit(range.from) + ' ' + limit(range.to),
                                 outputFile);
}

QString FakeWordDocument::SetTrackRevisions(bool on)
{
    return m_journal.Record("SetTrackRevisions", on ? "true" : "false");
}

QString FakeWordDocument::SetPrintRevisions(bool on)
{
    return m_journal.Record("SetPrintRevisions", on ? "true" : "false");
}

QString FakeWordDocument::SetShowRevisions(bool on)
{
    return m_journal.Record("SetShowRevisions", on ? "true" : "false");
}

WordResult<int> FakeWordDocument::InlineShapeCount()
{
    // The count is returned along with the error, so on failure it is still filled in and the
    // error has to be looked at.
    return {int(m_journal.shapes.size()), m_journal.Record("InlineShapeCount")};
}

WordResult<int> FakeWordDocument::InlineShapeType(int item)
{
    // `value` gives 0 for an item not in the map and does not insert it, so asking about an
    // unknown item leaves `InlineShapeCount` unchanged.
    return {m_journal.shapes.value(item), m_journal.Record("InlineShapeType", QString::number(item))};
}

QString FakeWordDocument::BreakInlineShapeLink(int item)
{
    // The shape stays in the map, so count and type are the same after the link is broken.
    return m_journal.Record("BreakInlineShapeLink", QString::number(item));
}

QString FakeWordDocument::AddPicture(const QString &path, double widthPoints, double heightPoints)
{
    // Sizes are written in short form: 120.0 by 72.5 becomes "120x72.5".
    return m_journal.Record("AddPicture", QString("%1 %2x%3").arg(path).arg(widthPoints).arg(heightPoints));
}

WordResult<int> FakeWordDocument::PageCount()
{
    return {m_journal.pageCount, m_journal.Record("PageCount")};
}

QString FakeWordDocument::SetMargins(double top, double bottom, double left, double right)
{
    return m_journal.Record("SetMargins", QString("%1 %2 %3 %4").arg(top).arg(bottom).arg(left).arg(right));
}

QString FakeWordDocument::ImportMacroModule(const QString &path)
{
    return m_journal.Record("ImportMacroModule", path);
}

QString FakeWordDocument::RunMacro(const QString &name)
{
    return m_journal.Record("RunMacro", name);
}

WordResult<QString> FakeWordApplication::Version()
{
    return {"16.0 (Fake)", m_journal.Record("Version")};
}

QString FakeWordApplication::SetVisible(bool visible)
{
    return m_journal.Record("SetVisible", visible ? "true" : "false");
}

QString FakeWordApplication::SetDisplayAlerts(bool display)
{
    return m_journal.Record("SetDisplayAlerts", display ? "true" : "false");
}

WordResult<std::unique_ptr<WordDocument>> FakeWordApplication::Open(const QString &path,
                                                                    const WordOpenOptions &options)
{
    // Password and title are filled in by one two-argument `arg`, so a password that contains "%4"
    // is recorded as it is and does not swallow the title.
    const QString error = m_journal.Record(
        "Open", QString("%1 readOnly=%2 password=%3 untitled=%4")
                    .arg(path)
                    .arg(options.readOnly)
                    .arg(options.password, options.untitledTitle));
    // A failure carries no document, so later document calls in the journal imply an `Open` or
    // `Add` that succeeded.
    if (!error.isEmpty())
        return WordResult<std::unique_ptr<WordDocument>>::Failure(error);
    return {std::make_unique<FakeWordDocument>(m_journal), {}};
}

WordResult<std::unique_ptr<WordDocument>> FakeWordApplication::Add()
{
    const QString error = m_journal.Record("Add");
    if (!error.isEmpty())
        return WordResult<std::unique_ptr<WordDocument>>::Failure(error);
    return {std::make_unique<FakeWordDocument>(m_journal), {}};
}

QString FakeWordApplication::ActivePrinter()
{
    // The result is dropped because the return value is the printer's name and has no room for an
    // error; listing this call in `failing` changes nothing.
    m_journal.Record("ActivePrinter");
    return m_journal.activePrinter;
}

QString FakeWordApplication::SetActivePrinter(const QString &printer)
{
    const QString error = m_journal.Record("SetActivePrinter", printer);
    // After a failure the previous printer stays active, and `ActivePrinter` goes on reporting it.
    if (error.isEmpty())
        m_journal.activePrinter = printer;
    return error;
}

QString FakeWordApplication::Run(const QString &macroName)
{
    return m_journal.Record("Run", macroName);
}

WordResult<QList<WordFileConverter>> FakeWordApplication::FileConverters()
{
    // The list is empty even on success, as for an office without file converters.
    return {{}, m_journal.Record("FileConverters")};
}

bool FakeWordApplication::IsAlive()
{
    // The office counts as alive until a test puts "IsAlive" into `failing`; a recorded `Quit`
    // does not change the answer.
    return m_journal.Record("IsAlive").isEmpty();
}

void FakeWordApplication::Quit()
{
    m_journal.Record("Quit");
}
