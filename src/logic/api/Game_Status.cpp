#include "Game_Status.h"

// In declaration order; a constant with a second argument restarts the
// numbering there.
QL_ENUM_BASE_CONSTANT(Game_Status, NOT_STARTED)
QL_ENUM_BASE_CONSTANT(Game_Status, IN_PROGRESS)
QL_ENUM_BASE_CONSTANT(Game_Status, FINISHED)

// Compiled here so that linking the class (its meta-object) also links its
// constants: a static library would otherwise leave them out.
#include "moc_Game_Status.cpp"
