// The championship report opened in a real browser: headless Chromium loads
// the page from disk and renders it to a PNG.
#include "results/reports/gp_report.h"

#include "report_fixture.h"

namespace quen {
namespace {

using testing_support::ReportFolder;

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
    int status = 0;
    std::string output = RenderInChromium(out.file, png, "1024,2400", &status);
    ASSERT_EQ(status, 0) << output;
    ExpectRenderedPng(png);
}

} // namespace
} // namespace quen
