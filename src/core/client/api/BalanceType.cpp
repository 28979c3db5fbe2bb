#include "BalanceType.h"

namespace core::client::api {

// In declaration order: the first is the value of a blank one.
QL_NAMED_ENUM_CONSTANT(BalanceType, GAME)
QL_NAMED_ENUM_CONSTANT(BalanceType, ACCOUNT)

} // namespace core::client::api

// Compiled here so that linking the class (its meta-object) also links its
// constants: a static library would otherwise leave them out.
#include "moc_BalanceType.cpp"
