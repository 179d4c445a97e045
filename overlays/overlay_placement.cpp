/*
 * Works out, for an overlay and a timing mode, where its window and content sit and which file it
 * shows. An OverlayPane is split into its kind (IsVideo) and its position (PositionOf). Image and
 * video at the same position share one placement, while both halves go into the parameter key
 * whose value OverlayFile turns into a path.
 */
#include "overlays/overlay_placement.h"

#include "foundation/config_lookups.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"

namespace quen {
namespace {

// These words become part of the parameter names, so changing one makes the lookup ask for a
// different parameter. A value outside the enumeration counts as race, as it does in PlacementOf.
const char* ModeWord(OverlayMode mode)
{
    switch (mode) {
    case OverlayMode::Qualifying: return "qualifying";
    case OverlayMode::Race: return "race";
    case OverlayMode::Practice: return "practice";
    }
    return "race";
}

} // namespace

bool IsVideo(OverlayPane overlay) { return overlay == OverlayPane::TopVideo || overlay == OverlayPane::BottomVideo; }

OverlayPosition PositionOf(OverlayPane overlay)
{
    return overlay == OverlayPane::TopImage || overlay == OverlayPane::TopVideo ? OverlayPosition::Top
                                                                                : OverlayPosition::Bottom;
}

OverlayPlacement PlacementOf(OverlayPosition position, OverlayMode mode)
{
    bool top = position == OverlayPosition::Top;
    switch (mode) {
    case OverlayMode::Qualifying:
        // The offsets roughly centre the content: 399 - 320 leaves 79 pixels, 40 of them on the
        // left.
        return top ? OverlayPlacement{617, 81, 399, 320, 40, 40} : OverlayPlacement{617, 408, 399, 313, 40, 36};
    case OverlayMode::Race:
        return top ? OverlayPlacement{655, 81, 361, 320, 20, 40} : OverlayPlacement{655, 408, 361, 313, 20, 36};
    case OverlayMode::Practice:
        return top ? OverlayPlacement{617, 120, 399, 298, 40, 28} : OverlayPlacement{617, 424, 399, 298, 40, 28};
    }
    return PlacementOf(position, OverlayMode::Race);
}

std::string FileParameterOf(OverlayPane overlay, OverlayMode mode)
{
    // BottomVideo in practice gives "file_name_video_practice_bottom".
    std::string key = IsVideo(overlay) ? "file_name_video_" : "file_name_logo_";
    key += ModeWord(mode);
    key += PositionOf(overlay) == OverlayPosition::Top ? "_top" : "_bottom";
    return key;
}

std::filesystem::path OverlayFile(OverlayPane overlay, OverlayMode mode)
{
    std::string name = GetParameter(FileParameterOf(overlay, mode));
    // Going on with an empty name would yield the media folder itself instead of no file.
    if (name.empty())
        return {};
    // The name is appended to the folder as text: one written with a leading
    // slash still names a file inside the folder, never one elsewhere on disk
    // (joining paths would let it replace the folder).
    std::string utf8 = (IsVideo(overlay) ? "avi/" : "jpeg/") + Cp1252ToUtf8(name);
    // The char8_t string makes the path read the bytes as UTF-8, whatever the platform's narrow
    // encoding is.
    return Program().folder / std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace quen
