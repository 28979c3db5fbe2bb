#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QString>
#include <QVariant>

// Turns an XML document into a tree of plain values, as a game reads its
// extra configuration: each element becomes a property of its parent under
// its name (the root included), attributes become properties too, a name
// repeated under one parent gives a list, and text-only content becomes the
// value ("true"/"false" as booleans, plain decimal numbers as numbers).
namespace XmlObjectDecoder {

// Text decoded as UTF-8 unless a byte-order mark says otherwise. nullopt-like
// invalid QVariant with *error set when the bytes are not XML.
QVariant decode(const QByteArray &bytes, QString *error);
// Deeper documents are refused: the tree is built recursively.
constexpr int MaxDepth = 128;

// Invalid QVariant when the element nests deeper than MaxDepth.
QVariant decodeElement(const QDomElement &element, int depth = 0);
QVariant simpleValue(const QString &text);

} // namespace XmlObjectDecoder
