#pragma once

#include <QVariant>

namespace utils {

// A value as JSON allows it: in-process objects and other odd kinds are
// dropped from maps and lists and become null at the top.
QVariant jsonSafe(const QVariant &value);

} // namespace utils
