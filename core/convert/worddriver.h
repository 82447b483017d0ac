#pragma once

#include "core/interfaces/dialogwatchdog.h"
#include "core/interfaces/wordapplication.h"
#include "core/state/conversionoptions.h"

#include <QString>
#include <functional>
#include <memory>

// What the word processor does for one conversion: opens the source without
// any prompt and prepares it, then either saves it in a save format or prints
// it into a print file. The save and print calls take the document and close
// it before they return.
class WordDriver
{
public:
    // endSession ends the office session; it is called when a document cannot
    // be opened, so that the next file starts with a fresh instance.
    WordDriver(WordApplication &application, std::function<void()> endSession, QString pluginModulePath,
               DialogWatchdogFactory watchdogs = IdleDialogWatchdogs());

    // Opens read-only (writable when the source is to be saved) with the user's open
    // password only: a password given to a document that needs none stays
    // with it and encrypts it when it is saved. Removes the protection
    // when a password for it is given, embeds linked pictures for ".doc" and
    // ".rtf" destinations and gives an untitled document its file name as title.
    WordResult<std::unique_ptr<WordDocument>> OpenDocument(const QString &source, const QString &destination,
                                                           const ConversionOptionsState &options);
    // Saves in a save format, or for -2 as a Word document with its changes
    // tracked; the direct PDF export writes as the options' settings say.
    QString SaveDocument(std::unique_ptr<WordDocument> document, const QString &source, const QString &destination,
                         int formatNumber, const ConversionOptions &options);
    // Prints into the print file, within the options' page range; the value is
    // the number of pages printed.
    WordResult<int> PrintDocument(std::unique_ptr<WordDocument> document, const QString &printFile,
                                  const ConversionOptionsState &options);

private:
    QString EmbedLinkedPictures(WordDocument &document);
    QString RunPluginMacro(WordDocument &document, bool before, const ConversionOptionsState &options);
    WordResult<int> PrintPages(WordDocument &document, const QString &printFile, const ConversionOptionsState &options);

    WordApplication &m_application;
    std::function<void()> m_endSession;
    QString m_pluginModulePath;
    DialogWatchdogFactory m_watchdogs;
};
