#include "PaymentType.h"

namespace sylvara::client {

// In declaration order: the first is the value of a blank one.
QL_NAMED_ENUM_CONSTANT(PaymentType, DEPOSIT)
QL_NAMED_ENUM_CONSTANT(PaymentType, WITHDRAW)

} // namespace sylvara::client

// Compiled here so that linking the class (its meta-object) also links its
// constants: a static library would otherwise leave them out.
#include "moc_PaymentType.cpp"
