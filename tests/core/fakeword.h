#pragma once

#include "core/interfaces/wordapplication.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <ostream>

// A word processor that records every call as a line of text in a shared
// journal and fails the calls named in `failing`.
struct WordJournal
{
    QStringList calls;
    QSet<QString> failing;   // call names that fail
    QMap<int, int> shapes;   // inline shape item -> type
    int pageCount = 3;
    QString activePrinter = "Office Printer";
    bool writesFiles = false; // SaveAs and PrintOut write their file

    // Records the call; when writesFiles is set and the call succeeds, writes path.
    QString RecordWrite(const QString &name, const QString &arguments, const QString &path);

    QString Record(const QString &name, const QString &arguments = {});
};

class FakeWordDocument : public WordDocument
{
public:
    explicit FakeWordDocument(WordJournal &journal) : m_journal(journal) {}

    QString UnProtect(const QString &password) override;
    QString SaveAs(const QString &path, int saveFormat, const WordSaveChoices &) override;
    QString Save() override;
    QString Close() override;
    QString PrintOut(const QString &outputFile, const WordPageRange &range) override;
    QString SetTrackRevisions(bool on) override;
    QString SetPrintRevisions(bool on) override;
    QString SetShowRevisions(bool on) override;
    WordResult<int> InlineShapeCount() override;
    WordResult<int> InlineShapeType(int item) override;
    QString BreakInlineShapeLink(int item) override;
    QString AddPicture(const QString &path, double widthPoints, double heightPoints) override;
    WordResult<int> PageCount() override;
    QString SetMargins(double top, double bottom, double left, double right) override;
    QString ImportMacroModule(const QString &path) override;
    QString RunMacro(const QString &name) override;

private:
    WordJournal &m_journal;
};

class FakeWordApplication : public WordApplication
{
public:
    explicit FakeWordApplication(WordJournal &journal) : m_journal(journal) {}

    WordResult<QString> Version() override;
    QString SetVisible(bool visible) override;
    QString SetDisplayAlerts(bool display) override;
    WordResult<std::unique_ptr<WordDocument>> Open(const QString &path, const WordOpenOptions &options) override;
    WordResult<std::unique_ptr<WordDocument>> Add() override;
    QString ActivePrinter() override;
    QString SetActivePrinter(const QString &printer) override;
    QString Run(const QString &macroName) override;
    WordResult<QList<WordFileConverter>> FileConverters() override;
    bool IsAlive() override;
    void Quit() override;
    bool ShowsWindows() const override { return showsWindows; }
    QString ProcessName() const override { return QStringLiteral("soffice.bin"); }

    bool showsWindows = true;

private:
    WordJournal &m_journal;
};

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
