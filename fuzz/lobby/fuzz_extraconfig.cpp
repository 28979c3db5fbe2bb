// The extra game configuration module: any bytes decode to a tree or to an
// error, never a crash or unbounded recursion.
#include "resources/XmlObjectDecoder.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const QVariant tree = XmlObjectDecoder::decode(bytes, &error);
    if (!tree.isValid() && error.isEmpty())
        std::abort(); // a refusal always says why
    return 0;
}
