/*
 * Decides which UTF-16 units an XML file would lose, writes those as escapes and reads them back.
 * needsEscape and escape share survives() and isSpaceOnly(), so they agree on what is lost.
 * needsEscape ignores backslashes while escape doubles them, so a reader must know whether a text
 * was escaped before it calls unescape.
 */
#include "XmlSafeText.h"

namespace {
// The DOM parse drops a text made only of Unicode white space (the no-break
// and the other wide spaces too), not only of XML's four.
bool isDroppedSpace(char16_t c)
{
    return QChar::isSpace(c);
}

// Whether the unit at i, as written literally, reads back as itself.
bool survives(const QString &text, qsizetype i, XmlSafeText::Place place)
{
    const char16_t c = text.at(i).unicode();
    if (c < 0x20) {
        // Attribute values normalise tab and line feed to spaces; text keeps them.
        return place == XmlSafeText::Place::Text && (c == u'\t' || c == u'\n');
    }
    if (c == 0xFFFE || c == 0xFFFF)
        return false;
    // A surrogate survives only next to its other half; a lone one is escaped as a single unit.
    if (QChar::isHighSurrogate(c))
        return i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode());
    if (QChar::isLowSurrogate(c))
        return i > 0 && QChar::isHighSurrogate(text.at(i - 1).unicode());
    return true;
}

bool isSpaceOnly(const QString &text)
{
    for (const QChar c : text) {
        if (!isDroppedSpace(c.unicode()))
            return false;
    }
    // Empty text has nothing to lose, so it does not count as white space.
    return !text.isEmpty();
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}
} // namespace

bool XmlSafeText::needsEscape(const QString &text, Place place)
{
    if (place == Place::Text && isSpaceOnly(text))
        return true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!survives(text, i, place))
            return true;
    }
    return false;
}

QString XmlSafeText::escape(const QString &text, Place place)
{
    const bool spaceOnly = isSpaceOnly(text);
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (!survives(text, i, place) || (spaceOnly && isDroppedSpace(c)))
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            out += QChar(c);
    }
    return out;
}

QString XmlSafeText::unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\\' && i + 1 < text.size()) {
            const char16_t next = text.at(i + 1).unicode();
            if (next == u'\\') {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
            if (next == u'u' && i + 5 < text.size()) {
                int value = 0;
                bool ok = true;
                for (int k = 2; k < 6 && ok; ++k) {
                    const int digit = hexValue(text.at(i + k).unicode());
                    ok = digit >= 0;
                    // A bad digit adds -1 here, but value is used only when ok held for all four.
                    value = value * 16 + digit;
                }
                if (ok) {
                    out += QChar(char16_t(value));
                    // Five here and one from the loop step over the whole escape.
                    i += 5;
                    continue;
                }
            }
        }
        out += QChar(c);
    }
    return out;
}
