// The championship report opened in a real browser: headless Chromium loads
// the page from disk and renders it to a PNG.
#include "results/reports/gp_report.h"

#include "report_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace quen {
namespace {

using testing_support::ReportFolder;

std::string FileUrl(const std::filesystem::path& file)
{
    std::string url = "file://";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
            url += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            url += hex;
        }
    }
    return url;
}

class BrowserRendering : public ReportFolder {};

TEST_F(BrowserRendering, GpReportRendersToPng)
{
    ASSERT_EQ(std::system("command -v chromium >/dev/null 2>&1"), 0)
        << "chromium is missing; scripts/setup installs it";

    std::filesystem::path gp = folder / "GP_20100315120000.INI";
    std::filesystem::copy_file(std::filesystem::path(QUEN_REPORTS_TEST_DATA) / "fixtures" / "championship.ini", gp);
    GpReportOutcome out = WriteGpReport(gp);
    ASSERT_TRUE(out.written) << out.error;

    std::filesystem::path png = folder / "gp_report.png";
    std::filesystem::path log = folder / "chromium.log";
    std::string command = "timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run "
                          "--hide-scrollbars --window-size=1024,2400 --user-data-dir='" +
                          (folder / "profile").string() + "' --screenshot='" + png.string() + "' '" +
                          FileUrl(out.file) + "' >'" + log.string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::string output = Read(log);
    ASSERT_EQ(status, 0) << output;
    ASSERT_TRUE(std::filesystem::exists(png)) << output;

    std::string bytes = Read(png);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GT(bytes.size(), 20000u) << "a blank page renders much smaller";

    // Kept for a look by hand when asked for.
    if (const char* keep = std::getenv("QUEN_KEEP_RENDER"))
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
}

} // namespace
} // namespace quen
