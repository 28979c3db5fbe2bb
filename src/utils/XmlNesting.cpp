/*
 * Counts the open elements while streaming the text and returns a reason as soon as the count
 * passes maxDepth.
 */
#include "XmlNesting.h"

#include <QXmlStreamReader>

namespace XmlNesting {

QString check(const QString &text, int maxDepth)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // With maxDepth 2 the third open element is refused; siblings reuse a level.
            if (++depth > maxDepth)
                return QStringLiteral("elements nest deeper than %1 levels").arg(maxDepth);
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

} // namespace XmlNesting
