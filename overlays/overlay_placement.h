// Where the image and video overlays sit for each timing mode, and which
// file each one shows. The overlays cover the part of the session screen that
// the mode leaves free; their content is always 320 x 240.
#pragma once

#include <filesystem>
#include <string>

namespace quen {

// Numbered as the timing modes are everywhere else in the program.
enum class OverlayMode { Qualifying = 0, Race = 1, Practice = 2 };

// Top image, bottom image, top video, bottom video (0 to 3, in that order;
// callers number them so); the session screens toggle them with Alt+A,
// Alt+B, Alt+C and Alt+D.
enum class OverlayPane { TopImage, BottomImage, TopVideo, BottomVideo };

enum class OverlayPosition { Top, Bottom };

inline constexpr int kOverlayContentWidth = 320;
inline constexpr int kOverlayContentHeight = 240;

struct OverlayPlacement {
    int left, top, width, height; // the window, in screen coordinates
    int contentLeft, contentTop;  // the 320 x 240 content, inside the window
};

bool IsVideo(OverlayPane overlay);
OverlayPosition PositionOf(OverlayPane overlay);

OverlayPlacement PlacementOf(OverlayPosition position, OverlayMode mode);

// The parameter holding the overlay's file name for the mode, for example
// "file_name_video_race_top".
std::string FileParameterOf(OverlayPane overlay, OverlayMode mode);

// The file the overlay shows: program folder / "jpeg" or "avi" / the name in
// its parameter. Empty when the parameter is empty.
std::filesystem::path OverlayFile(OverlayPane overlay, OverlayMode mode);

} // namespace quen
