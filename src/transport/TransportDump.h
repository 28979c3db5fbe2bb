#pragma once

#include <QString>
#include <QVariant>

namespace TransportDump {
// The most a dump may hold: a message may stand for a huge graph (one text
// referenced thousands of times), its log line may not.
inline constexpr qsizetype MaxChars = 2048;

// A readable one-line form of a decoded value for log lines: records by
// alias with their fields, amounts as their text, nesting and total length
// bounded (a cut dump ends in "...").
QString describe(const QVariant &value);
} // namespace TransportDump
