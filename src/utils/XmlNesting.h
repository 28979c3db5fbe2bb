#pragma once

#include <QString>

// A linear pre-check of an XML text before a tree is built from it:
// building and walking the tree of a deeply nested hostile document takes
// time far beyond its size. Streams the text once and stops at the first
// element deeper than maxDepth.
namespace XmlNesting {

// Empty when the text may be parsed; otherwise why not. Malformed XML is left
// to the tree parser, which reports it with line and column.
QString check(const QString &text, int maxDepth);

} // namespace XmlNesting
