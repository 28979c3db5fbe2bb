#include "PaymentState.h"

namespace core::client::api {

// In declaration order: the first is the value of a blank one.
QL_NAMED_ENUM_CONSTANT(PaymentState, SUCCESS)
QL_NAMED_ENUM_CONSTANT(PaymentState, FAIL)

} // namespace core::client::api

// Compiled here so that linking the class (its meta-object) also links its
// constants: a static library would otherwise leave them out.
#include "moc_PaymentState.cpp"
