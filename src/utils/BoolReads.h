#pragma once

#include <QVariant>

// The ways a value is read as a boolean. Each rule has one function; they
// answer differently for the text "false", so a caller picks the rule its
// value belongs to:
//   - a text of the settings store or the profile: utils::parseBool
//     (Helpers.h), "0", "false", "no" and "" are false, any other text true;
//   - a stored game setting: lenientBool, texts by parseBool;
//   - a launch value: isTruthy, the text "false" is true;
//   - a typed record field: FieldCoercion::toBool (amf), only a boolean.
namespace utils {

// A stored game setting: a boolean is itself, an absent value false, a text
// by parseBool, a number true unless 0 or not-a-number, anything else true.
bool lenientBool(const QVariant &value);

// A launch value: false, 0, "", null and an absent value are false, anything
// else is true (the text "false" and an empty object too).
bool isTruthy(const QVariant &value);

} // namespace utils
