/*
 * Turns configuration bytes into nested maps, lists and plain values. decode() checks the size,
 * decodes the text, checks its nesting, parses it and then walks the tree with decodeElement(), so
 * each refusal comes before the costlier step. An invalid QVariant always means failure, since
 * even an empty element yields a valid empty string.
 */
#include "resources/XmlObjectDecoder.h"

#include "resources/ResourceLimits.h"
#include "utils/XmlNesting.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringDecoder>

namespace XmlObjectDecoder {

namespace {
// Values 1, 2 and 3 under one name are stored as 1, then [1, 2], then [1, 2, 3]. decodeElement()
// never produces a list itself, so a list here always stands for a repeated name.
void addProperty(QVariantMap &map, const QString &name, const QVariant &value)
{
    auto it = map.find(name);
    if (it == map.end()) {
        map.insert(name, value);
        return;
    }
    if (it->metaType().id() == QMetaType::QVariantList) {
        QVariantList list = it->toList();
        list.append(value);
        *it = list;
    } else {
        *it = QVariantList{*it, value};
    }
}
} // namespace

QVariant simpleValue(const QString &text)
{
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    // Only canonical decimals: "007" or "1e3" stay texts, so codes keep their form.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]+)?$"));
    // At most 15 integer digits match, which a double holds exactly; a 16-digit number stays text
    // instead of risking its last digits.
    if (number.match(text).hasMatch())
        return text.toDouble();
    return text;
}

QVariant decodeElement(const QDomElement &element, int depth)
{
    // The root has depth 0, so depth 128 still passes, which makes 129 levels: the MaxDepth + 1
    // that decode() gives the earlier check.
    if (depth > MaxDepth)
        return QVariant();
    QVariantMap map;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attr = attributes.item(i).toAttr();
        map.insert(attr.name(), simpleValue(attr.value()));
    }
    QString text;
    bool hasChildElements = false;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement()) {
            hasChildElements = true;
            const QDomElement child = node.toElement();
            const QVariant value = decodeElement(child, depth + 1);
            // One element that is too deep fails every level above it, so no partial tree comes
            // back.
            if (!value.isValid())
                return QVariant();
            // Attributes are already in the map, so a child of the same name joins them: <a
            // b="1"><b>2</b></a> gives b as [1, 2].
            addProperty(map, child.tagName(), value);
        } else if (node.isText() || node.isCDATASection()) {
            text += node.toCharacterData().data();
        }
    }
    // <a>5</a> becomes plain 5, while <a x="1">5</a> becomes a map with x as 1 and value as 5.
    // Text beside child elements is dropped.
    if (!hasChildElements && attributes.isEmpty())
        return simpleValue(text.trimmed());
    if (!hasChildElements && !text.trimmed().isEmpty())
        map.insert(QStringLiteral("value"), simpleValue(text.trimmed()));
    return map;
}

QVariant decode(const QByteArray &bytes, QString *error)
{
    if (bytes.size() > ResourceLimits::MaxXmlBytes) {
        if (error)
            *error = QStringLiteral("The extra game configuration is larger than %1 bytes").arg(ResourceLimits::MaxXmlBytes);
        return QVariant();
    }
    // The bytes are decoded before any parsing, so an encoding named in the XML declaration plays
    // no part.
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    const QString text = decoder.decode(bytes);
    // The recursion below is bounded too; this stops a deep file before
    // the far costlier tree is built.
    if (const QString why = XmlNesting::check(text, MaxDepth + 1, ResourceLimits::MaxXmlNodes); !why.isEmpty()) {
        if (error)
            *error = QStringLiteral("The extra game configuration is refused: %1").arg(why);
        return QVariant();
    }
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(text, &message, &line, &column) || doc.documentElement().isNull()) {
        if (error)
            *error = QStringLiteral("The extra game configuration is not XML: %1 (line %2, column %3)")
                         .arg(message).arg(line).arg(column);
        return QVariant();
    }
    const QDomElement root = doc.documentElement();
    const QVariant tree = decodeElement(root);
    if (!tree.isValid()) {
        if (error)
            *error = QStringLiteral("The extra game configuration nests deeper than %1 levels").arg(MaxDepth);
        return QVariant();
    }
    return QVariantMap{{root.tagName(), tree}};
}

} // namespace XmlObjectDecoder
