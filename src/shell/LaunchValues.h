#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class LauncherParams;

// How the shell reads launch values.
namespace LaunchValues {

// The one truth test: false, 0, "", null and an absent value are false,
// anything else is true (so the text "false" is true).
bool isTrue(const QVariant &value);

// The text of a value: texts as they are, numbers and booleans as their
// text form, anything else "".
QString text(const QVariant &value);
QString text(const LauncherParams &params, const QString &key);
bool isTrue(const LauncherParams &params, const QString &key);

// A value as JSON allows it: in-process objects and other odd kinds are
// dropped from maps and lists and become null at the top.
QVariant jsonSafe(const QVariant &value);

} // namespace LaunchValues
