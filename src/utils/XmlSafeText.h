#pragma once

#include <QString>

// A text form that survives an XML 1.0 file exactly. XML cannot carry most
// control characters, U+FFFE/U+FFFF or lone surrogates at all, turns a CR
// into LF on reading, and a DOM parse drops text made of white space only
// (Unicode's white space: the no-break space too). Such a text is written
// escaped: "\uXXXX" for each UTF-16 unit that would not survive (every
// white-space unit too when the text is white space only) and "\\" for a
// backslash; every other character stays as it is, so the file stays
// readable.
class XmlSafeText
{
public:
    XmlSafeText() = delete;

    enum class Place { Text, Attribute };

    // True when the text would not come back exactly from a file.
    static bool needsEscape(const QString &text, Place place);
    static QString escape(const QString &text, Place place);
    // The inverse of escape; a backslash that starts no escape stays as it is.
    static QString unescape(const QString &text);
};
