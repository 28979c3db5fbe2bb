// The configuration profile from the lobby server: any document parses or is
// refused, every key of the table reads (typed, with its default), and the
// profile's game description override applies to a description, never a
// crash or an unbounded walk.
#include "config/CasinoAppConfig.h"
#include "lobby/container/GameXmlOverride.h"

#include <QDomDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// Reaches the parse step, as a loaded profile does.
class ParsedProfile : public CasinoAppConfig
{
public:
    void parse(const QString &text) { createConfigXml(text); }
};

const QString Description = QStringLiteral(
    "<game main=\"m.swf\"><modules><module name=\"a\" url=\"a.swf\"/></modules>"
    "<jackpots url=\"j.xml\"/><sounds url=\"s.swf\"/><sounds url=\"t.swf\"/></game>");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ParsedProfile profile;
    profile.parse(text);
    for (const ProfileKey &key : CasinoAppConfig::keys()) {
        // Read twice: the kept skins must answer as they did the first time.
        const QVariant first = profile.value(key.name);
        if (profile.value(key.name) != first)
            std::abort();
        if (profile.property(key.name.toUtf8().constData()) != first && key.kind != ProfileKey::Skin
            && key.kind != ProfileKey::Object)
            std::abort(); // the property of a key reads as the key
    }
    volatile qsizetype sink = profile.defaultButton().size();
    (void)sink;

    QDomDocument description;
    if (!description.setContent(Description))
        std::abort();
    GameXmlOverride::apply(profile.gameXmlOverride(), description);
    if (description.documentElement().isNull())
        std::abort(); // the override replaces children, never the description
    return 0;
}
