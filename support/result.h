#pragma once

#include <QString>

// A value, or the text of the error that kept it from being made. Every
// operation that can fail answers with one: an empty error means success.
template <typename T>
struct Result
{
    T value{};
    QString error;

    bool Ok() const { return error.isEmpty(); }
    static Result Failure(const QString &text) { return Result{T{}, text}; }
};
