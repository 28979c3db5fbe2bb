// The settings document ("config.xml" or a profile) as read from disk or a
// server: parsing and every reader must end cleanly.
#include "utils/Config.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {
// Reaches the protected parse step, as a loaded file does.
class ParsedConfig : public utils::Config
{
public:
    void parse(const QString &text) { createConfigXml(text); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ParsedConfig config;
    config.parse(text);
    const QVariantMap params = config.extractParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        volatile int i = config.asInt(it.key());
        volatile double n = config.asNum(it.key());
        volatile bool b = config.asBool(it.key());
        (void)i;
        (void)n;
        (void)b;
    }
    // A write must keep the document readable.
    config.setAsStr(QStringLiteral("fuzz"), text.left(64));
    volatile qsizetype sink = config.asStr(QStringLiteral("fuzz")).size() + config.locale().size();
    (void)sink;
    return 0;
}
