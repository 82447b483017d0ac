/*
 * Listens to one batch and prints a compact JSON object for each file that ends, timing it from
 * its start signal to its done signal. The files written are looked up on disk at the moment the
 * result arrives.
 */
#include "app/commandline/jsonoutput.h"

#include "app/commandline/consoleoutput.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

JsonOutput::JsonOutput(QueuedBatch &batch, QObject *parent)
    : QObject(parent)
{
    connect(&batch, &QueuedBatch::FileStarted, this, &JsonOutput::Started);
    connect(&batch, &QueuedBatch::FileDone, this, &JsonOutput::Done);
}

void JsonOutput::Started(const ConversionProgress &progress)
{
    // Entry and number together form the key, as several files can be in flight at once.
    m_started[{progress.entry, progress.number}].start();
}

void JsonOutput::Done(const ConversionProgress &progress, const QString &errorLine)
{
    // Taking the timer out keeps only unfinished files in the map. A file that never started
    // yields an invalid timer and counts as 0 seconds; 1500 ms becomes 1.5.
    const QElapsedTimer started = m_started.take({progress.entry, progress.number});
    const double seconds = started.isValid() ? double(started.elapsed()) / 1000.0 : 0.0;
    const QJsonObject line{
        {QStringLiteral("source"), progress.source},
        {QStringLiteral("written"),
         QJsonArray::fromStringList(errorLine.isEmpty() ? WrittenFiles(progress.destination) : QStringList())},
        {QStringLiteral("result"), errorLine.isEmpty() ? QStringLiteral("ok") : errorLine},
        {QStringLiteral("seconds"), seconds},
    };
    ConsoleOutput::PrintText(QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) + '\n');
}

QStringList WrittenFiles(const QString &destination)
{
    const QFileInfo file(destination);
    if (file.isFile())
        return {destination};
    // Page files carry the page number between the name and the extension.
    const QDir folder = file.absoluteDir();
    QStringList written;
    // For a missing "/out/a.pdf" the pattern is "a*.pdf". Sorting is by name, so "a10.pdf" comes
    // before "a2.pdf".
    const QStringList pages =
        folder.entryList({file.completeBaseName() + "*." + file.suffix()}, QDir::Files, QDir::Name);
    for (const QString &name : pages)
        written << folder.filePath(name);
    return written;
}
