#include "Method.h"

namespace sylvara::client {

// In declaration order: the first is the value of a blank one.
QL_NAMED_ENUM_CONSTANT(Method, CLIENT_INFO)
QL_NAMED_ENUM_CONSTANT(Method, GET_BALANCE)
QL_NAMED_ENUM_CONSTANT(Method, GET_PAYTABLE_INFO)
QL_NAMED_ENUM_CONSTANT(Method, GET_DYNAMIC_HELP_INFO)
QL_NAMED_ENUM_CONSTANT(Method, GET_LAST_GAME)
QL_NAMED_ENUM_CONSTANT(Method, GET_NEXT_COMMAND)
QL_NAMED_ENUM_CONSTANT(Method, START_GAME)
QL_NAMED_ENUM_CONSTANT(Method, END_GAME)
QL_NAMED_ENUM_CONSTANT(Method, START_FEATURE)
QL_NAMED_ENUM_CONSTANT(Method, STEP_FEATURE)
QL_NAMED_ENUM_CONSTANT(Method, END_FEATURE)

} // namespace sylvara::client

// Compiled here so that linking the class (its meta-object) also links its
// constants: a static library would otherwise leave them out.
#include "moc_Method.cpp"
