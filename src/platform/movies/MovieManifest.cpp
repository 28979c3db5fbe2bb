/*
 * Turns a movie's JSON manifest into a checked MovieManifest. Two patterns screen the names that
 * go into QML, and parse() applies them after it has read the numbers and the root path. The first
 * bad root, module or type ends the parse with a message in *error, so error must not be null.
 */
#include "MovieManifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

bool isTypeName(const QString &name)
{
    // QML types start with a capital: "Ship_2" passes, "ship" does not.
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

bool isModuleUri(const QString &uri)
{
    // Dotted identifiers, such as "Games.Board2"; a part that is empty or starts with a digit
    // fails.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
    return re.match(uri).hasMatch();
}

} // namespace

bool MovieManifest::parse(const QByteArray &json, MovieManifest *out, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        *error = QStringLiteral("Movie manifest is not a JSON object: %1").arg(parseError.errorString());
        return false;
    }
    const QJsonObject o = doc.object();
    // Filled apart from *out, which stays untouched when a later check fails.
    MovieManifest m;
    // A missing or non-numeric value reads as 0, and a negative one is raised to 0, so -5 counts
    // as not declared.
    m.stageWidth = qMax(0.0, o.value(QStringLiteral("stageWidth")).toDouble());
    m.stageHeight = qMax(0.0, o.value(QStringLiteral("stageHeight")).toDouble());
    m.frameCount = qMax(0, o.value(QStringLiteral("frameCount")).toInt());
    m.frameRate = qMax(0.0, o.value(QStringLiteral("frameRate")).toDouble());
    // An absent, empty or non-string root leaves the default "main.qml" in place.
    const QString root = o.value(QStringLiteral("root")).toString();
    if (!root.isEmpty())
        m.root = root;
    // The root is a path inside the bundle: no scheme, no way out of it.
    if (m.root.contains(QLatin1Char(':')) || m.root.startsWith(QLatin1Char('/'))
        || m.root.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        *error = QStringLiteral("Movie manifest names a root outside the bundle: %1").arg(m.root);
        return false;
    }
    m.module = o.value(QStringLiteral("module")).toString();
    if (!m.module.isEmpty() && !isModuleUri(m.module)) {
        *error = QStringLiteral("Movie manifest names an invalid module: %1").arg(m.module);
        return false;
    }
    // No "types" array means no turns of this loop; an entry that is not a string reads as empty
    // and fails the check.
    for (const QJsonValue &v : o.value(QStringLiteral("types")).toArray()) {
        const QString name = v.toString();
        if (!isTypeName(name)) {
            *error = QStringLiteral("Movie manifest names an invalid type: %1").arg(name);
            return false;
        }
        m.types << name;
    }
    *out = m;
    return true;
}
