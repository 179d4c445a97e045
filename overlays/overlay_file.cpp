/*
 * Converts the configured overlay path to a toolkit string by way of UTF-8; the file check uses an
 * error code, so an inaccessible path gives an empty result instead of an exception.
 */
#include "overlays/overlay_file.h"

#include <system_error>

namespace quen {

QString ExistingOverlayFile(OverlayPane overlay, OverlayMode mode)
{
    std::filesystem::path file = OverlayFile(overlay, mode);
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error))
        return {};
    std::u8string utf8 = file.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()), static_cast<qsizetype>(utf8.size()));
}

} // namespace quen
