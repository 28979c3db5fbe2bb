#include "resources/GameDescription.h"

#include "config/MvUrlUtils.h"
#include "resources/LooseValues.h"
#include "resources/ResourceLimits.h"
#include "utils/Helpers.h"
#include "utils/XmlNesting.h"
#include "utils/PathUtils.h"

#include <QRegularExpression>

#include <limits>

namespace {
const QString LoadingClip = QStringLiteral("loadingClip");
const QString ReadyClip = QStringLiteral("readyClip");
const QString Container = QStringLiteral("container");
const QString ProgressBar = QStringLiteral("progressBar");
const QString CtrlPanel = QStringLiteral("ctrlPanel");

bool isOne(const QString &text) { return text == QLatin1String("1"); }
} // namespace

Checked<GameDescription> GameDescription::parse(const QByteArray &bytes)
{
    GameDescription description;
    description.m_loaded = true;
    if (bytes.size() > ResourceLimits::MaxXmlBytes)
        return Checked<GameDescription>::failure(
            QStringLiteral("The game description is larger than %1 bytes").arg(ResourceLimits::MaxXmlBytes));
    const QString text = QString::fromUtf8(bytes);
    if (text.trimmed().isEmpty())
        return Checked<GameDescription>::success(description);
    if (const QString why = XmlNesting::check(text, ResourceLimits::MaxXmlDepth, ResourceLimits::MaxXmlNodes); !why.isEmpty())
        return Checked<GameDescription>::failure(QStringLiteral("The game description is refused: %1").arg(why));
    QString message;
    int line = 0;
    int column = 0;
    if (!description.m_doc.setContent(text, &message, &line, &column))
        return Checked<GameDescription>::failure(
            QStringLiteral("The game description is not XML: %1 (line %2, column %3)").arg(message).arg(line).arg(column));
    if (description.moduleCount() > ResourceLimits::MaxModules)
        return Checked<GameDescription>::failure(
            QStringLiteral("The game description is refused: it lists more than %1 modules").arg(ResourceLimits::MaxModules));
    return Checked<GameDescription>::success(description);
}

QString GameDescription::mainSwfPath() const
{
    const QString main = m_doc.documentElement().attribute(QStringLiteral("main"));
    if (!main.isEmpty())
        return PathUtils::join(QStringLiteral("flex-frontend"), main);
    return MvUrlUtils::defaultMainSwf();
}

qsizetype GameDescription::moduleCount() const
{
    qsizetype count = 0;
    const QDomElement root = m_doc.documentElement();
    for (QDomElement modules = root.firstChildElement(QStringLiteral("modules")); !modules.isNull();
         modules = modules.nextSiblingElement(QStringLiteral("modules"))) {
        for (QDomElement swf = modules.firstChildElement(QStringLiteral("swf")); !swf.isNull();
             swf = swf.nextSiblingElement(QStringLiteral("swf")))
            ++count;
    }
    return count;
}

QList<GameDescription::Module> GameDescription::modules() const
{
    QList<Module> list;
    const QDomElement root = m_doc.documentElement();
    for (QDomElement modules = root.firstChildElement(QStringLiteral("modules")); !modules.isNull();
         modules = modules.nextSiblingElement(QStringLiteral("modules"))) {
        for (QDomElement swf = modules.firstChildElement(QStringLiteral("swf")); !swf.isNull();
             swf = swf.nextSiblingElement(QStringLiteral("swf"))) {
            list.append({swf.attribute(QStringLiteral("name")), swf.attribute(QStringLiteral("url")),
                         swf.attribute(QStringLiteral("mode"))});
        }
    }
    return list;
}

// Present when at least one element of that name carries the attribute, even
// empty; with several, their values run together in document order.
QString GameDescription::clipParam(const QString &element, const QString &attribute, const QString &defaultText) const
{
    bool present = false;
    QString text;
    const QDomElement root = m_doc.documentElement();
    for (QDomElement e = root.firstChildElement(element); !e.isNull(); e = e.nextSiblingElement(element)) {
        if (e.hasAttribute(attribute)) {
            present = true;
            text += e.attribute(attribute);
        }
    }
    return present ? text : defaultText;
}

// Like clipParam, but an empty value counts as absent.
QString GameDescription::getParam(const QString &element, const QString &attribute, const QString &defaultText) const
{
    const QString text = clipParam(element, attribute, QString());
    return text.isEmpty() ? defaultText : text;
}

QString GameDescription::checkVAlign(const QString &text)
{
    if (text == QLatin1String("top") || text == QLatin1String("middle") || text == QLatin1String("bottom"))
        return text;
    return QStringLiteral("bottom");
}

QString GameDescription::checkHAlign(const QString &text)
{
    if (text == QLatin1String("left") || text == QLatin1String("center") || text == QLatin1String("right"))
        return text;
    return QStringLiteral("center");
}

double GameDescription::toNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    // Decimal notation only: "0x10", "Infinity" or "1,5" are not numbers here.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!decimal.match(t).hasMatch())
        return std::numeric_limits<double>::quiet_NaN();
    return t.toDouble();
}

QString GameDescription::offset(const QString &element, const QString &attribute, const QString &defaultText) const
{
    const QString text = getParam(element, attribute, defaultText);
    return LooseValues::startsWithInteger(text) ? text : defaultText;
}

QString GameDescription::loadingClipUrl() const { return clipParam(LoadingClip, QStringLiteral("url"), QStringLiteral("logo.png")); }
bool GameDescription::loadingClipOverriden() const { return utils::parseBool(clipParam(LoadingClip, QStringLiteral("overriden"), QStringLiteral("false"))); }
double GameDescription::loadingClipMaxScale() const { return toNumber(clipParam(LoadingClip, QStringLiteral("maxScale"), QStringLiteral("2"))); }
bool GameDescription::loadingClipFullscreen() const { return isOne(clipParam(LoadingClip, QStringLiteral("fullscreen"), QStringLiteral("0"))); }
bool GameDescription::loadingClipLoop() const { return isOne(clipParam(LoadingClip, QStringLiteral("loop"), QStringLiteral("1"))); }
QString GameDescription::readyClipUrl() const { return clipParam(ReadyClip, QStringLiteral("url"), QString()); }
bool GameDescription::readyClipOverriden() const { return utils::parseBool(clipParam(ReadyClip, QStringLiteral("overriden"), QStringLiteral("false"))); }
bool GameDescription::readyClipFullscreen() const { return isOne(clipParam(ReadyClip, QStringLiteral("fullscreen"), QStringLiteral("0"))); }
double GameDescription::readyClipMaxScale() const { return toNumber(clipParam(ReadyClip, QStringLiteral("maxScale"), QStringLiteral("2"))); }
bool GameDescription::launchGameOnReadyComplete() const { return isOne(clipParam(ReadyClip, QStringLiteral("launchGameOnComplete"), QStringLiteral("1"))); }
bool GameDescription::hideReadyOnComplete() const { return isOne(clipParam(ReadyClip, QStringLiteral("hideOnComplete"), QStringLiteral("1"))); }
double GameDescription::paddingH() const { return toNumber(clipParam(Container, QStringLiteral("paddingH"), QStringLiteral("0"))); }
double GameDescription::paddingV() const { return toNumber(clipParam(Container, QStringLiteral("paddingV"), QStringLiteral("0"))); }
QString GameDescription::progressBarVAlign() const { return checkVAlign(getParam(ProgressBar, QStringLiteral("vAlign"), QStringLiteral("bottom"))); }
QString GameDescription::progressBarHAlign() const { return checkHAlign(getParam(ProgressBar, QStringLiteral("hAlign"), QStringLiteral("center"))); }
QString GameDescription::progressBarVOffset() const { return offset(ProgressBar, QStringLiteral("vOffset"), QStringLiteral("30px")); }
QString GameDescription::progressBarHOffset() const { return offset(ProgressBar, QStringLiteral("hOffset"), QStringLiteral("0px")); }
QString GameDescription::buttonsPanelVAlign() const { return checkVAlign(getParam(CtrlPanel, QStringLiteral("vAlign"), QStringLiteral("bottom"))); }
QString GameDescription::buttonsPanelHAlign() const { return checkHAlign(getParam(CtrlPanel, QStringLiteral("hAlign"), QStringLiteral("center"))); }
QString GameDescription::buttonsPanelVOffset() const { return offset(CtrlPanel, QStringLiteral("vOffset"), QStringLiteral("20px")); }
QString GameDescription::buttonsPanelHOffset() const { return offset(CtrlPanel, QStringLiteral("hOffset"), QStringLiteral("0px")); }
