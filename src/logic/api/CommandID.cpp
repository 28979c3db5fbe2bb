#include "CommandID.h"

// In declaration order; a constant with a second argument restarts the
// numbering there.
QL_ENUM_BASE_CONSTANT(CommandID, START_GAME)
QL_ENUM_BASE_CONSTANT(CommandID, END_GAME)
QL_ENUM_BASE_CONSTANT(CommandID, START_FEATURE)
QL_ENUM_BASE_CONSTANT(CommandID, END_FEATURE)
QL_ENUM_BASE_CONSTANT(CommandID, STEP_FEATURE)
QL_ENUM_BASE_CONSTANT(CommandID, NO_COMMAND)

// Compiled here so that linking the class (its meta-object) also links its
// constants: a static library would otherwise leave them out.
#include "moc_CommandID.cpp"
