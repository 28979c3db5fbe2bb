// The launch link as the system hands it over: any text gives validated
// parameters, none (no JSON object in it) or an error, never a crash; the
// parameters it gives read back from their own JSON.
#include "shell/LaunchParamsReader.h"
#include "utils/LauncherParams.h"

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString link = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QObject owner;
    const Checked<LauncherParams *> result = LaunchParamsReader::extractParams(link, &owner);
    if (!result.ok()) {
        if (result.value)
            std::abort(); // a refusal makes no parameters
        return 0;
    }
    if (!result.value)
        return 0;
    QString error;
    const std::unique_ptr<LauncherParams> again(LauncherParams::fromJson(result.value->toJson(), &error));
    if (!again)
        std::abort(); // what was accepted once must write and read back
    return 0;
}
