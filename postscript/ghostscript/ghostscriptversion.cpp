/*
 * Asks a Ghostscript program for its version once, and turns that version into the extra switches
 * a job needs.
 */
#include "postscript/ghostscript/ghostscriptversion.h"

#include "postscript/ghostscript/ghostscriptarguments.h"
#include "support/processes/processrunner.h"

#include <QHash>
#include <QVersionNumber>

#include <mutex>

namespace {
// "--version" answers at once; a Ghostscript that does not is no good for the job either.
constexpr int kVersionSeconds = 30;
} // namespace

QString GhostscriptVersion(const QString &program)
{
    static std::mutex mutex;
    static QHash<QString, QString> versions;
    // Held while the program runs, so threads asking at the same time start it once and the others
    // wait for the answer.
    const std::lock_guard lock(mutex);
    const auto known = versions.constFind(program);
    if (known != versions.constEnd())
        return *known;
    const Result<CapturedRun> run = RunAndCapture(program, {QStringLiteral("--version")}, kVersionSeconds);
    const QString version = run.Ok() && run.value.exitCode == 0 ? run.value.text.trimmed() : QString();
    // A failed answer is kept too, as an empty string.
    versions.insert(program, version);
    return version;
}

QStringList GhostscriptVersionArguments(const QString &version, const QStringList &deviceArguments)
{
    const QVersionNumber number = QVersionNumber::fromString(version);
    // "10.00.0" reads as 10 and 0 and gets the switch; "10.01.2" does not, nor does an empty
    // version, whose major number is 0.
    if (WritesPdf(deviceArguments) && number.majorVersion() == 10 && number.minorVersion() == 0)
        return {QStringLiteral("-dNEWPDF=false")};
    return {};
}
