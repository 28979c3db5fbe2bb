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
QVariant decodeElement(const QDomElement &element);
QVariant simpleValue(const QString &text);

} // namespace XmlObjectDecoder
