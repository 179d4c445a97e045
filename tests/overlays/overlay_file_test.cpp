// Which file an overlay shows: the mode's parameter, under the program folder.
#include "foundation/configuration.h"
#include "foundation/startup.h"
#include "overlays/overlay_placement.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

TEST(OverlayFile, NameFromTheModesParameterInsideItsFolder)
{
    Config().OpenInMemory();
    Config().WriteAllDefaults();
    Config().LoadParameters();
    Program().folder = "/srv/club";

    EXPECT_EQ(FileParameterOf(OverlayPane::BottomVideo, OverlayMode::Qualifying), "file_name_video_qualifying_bottom");
    EXPECT_EQ(FileParameterOf(OverlayPane::TopImage, OverlayMode::Practice), "file_name_logo_practice_top");

    struct Case {
        OverlayPane pane;
        const char* name;
        const char* file; // empty: no file at all
    };
    const Case cases[] = {
        {OverlayPane::TopImage, "sponsor.jpg", "/srv/club/jpeg/sponsor.jpg"},
        {OverlayPane::BottomVideo, "loop.avi", "/srv/club/avi/loop.avi"},
        // A leading slash does not leave the folder.
        {OverlayPane::TopImage, "/etc/logo.jpg", "/srv/club/jpeg/etc/logo.jpg"},
        {OverlayPane::TopVideo, "/clip.avi", "/srv/club/avi/clip.avi"},
        {OverlayPane::BottomImage, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetParameter(FileParameterOf(c.pane, OverlayMode::Race), c.name));
        EXPECT_EQ(OverlayFile(c.pane, OverlayMode::Race).lexically_normal(), std::filesystem::path(c.file));
    }
}

} // namespace
} // namespace quen
