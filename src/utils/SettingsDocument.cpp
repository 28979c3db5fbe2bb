/*
 * Turns settings XML into a DOM tree plus a hash from id to element. Both parse overloads share
 * one path: size, blank text, nesting, tree building, the optional prepare step, then indexing in
 * the private constructor; the first check that fails ends it. QDomElement is a handle onto a
 * shared node, so a value edited through an element from the hash changes the document too. The
 * hash is not refreshed when an id is changed later.
 */
#include "SettingsDocument.h"

#include "utils/XmlNesting.h"

namespace utils {

namespace {
const QString kParams = QStringLiteral("params");
const QString kParam = QStringLiteral("param");
const QString kId = QStringLiteral("id");

QString tooLarge(qint64 size, qint64 limit)
{
    return QStringLiteral("The document is larger than %1 bytes (%2)").arg(limit).arg(size);
}
} // namespace

SettingsDocument::SettingsDocument()
{
    QDomElement root = m_document.createElement(QStringLiteral("config"));
    root.appendChild(m_document.createElement(kParams));
    m_document.appendChild(root);
}

SettingsDocument::SettingsDocument(const QDomDocument &document)
    : m_document(document)
{
    index();
}

Checked<SettingsDocument> SettingsDocument::parse(const QByteArray &bytes, const SettingsLimits &limits,
                                                  Prepare prepare)
{
    // Checked before decoding, so an oversized input is not first copied into a QString.
    if (bytes.size() > limits.maxBytes)
        return Checked<SettingsDocument>::failure(tooLarge(bytes.size(), limits.maxBytes));
    return parse(QString::fromUtf8(bytes), limits, prepare);
}

Checked<SettingsDocument> SettingsDocument::parse(const QString &text, const SettingsLimits &limits,
                                                  Prepare prepare)
{
    if (text.size() > limits.maxBytes)
        return Checked<SettingsDocument>::failure(tooLarge(text.size(), limits.maxBytes));
    // The XML parser would report a blank text as an error, so it is answered here with a null
    // document.
    if (text.trimmed().isEmpty())
        return Checked<SettingsDocument>::success(SettingsDocument(QDomDocument()));
    if (const QString why = XmlNesting::check(text, limits.maxDepth); !why.isEmpty())
        return Checked<SettingsDocument>::failure(why);
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    if (!parsed.setContent(text, &message, &line, &column))
        return Checked<SettingsDocument>::failure(
            QStringLiteral("Malformed XML at line %1, column %2: %3").arg(line).arg(column).arg(message));
    // Must run before the constructor below, whose index() reads the ids that prepare may rewrite.
    if (prepare)
        prepare(parsed);
    return Checked<SettingsDocument>::success(SettingsDocument(parsed));
}

void SettingsDocument::index()
{
    m_entries.clear();
    for (QDomElement params = m_document.documentElement().firstChildElement(kParams); !params.isNull();
         params = params.nextSiblingElement(kParams)) {
        for (QDomElement p = params.firstChildElement(kParam); !p.isNull(); p = p.nextSiblingElement(kParam)) {
            // A param without an id attribute is filed under the empty id.
            const QString id = p.attribute(kId);
            if (!m_entries.contains(id)) // the first in document order wins
                m_entries.insert(id, p);
        }
    }
}

QList<QDomElement> SettingsDocument::paramsList() const
{
    QList<QDomElement> list;
    for (QDomElement e = m_document.documentElement().firstChildElement(kParams); !e.isNull();
         e = e.nextSiblingElement(kParams))
        list.append(e);
    return list;
}

QDomElement SettingsDocument::append(const QString &id)
{
    QDomElement root = m_document.documentElement();
    // True after a blank text was parsed, so the first append builds root, params and entry in
    // turn.
    if (root.isNull()) {
        // A null or foreign document: give it the shape of the initial one.
        root = m_document.createElement(QStringLiteral("config"));
        m_document.appendChild(root);
    }
    QDomElement params = root.firstChildElement(kParams);
    if (params.isNull())
        params = root.appendChild(m_document.createElement(kParams)).toElement();
    QDomElement entry = m_document.createElement(kParam);
    entry.setAttribute(kId, id);
    params.appendChild(entry);
    // insert would replace an entry already filed under id, while index() keeps the first one;
    // this is why id must be new.
    m_entries.insert(id, entry);
    return entry;
}

} // namespace utils
