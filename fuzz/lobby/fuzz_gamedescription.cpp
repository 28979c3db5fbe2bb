// The game description as a game server may send it (after decryption):
// parsing and every reader must end cleanly, in time linear in the input.
#include "resources/GameDescription.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Feeds the raw bytes to the parser and, when they are accepted, calls the readers on the result.
// There is nothing to compare the answers with, so a run fails only if a call crashes, hangs or
// trips a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Checked<GameDescription> parsed = GameDescription::parse(bytes);
    // A refused document is a normal end of the run, and the readers are called only on a value
    // that parsed.
    if (!parsed.ok())
        return 0;
    const GameDescription &d = parsed.value;
    // The sizes go into a volatile so that the calls have a visible use and are not optimised
    // away.
    volatile qsizetype sink = d.mainSwfPath().size() + d.modules().size() + d.loadingClipUrl().size()
                              + d.readyClipUrl().size() + d.progressBarVAlign().size() + d.progressBarHAlign().size()
                              + d.progressBarVOffset().size() + d.progressBarHOffset().size()
                              + d.buttonsPanelVAlign().size() + d.buttonsPanelHAlign().size()
                              + d.buttonsPanelVOffset().size() + d.buttonsPanelHOffset().size();
    volatile double numbers = d.loadingClipMaxScale() + d.readyClipMaxScale() + d.paddingH() + d.paddingV();
    volatile bool flags = d.loadingClipOverriden() || d.loadingClipFullscreen() || d.loadingClipLoop()
                          || d.readyClipOverriden() || d.readyClipFullscreen() || d.launchGameOnReadyComplete()
                          || d.hideReadyOnComplete();
    (void)sink;
    (void)numbers;
    (void)flags;
    return 0;
}
