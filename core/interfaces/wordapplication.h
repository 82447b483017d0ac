#pragma once

#include "core/state/directpdfsettings.h"
#include "support/result.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

// The word processor as the conversion code drives it: the members of Word's
// automation interface that the engines call, without any automation or
// office type. Every call returns an error text (empty on success) or a
// WordResult; nothing throws across these interfaces.

template <typename T>
using WordResult = Result<T>;

// The print service of the word processor: PrintOut into a file goes through it.
inline constexpr char kVirtualPrinterName[] = "Qarvo Printer";

// Word's save-format numbers (WdSaveFormat); file converters add their own
// numbers from 100 up.
enum WdSaveFormat : int {
    wdFormatDocument = 0,
    wdFormatTemplate = 1,
    wdFormatText = 2,
    wdFormatTextLineBreaks = 3,
    wdFormatDOSText = 4,
    wdFormatDOSTextLineBreaks = 5,
    wdFormatRTF = 6,
    wdFormatUnicodeText = 7,
    wdFormatHTML = 8,
    wdFormatWebArchive = 9,
    wdFormatFilteredHTML = 10,
    wdFormatXML = 11,
    wdFormatXMLDocument = 12,
    wdFormatXMLDocumentMacroEnabled = 13,
    wdFormatXMLTemplate = 14,
    wdFormatXMLTemplateMacroEnabled = 15,
};

// Word numbers format 7 both as "Unicode Text" and as "Encoded Text"; the
// variant picks the encoding of that number.
enum class WordTextVariant { Unicode, EncodedUtf8 };

// How a save format writes its file beyond its number: the encoding of
// format 7, and the settings of the office's direct PDF export (which the
// other formats ignore).
struct WordSaveChoices
{
    WordTextVariant textVariant = WordTextVariant::Unicode;
    DirectPdfSettings directPdf;
};

// Inline shape types (WdInlineShapeType) that the engines tell apart.
enum WdInlineShapeType : int {
    wdInlineShapeEmbeddedOLEObject = 1,
    wdInlineShapePicture = 3,
    wdInlineShapeLinkedPicture = 4,
};

// One entry of FileConverters.
struct WordFileConverter
{
    bool canSave = false;
    int saveFormat = 0;
    QString formatName;
    QString extensions; // one extension, without the dot
};

// Arguments of Documents.Open.
struct WordOpenOptions
{
    bool readOnly = true;
    QString password; // PasswordDocument; never logged
    // BuiltInDocumentProperties("title") for a document that has none; empty: none.
    QString untitledTitle;
};

// What a format list needs to know of the installed word processor.
struct WordCapabilities
{
    QString version;
    QList<WordFileConverter> fileConverters;
};

// Page range of PrintOut; an absent end is the document's first or last page.
struct WordPageRange
{
    std::optional<int> from;
    std::optional<int> to;
};

class WordDocument
{
public:
    virtual ~WordDocument() = default;

    // Removes document protection (read-only, forms, tracked changes).
    virtual QString UnProtect(const QString &password) = 0;
    // Writes the document in a save format; the document then carries that name.
    virtual QString SaveAs(const QString &path, int saveFormat, const WordSaveChoices &choices = {}) = 0;
    // Writes the document in a save format and leaves its name as it was: for a
    // document closed next, which nothing stores again.
    virtual QString SaveCopyAs(const QString &path, int saveFormat, const WordSaveChoices &choices = {})
    {
        return SaveAs(path, saveFormat, choices);
    }
    // Saves to the current name: the source, or the last SaveAs destination.
    virtual QString Save() = 0;
    // Closes without saving (SaveChanges 0); the document is unusable afterwards.
    virtual QString Close() = 0;
    // Prints into a file; the file is complete when the call returns.
    virtual QString PrintOut(const QString &outputFile, const WordPageRange &range = {}) = 0;

    virtual QString SetTrackRevisions(bool on) = 0;
    virtual QString SetPrintRevisions(bool on) = 0;
    virtual QString SetShowRevisions(bool on) = 0;

    // InlineShapes: items are numbered from 1, as in Word.
    virtual WordResult<int> InlineShapeCount() = 0;
    virtual WordResult<int> InlineShapeType(int item) = 0; // WdInlineShapeType
    // LinkFormat: SavePictureWithDocument, Locked, BreakLink: the picture is
    // embedded and its link dropped.
    virtual QString BreakInlineShapeLink(int item) = 0;
    // Adds a picture embedded (LinkToFile false, SaveWithDocument true) at the
    // start of the document, in points; 0 keeps the picture's own size, scaled
    // down to fit inside the page margins.
    virtual QString AddPicture(const QString &path, double widthPoints = 0, double heightPoints = 0) = 0;

    // Page count of the print layout (ActiveWindow.ActivePane.Pages.Count).
    virtual WordResult<int> PageCount() = 0;
    // PageSetup margins, in points.
    virtual QString SetMargins(double top, double bottom, double left, double right) = 0;

    // VBProject.VBComponents.Import of a macro module file.
    virtual QString ImportMacroModule(const QString &path) = 0;
    // Runs a macro of the document's imported modules; its run-time error is the error text.
    virtual QString RunMacro(const QString &name) = 0;
};

class WordApplication
{
public:
    virtual ~WordApplication() = default;

    // Begins with the major version number, e.g. "16.0 (LibreOffice 7.4.7.2)".
    // Fails when the instance has died; asked before every file, so it need
    // not reach a hung instance: the next call's bound finds that.
    virtual WordResult<QString> Version() = 0;
    virtual QString SetVisible(bool visible) = 0;
    virtual QString SetDisplayAlerts(bool display) = 0;
    // Whether the instance can show a window, such as a question while a
    // document opens, for the dialog watchdog to answer.
    virtual bool ShowsWindows() const { return true; }

    virtual WordResult<std::unique_ptr<WordDocument>> Open(const QString &path,
                                                           const WordOpenOptions &options) = 0;
    virtual WordResult<std::unique_ptr<WordDocument>> Add() = 0;

    virtual QString ActivePrinter() = 0;
    virtual QString SetActivePrinter(const QString &printer) = 0;

    // Runs a macro in the most recently opened document.
    virtual QString Run(const QString &macroName) = 0;
    virtual WordResult<QList<WordFileConverter>> FileConverters() = 0;

    // A cheap call that fails when the instance is gone or hangs.
    virtual bool IsAlive() = 0;
    // Resident memory of the instance's process in bytes; -1 when it cannot
    // be told (the instance is gone, or runs where it cannot be measured).
    virtual qint64 ResidentBytes() { return -1; }
    // The process of the instance; -1 when it is not known.
    virtual qint64 ProcessId() { return -1; }
    // The file name of the instance's program, as the window search sees its
    // process; empty when not known.
    virtual QString ProcessName() const { return {}; }
    // Ends the instance; documents still open are dropped.
    virtual void Quit() = 0;
};

class WordApplicationFactory
{
public:
    virtual ~WordApplicationFactory() = default;

    // A new, private, hidden instance.
    virtual WordResult<std::unique_ptr<WordApplication>> Create() = 0;
    // Version and converters of the installation, worked out once per process;
    // an implementation may keep them between runs.
    virtual WordResult<WordCapabilities> Capabilities() = 0;
};
