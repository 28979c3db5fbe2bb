#pragma once

#include <QString>

// A linear pre-check of an XML text before a DOM is built from it: building
// a tree of a deeply nested hostile document takes time far beyond linear,
// and the tree walkers recurse, and a tree takes many times the text's size
// (a short element costs far more as a node than as text). Streams the text
// once; stops at the first element deeper than maxDepth, or once the
// elements, attributes and texts would make more than maxNodes nodes.
namespace XmlShape {

// Empty when the text may be parsed; otherwise why not (malformed XML is
// left to the parser, which reports it with line and column).
QString check(const QString &text, int maxDepth, qsizetype maxNodes);

} // namespace XmlShape
