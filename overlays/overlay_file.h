// The overlay's file as the toolkit names it, or empty when there is no such
// regular file (no name, missing file, a folder).
#pragma once

#include "overlays/overlay_placement.h"

#include <QString>

namespace quen {

QString ExistingOverlayFile(OverlayPane overlay, OverlayMode mode);

} // namespace quen
