#pragma once

#include "app/commandline/commandline.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <variant>

// Every switch of the command line, in one table that the parser, its
// inverse for farm jobs, the farm's filter and the help text's test walk.

// What follows a switch's name within its argument.
enum class SwitchArgument {
    None,        // the name alone: "/s"
    Text,        // the rest of the argument: "/d:/out/"
    WholeNumber, // as Text, and refused unless a whole number: "/sr:2"
    Following,   // the next argument, unless it is a switch or there is none: "--serve 127.0.0.1:3000"
};

// What a farm job may ask for with the switch.
enum class FarmJobUse {
    Refused, // sources, destinations, files to read, runs to start: never a job's
    Carried, // a conversion option: OptionSwitches writes it into the job
    Sealed,  // a conversion option that travels sealed beside the switches: the password
};

// The request's field a switch sets; none for one that sets nothing.
using SwitchTarget =
    std::variant<std::monostate, bool CommandLineRequest::*, QString CommandLineRequest::*,
                 QStringList CommandLineRequest::*, std::optional<int> CommandLineRequest::*,
                 std::optional<QString> CommandLineRequest::*>;

struct CommandLineSwitch
{
    const char *name; // lower case; matched without case, as a prefix when it takes an argument
    SwitchArgument argument;
    SwitchTarget sets;
    FarmJobUse farm;
    // The beginning of the switch's line in the help text.
    const char *helpKey;
    // Chosen by the start alone (startkind, openedfiles): a command-line run
    // takes it for an unknown switch.
    bool startOnly = false;
    // The error line for an argument refused: an empty Text, a WholeNumber
    // that is none. Untranslated; Tr() words it.
    const char *refusal = nullptr;
    // Sets the request in place of the plain assignment, after the checks
    // above; answers the error line, empty when taken.
    QString (*take)(CommandLineRequest &request, const QString &value) = nullptr;
    // The arguments that give the request's field back, in place of the
    // plain reading of `sets`.
    QStringList (*given)(const CommandLineRequest &request) = nullptr;
};

std::span<const CommandLineSwitch> CommandLineSwitches();

// The switch of a command-line run's argument; none for a source (or an
// unknown switch).
const CommandLineSwitch *FindCommandLineSwitch(const QString &argument);

// Sets what the argument of this switch asks for, with the argument after it
// for a Following switch; answers the error line.
QString TakeCommandLineSwitch(const CommandLineSwitch &entry, const QString &argument, CommandLineRequest &request,
                              const QString &following = QString());

// The values after the switch's name that give the request's field back,
// one argument each; empty when the request holds what no switch gives.
QStringList GivenSwitchValues(const CommandLineSwitch &entry, const CommandLineRequest &request);
