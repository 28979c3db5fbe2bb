#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>

// The profile's "gameXmlOverride" elements replace the same-named children
// of every game description, marked overriden="true" so that their urls
// resolve against the launcher's root rather than the game's folder.
namespace GameXmlOverride {

// Edits description in place; the override elements get the mark too.
void apply(const QList<QDomElement> &overrides, QDomDocument description);

} // namespace GameXmlOverride
