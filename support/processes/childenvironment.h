#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

#include <functional>
#include <memory>
#include <vector>

// The environment every program this process starts gets: this process's
// environment as it was at start-up, read once (a start never reads the live
// environment, which the C library does not guard against writers), in a
// UTF-8 locale, so that file names reach the office and Ghostscript as the
// UTF-8 bytes they are, whatever locale the user runs in.
struct ChildEnvironmentSnapshot
{
    std::vector<QByteArray> entries; // "NAME=value", exact bytes
    QProcessEnvironment process;     // the same, for QProcess
};

// Takes the snapshot: once at start-up, while no other thread runs.
void CaptureChildEnvironment();

// The snapshot (taken on the first call when start-up took none).
std::shared_ptr<const ChildEnvironmentSnapshot> ChildEnvironment();

// The entries with a UTF-8 character locale: unchanged when the locale they
// name for characters is a UTF-8 one, as isUtf8Locale tells; otherwise the
// characters are C.UTF-8 while the language of messages stays.
std::vector<QByteArray> WithUtf8Locale(std::vector<QByteArray> entries,
                                       const std::function<bool(const QByteArray &locale)> &isUtf8Locale);

// True when the locale is installed here and encodes characters as UTF-8.
bool IsInstalledUtf8Locale(const QByteArray &locale);
