#pragma once

#include <QString>

#include <limits>

// A linear pre-check of an XML text before a tree is built from it:
// building and walking the tree of a deeply nested hostile document takes
// time far beyond its size, and a tree takes many times the text's size (a
// short element costs far more as a node than as text). Streams the text
// once; stops at the first element deeper than maxDepth, or once the
// elements, attributes and texts would make more than maxNodes nodes.
namespace XmlNesting {

// Empty when the text may be parsed; otherwise why not. Malformed XML is left
// to the tree parser, which reports it with line and column.
QString check(const QString &text, int maxDepth, qsizetype maxNodes = std::numeric_limits<qsizetype>::max());

} // namespace XmlNesting
