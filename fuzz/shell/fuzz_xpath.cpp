// The XPath engine game modules call: any query on any document gives a
// value or an error, within the engine's bounds. The first line of the input
// is the query, the rest the document; an input of one line is queried on a
// small document of its own.
#include "shell/XPathQuery.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
const QString SmallDocument = QStringLiteral(
    "<game id=\"fruit\"><modules><module name=\"a\" url=\"a.swf\"/><module name=\"b\">text</module></modules>"
    "<params><param id=\"k\">1.5</param><param id=\"k\">x</param></params></game>");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf(QLatin1Char('\n'));
    const QString path = newline < 0 ? input : input.left(newline);
    const QString document = newline < 0 ? SmallDocument : input.mid(newline + 1);

    XPathQuery query;
    const QVariant result = query.evaluate(document, path);
    if (!result.isValid()) {
        if (query.error().isEmpty())
            std::abort(); // no value without the reason why
        return 0;
    }
    if (result.typeId() == QMetaType::QString && result.toString().size() > XPathQuery::MaxResultChars)
        std::abort();
    if (result.typeId() == QMetaType::QVariantList) {
        const QVariantList values = result.toList();
        if (values.size() > XPathQuery::MaxResults)
            std::abort();
        qsizetype chars = 0;
        for (const QVariant &value : values)
            chars += value.toString().size();
        if (chars > XPathQuery::MaxResultChars)
            std::abort();
    }
    return 0;
}
