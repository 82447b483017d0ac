#pragma once

#include <QString>
#include <optional>

// What one POST /convert asked for, as its form fields gave it; nothing of
// it is checked yet but the upload itself.
struct ServiceForm
{
    // The uploaded document in the request's folder, under its safe name;
    // empty when the form held no file.
    QString sourcePath;
    QString sourceName;
    QString format;
    std::optional<QString> settings;
    std::optional<QString> password;
    std::optional<QString> firstPage;
    std::optional<QString> lastPage;
};
