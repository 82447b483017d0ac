/*
 * Declares the WordApplication implementation that works through an OfficeConnection. The object
 * is usable from construction until Quit, which the destructor also calls; after that the methods
 * still may be called, but those needing the office fail.
 */
#pragma once

#include "core/interfaces/wordapplication.h"
#include "engines/bridge/officeconnection.h"

#include <memory>

// Word's application object over a private office process.
class UnoApplication : public WordApplication
{
public:
    explicit UnoApplication(std::shared_ptr<OfficeConnection> connection);
    ~UnoApplication() override;

    WordResult<QString> Version() override;
    QString SetVisible(bool visible) override;
    // Never: a headless office has no window, and the loader answers its questions.
    bool ShowsWindows() const override { return false; }
    QString SetDisplayAlerts(bool display) override;
    WordResult<std::unique_ptr<WordDocument>> Open(const QString &path, const WordOpenOptions &options) override;
    WordResult<std::unique_ptr<WordDocument>> Add() override;
    QString ActivePrinter() override;
    QString SetActivePrinter(const QString &printer) override;
    QString Run(const QString &macroName) override;
    WordResult<QList<WordFileConverter>> FileConverters() override;
    bool IsAlive() override;
    qint64 ResidentBytes() override;
    qint64 ProcessId() override;
    QString ProcessName() const override;
    void Quit() override;

private:
    QString NotRunning() const;

    // Shared with the documents that Open and Add create. Null once Quit has run, which the
    // methods test for.
    std::shared_ptr<OfficeConnection> m_connection;
    // Starts as the one name SetActivePrinter accepts, so ActivePrinter has an answer before any
    // printer is chosen.
    QString m_activePrinter = QString::fromLatin1(kVirtualPrinterName);
};
