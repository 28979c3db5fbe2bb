#pragma once

#include "utils/Checked.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>

namespace utils {

// What a settings document read from a server or a disk may be: its size is
// checked before anything is parsed, its nesting before a tree is built
// (building and walking the tree of a deeply nested document costs far more
// than its bytes suggest).
struct SettingsLimits
{
    qint64 maxBytes = 4 * 1024 * 1024;
    int maxDepth = 128;
};

// A settings document, <config><params><param id="KEY">VALUE</param>...,
// with its entries indexed once by id, so that every read by key is one
// hash look-up however many entries the document holds. Parsing is a pure
// function of its input: it may run on any thread, and its result is handed
// to the thread that uses it.
class SettingsDocument
{
public:
    // Run on a freshly parsed tree before it is indexed (on the parsing
    // thread); it may rewrite entries, ids included.
    using Prepare = void (*)(QDomDocument &document);

    // The initial document: <config><params/></config>.
    SettingsDocument();

    // bytes as UTF-8. An empty or white-space text parses to a null document
    // (isNull), which holds no entry. Fails, with a text that says why, on a
    // document over limits.maxBytes or nesting deeper than limits.maxDepth
    // (refused before a tree is built) and on malformed XML.
    static Checked<SettingsDocument> parse(const QByteArray &bytes, const SettingsLimits &limits,
                                           Prepare prepare = nullptr);
    // The same for a text already decoded; its size counts in characters.
    static Checked<SettingsDocument> parse(const QString &text, const SettingsLimits &limits,
                                           Prepare prepare = nullptr);

    bool isNull() const { return m_document.isNull(); }
    const QDomDocument &document() const { return m_document; }

    // The first entry with that id (exact, case-sensitive) in all params
    // elements, in document order; a null element when there is none.
    QDomElement entry(const QString &id) const { return m_entries.value(id); }
    // The root's params elements, in document order.
    QList<QDomElement> paramsList() const;
    // A new entry for id as the last child of the first params element
    // (made, with a root, when the document has none); id must not have an
    // entry yet.
    QDomElement append(const QString &id);

private:
    explicit SettingsDocument(const QDomDocument &document);
    void index();

    QDomDocument m_document;
    QHash<QString, QDomElement> m_entries;
};

} // namespace utils
