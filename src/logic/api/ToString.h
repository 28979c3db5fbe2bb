#pragma once

// The multi-line debug text of records and values, for log lines only.
//
//   logic.api.gamelogic.Feature_Step (
//       action: logic.api.gamelogic.Action (
//       )
//       reaction: null
//   )
//
// Game-logic and game-replay values show their own text; lists show their
// type, size and elements; anything else "type(text)". Type names outside
// the game-logic tree: records and decimals by their class alias
// ("sylvara.client::Balance", "java.math::BigDecimal"), plain values by their
// AMF3 kind ("int", "Number", "String", "Boolean", "Date", "Array", "Object",
// "ByteArray", "XML").

#include <QObject>
#include <QString>
#include <QVariant>

class ToString
{
public:
    // RecordError for a blank game-logic enumeration value (it has no text).
    static QString objectAsString(const QVariant &value);
    // Every line break followed by four spaces.
    static QString align(const QString &text);

    // The record text of any wire record: its aliased name, a "super(...)"
    // line when its base record has fields, then one line per field.
    static QString recordText(const QObject *record);
    // A value's own text: a record's record text, an enumeration's name, a
    // number as scripts print it, a decimal's canonical text.
    static QString ownText(const QVariant &value);
    static QString typeName(const QVariant &value);

private:
    static bool isList(const QVariant &value);
    static QString listText(const QVariant &value);
    static QString alignedOwnText(const QVariant &value) { return align(ownText(value)); }
};
