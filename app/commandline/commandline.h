#pragma once

#include "core/state/conversionoptions.h"
#include "files/destinationchoice.h"

#include <QString>
#include <QStringList>
#include <optional>

// One source argument: its folder and mask, unless it names an existing file.
struct CommandLineSource
{
    QString folder;
    QString mask;
    // An existing file named as the source: converted alone, its name taken literally.
    QString file;
};

// What the arguments of a command-line run ask for. Switches that set an
// option control are kept as values to apply; every other argument is a
// source (the shell expands a mask into many), converted in the order given.
struct CommandLineRequest
{
    QList<CommandLineSource> sources;
    QString destination = QString(kSameFilePath);
    QString destinationFileName;
    QString excludeWords;
    QString excludeWordsFile;
    QString outputSettingsFile; // /ofs: the output format settings of the run
    bool includeSubFolders = false;
    bool helpWanted = false;
    bool versionWanted = false;
    bool formatsWanted = false; // --formats: the destination format list
    bool json = false;          // --json: one JSON object a source file instead of the log lines

    QStringList formatNumbers; // every /f: value, in order
    std::optional<int> textDelimitedIndex;
    bool runPlugin = false;
    bool pluginSave = false;
    std::optional<QString> openPassword;
    std::optional<int> appointedSheet;
    std::optional<int> pageFrom;
    std::optional<int> pageTo;

    // A farm (redis://HOST:PORT/STREAM): /queue: submits the files to it
    // instead of converting them here, /nowait returns once they are
    // submitted; /worker: converts the farm's jobs until told to stop.
    QString queueAddress;
    bool noWait = false;
    QString workerAddress;
    // --serve [ADDRESS:]PORT: the HTTP conversion service until told to
    // stop; an empty text is its default address.
    std::optional<QString> serveAddress;
    // --metrics [ADDRESS:]PORT: /health and /metrics of a farm worker or of
    // the watch service; an empty text is the default address.
    std::optional<QString> metricsAddress;

    // Set when an argument makes the run end without converting.
    QString errorLine;
};

// Whether the argument after the one at "at" is a switch's value: there is
// one, and it is no switch.
bool SwitchValueFollows(const QStringList &arguments, qsizetype at);

// Reads the arguments from first to last; currentDir makes a relative source
// absolute.
CommandLineRequest ParseCommandLine(const QStringList &arguments, const QString &currentDir);

// Overwrites the value of each /p: argument in the process's own argument
// memory, which ps and /proc/PID/cmdline show to every user, once it has been
// read: the switch stays, its value becomes "x"s.
void HidePasswordArguments(int argc, char **argv);

// Sets the option state as the switches ask, as the window's controls would be set.
void ApplyCommandLineOptions(const CommandLineRequest &request, ConversionOptionsState &options);

// The switches that give another run the same options, with this
// destination format, but the document password: what a farm job carries
// in the clear (the password travels sealed beside them).
QStringList OptionSwitches(const CommandLineRequest &request, const QString &formatNumber);
// True when the arguments gave options only: no source, destination, file
// to read or run to start (what a farm job may ask for).
bool HoldsOnlyOptions(const CommandLineRequest &request);
