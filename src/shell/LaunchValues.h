#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class LauncherParams;

// How the shell reads launch values.
namespace LaunchValues {

// Truth tests of launch values are utils::isTruthy (utils/BoolReads.h).

// The text of a value: texts as they are, numbers and booleans as their
// text form, anything else "".
QString text(const QVariant &value);
QString text(const LauncherParams &params, const QString &key);

} // namespace LaunchValues
