#pragma once

#include <QString>
#include <QVariant>

namespace TransportDump {
// A readable one-line form of a decoded value for log lines: records by
// alias with their fields, amounts as their text, nesting bounded.
QString describe(const QVariant &value, int depth = 0);
} // namespace TransportDump
