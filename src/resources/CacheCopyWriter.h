#pragma once

#include "utils/Checked.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Writes a cache copy atomically without syncing it to disk: the bytes go to
// a unique temporary file beside path, which is then renamed over path in one
// step. A failed or short write removes the temporary file and leaves the
// former copy (or none) in place; a copy torn by a power loss is caught when
// it fails to decrypt or parse, removed and fetched again.
// beforeReplace runs once the bytes are written whole, just before the copy
// takes the place of the former one.
Checked<bool> writeCacheCopy(const QString &path, const QByteArray &bytes,
                             const std::function<void()> &beforeReplace = {});
