// A program folder in a temporary place with the English texts, lanes 1 and 2
// active, the session reports switched on and the clock fixed.
#pragma once

#include "foundation/atomic_file.h"
#include "foundation/lanes.h"
#include "foundation/short_date.h"
#include "foundation/startup.h"
#include "tests/support/test_configuration.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace quen::testing_support {

class ReportFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quen-reports-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Program().folder = folder;
        SetSystemShortDateFormat(ShortDateFormat{});
        SetLocalClock([] { return CivilDateTime{{2010, 3, 15}, 18, 30, 5}; });
        UseLanguage("language_us");
    }
    void TearDown() override
    {
        SetLocalClock({});
        Program().folder.clear();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void UseLanguage(const std::string& language,
                     const std::string& parameters = "save_data_qualifying=1\nsave_data_race=1\n"
                                                     "save_data_practice=1\n")
    {
        std::string slots;
        for (int lane = 3; lane <= 8; ++lane)
            slots += "active_" + std::to_string(lane) + "=0\n";
        OpenDefaultConfiguration("[parameters]\nlanguage=" + language + "\n" + parameters + "[slots]\n" + slots);
        LoadColors();
        LoadLanes();
    }
    // The club's own address in place of the placeholder of the current language.
    static void SetClubAddress(const std::string& address) { StoreLanguageText("word_url", address); }
    static std::string Read(const std::filesystem::path& file)
    {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(file, bytes)) << file;
        return bytes;
    }
    // Compares with a golden file; a mismatch leaves the actual bytes beside
    // the test's working folder for review.
    static void ExpectGolden(const std::string& actual, const std::string& goldenName)
    {
        std::string golden = Read(std::filesystem::path(QUEN_REPORTS_TEST_DATA) / "golden" / goldenName);
        if (actual != golden)
            std::ofstream(goldenName + ".actual", std::ios::binary) << actual;
        EXPECT_EQ(actual, golden) << "actual bytes written to " << goldenName << ".actual";
    }
    // A file's address for a browser, every byte outside the safe set escaped.
    static std::string FileUrl(const std::filesystem::path& file)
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
    // Headless Chromium renders the page into png; what it said (its console
    // messages too), and its exit status in *status.
    std::string RenderInChromium(const std::filesystem::path& page, const std::filesystem::path& png,
                                 const std::string& windowSize, int* status) const
    {
        const auto log = folder / "chromium.log";
        const std::string command = "timeout 180 chromium --headless --no-sandbox --disable-gpu --no-first-run "
                                    "--hide-scrollbars --enable-logging=stderr --v=0 --window-size=" +
                                    windowSize + " --user-data-dir='" + (folder / "profile").string() +
                                    "' --screenshot='" + png.string() + "' '" + FileUrl(page) + "' >'" + log.string() +
                                    "' 2>&1";
        *status = std::system(command.c_str());
        return Read(log);
    }
    // A PNG with something on it; kept at QUEN_KEEP_RENDER for a look by hand.
    static void ExpectRenderedPng(const std::filesystem::path& png)
    {
        ASSERT_TRUE(std::filesystem::exists(png));
        const std::string bytes = Read(png);
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_GT(bytes.size(), 20000u) << "a blank page renders much smaller";
        if (const char* keep = std::getenv("QUEN_KEEP_RENDER"))
            std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::path folder;
};

} // namespace quen::testing_support
