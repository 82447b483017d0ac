#pragma once

#include "support/result.h"

#include <QString>

// Where a farm's jobs live: the Redis server and the stream of jobs, as
// written on the command line ("redis://HOST:PORT/STREAM"). The results and
// the jobs given up on live in streams named after it.
struct FarmAddress
{
    QString host;
    int port = 6379;
    QString stream;

    QString ResultStream() const { return stream + QStringLiteral(":results"); }
    QString DeadLetterStream() const { return stream + QStringLiteral(":dead"); }
    // The consumer group every worker of the farm reads through.
    static QString Group() { return QStringLiteral("qarvo-converter"); }
    // "HOST:PORT/STREAM", for messages.
    QString Text() const;
};

// Reads "redis://HOST:PORT/STREAM" (the port may be left out). A password in
// the address is refused, so that it never stands on a command line.
Result<FarmAddress> ParseFarmAddress(const QString &text);
