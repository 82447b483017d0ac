#pragma once

#include <QString>

// A macro module file as Word exports it ("plugin.bas"): its module name and
// the Basic source without the VB attribute lines.
struct BasicModule
{
    QString name;
    QString source;
};

// The name comes from "Attribute VB_Name", else from the file's base name.
BasicModule ParseBasicModule(const QString &fileBaseName, const QString &text);

bool IsBasicIdentifier(const QString &text);
