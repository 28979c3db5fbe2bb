#include "GameXmlOverride.h"

#include <QStringList>

namespace GameXmlOverride {

namespace {
QList<QDomElement> childrenNamed(const QList<QDomElement> &parents, const QString &name)
{
    QList<QDomElement> out;
    for (const QDomElement &parent : parents) {
        for (QDomElement child = parent.firstChildElement(name); !child.isNull(); child = child.nextSiblingElement(name))
            out << child;
    }
    return out;
}
} // namespace

void apply(const QList<QDomElement> &overrides, QDomDocument description)
{
    QDomElement root = description.documentElement();
    if (overrides.isEmpty() || root.isNull())
        return;
    QStringList done;
    for (const QDomElement &block : overrides) {
        for (QDomElement child = block.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString name = child.tagName();
            if (done.contains(name))
                continue;
            done << name;
            const QList<QDomElement> replacements = childrenNamed(overrides, name);
            for (QDomElement replacement : replacements)
                replacement.setAttribute(QStringLiteral("overriden"), QStringLiteral("true"));

            QList<QDomElement> existing;
            for (QDomElement e = root.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
                existing << e;
            QDomNode anchor;
            if (!existing.isEmpty()) {
                anchor = existing.first();
                for (qsizetype i = 1; i < existing.size(); ++i)
                    root.removeChild(existing.at(i));
            }
            for (const QDomElement &replacement : replacements) {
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
}

} // namespace GameXmlOverride
