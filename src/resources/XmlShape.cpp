#include "resources/XmlShape.h"

#include <QXmlStreamReader>

namespace XmlShape {

QString check(const QString &text, int maxDepth, qsizetype maxNodes)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    qsizetype nodes = 0;
    const auto tooMany = [maxNodes] {
        return QStringLiteral("it holds more than %1 elements, attributes and texts").arg(maxNodes);
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return QStringLiteral("elements nest deeper than %1 levels").arg(maxDepth);
            nodes += 1 + reader.attributes().size();
            if (nodes > maxNodes)
                return tooMany();
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            if (!reader.isWhitespace() && ++nodes > maxNodes)
                return tooMany();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return QString();
}

} // namespace XmlShape
