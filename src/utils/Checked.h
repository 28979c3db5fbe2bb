#pragma once

#include <QString>

// A value or the text of the error that kept it from being made.
template<typename T>
struct Checked
{
    T value{};
    QString error;

    bool ok() const { return error.isEmpty(); }

    static Checked success(T v) { return Checked{std::move(v), {}}; }
    static Checked failure(const QString &text) { return Checked{T{}, text}; }
};
