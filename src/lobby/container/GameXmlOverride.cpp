/*
 * Merges override elements into a game description by tag name. Overrides and the children they
 * replace are first grouped by name, and only then is the tree edited, so inserted copies are
 * never taken for existing children. A name the description lacks is appended at its end.
 */
#include "GameXmlOverride.h"

#include <QHash>
#include <QStringList>

namespace GameXmlOverride {

void apply(const QList<QDomElement> &overrides, QDomDocument description)
{
    QDomElement root = description.documentElement();
    if (overrides.isEmpty() || root.isNull())
        return;
    // Each list is gathered in one pass: a profile with thousands of
    // override children must not rescan them (or the description) per name.
    QStringList names; // in the order they first appear
    QHash<QString, QList<QDomElement>> replacements;
    for (const QDomElement &block : overrides) {
        for (QDomElement child = block.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            auto it = replacements.find(child.tagName());
            if (it == replacements.end()) {
                names << child.tagName();
                it = replacements.insert(child.tagName(), {});
            }
            it->append(child);
        }
    }
    QHash<QString, QList<QDomElement>> existing;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (replacements.contains(child.tagName()))
            existing[child.tagName()].append(child);
    }
    for (const QString &name : std::as_const(names)) {
        QList<QDomElement> &replacing = replacements[name];
        // Marked before the import below, so that the copies carry the attribute.
        for (QDomElement &replacement : replacing)
            replacement.setAttribute(QStringLiteral("overriden"), QStringLiteral("true"));
        const QList<QDomElement> present = existing.value(name);
        // The first existing child holds the place: children x, A, y, A with overrides A1 and A2
        // become x, A1, A2, y. It is removed last because insertBefore() needs it in the tree.
        QDomNode anchor;
        if (!present.isEmpty()) {
            anchor = present.first();
            for (qsizetype i = 1; i < present.size(); ++i)
                root.removeChild(present.at(i));
        }
        for (const QDomElement &replacement : std::as_const(replacing)) {
            // A deep copy leaves the override in its own document, ready for the next description.
            const QDomNode copy = description.importNode(replacement, true);
            if (anchor.isNull())
                root.appendChild(copy);
            else
                root.insertBefore(copy, anchor);
        }
        if (!anchor.isNull())
            root.removeChild(anchor);
    }
}

} // namespace GameXmlOverride
