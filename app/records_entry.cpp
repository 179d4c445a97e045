/*
 * Binds F8 of the system menu to a handler that asks the club for its records page at each press,
 * tells of a missing page or a problem, then opens the page if it exists.
 */
#include "app/records_entry.h"

#include "app/club_night.h"
#include "foundation/config_lookups.h"
#include "foundation/keys.h"
#include "foundation/text_codec.h"
#include "results/screens/viewer_page.h"
#include "screens/menu_pages.h"
#include "screens/message_box.h"

#include <filesystem>

namespace quen {

void PlugRecordsEntry(SystemMenuPage& systemMenu, const ClubNight& club)
{
    // The club is captured by reference, so it must outlive the opener.
    systemMenu.SetOpener(key::F8, [&club] {
        const std::filesystem::path page = club.RecordsPage();
        const std::string problem = club.PageProblem();
        std::error_code ec;
        // With the error code, exists does not throw on a file system error; it counts as no page.
        if (!std::filesystem::exists(page, ec) || !problem.empty()) {
            // The page of an earlier night is still shown after the reason.
            ShowMessageBox("\r" + UpperCase(LanguageText("frase_records_not_written")) +
                           (problem.empty() ? "" : ": " + Utf8ToCp1252(problem)) + " [ENTER]");
            if (!std::filesystem::exists(page, ec))
                return;
        }
        ShowReportInViewer(page, LanguageText("frase_track_records"));
    });
}

} // namespace quen
