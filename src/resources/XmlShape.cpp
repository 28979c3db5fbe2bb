/*
 * Forwards to XmlNesting::check() with the same arguments and returns its answer unchanged.
 */
#include "resources/XmlShape.h"

#include "utils/XmlNesting.h"

namespace XmlShape {

QString check(const QString &text, int maxDepth, qsizetype maxNodes)
{
    return XmlNesting::check(text, maxDepth, maxNodes);
}

} // namespace XmlShape
