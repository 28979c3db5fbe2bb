/*
 * Forwards the nesting check to XmlNesting, passing text and limit unchanged.
 */
#include "lobby/XmlShape.h"

#include "utils/XmlNesting.h"

namespace XmlShape {

QString check(const QString &text, int maxDepth)
{
    return XmlNesting::check(text, maxDepth);
}

} // namespace XmlShape
