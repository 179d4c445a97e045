// A program folder in a temporary place with the English texts, lanes 1 and 2
// active, the session reports switched on and the clock fixed.
#pragma once

#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/lanes.h"
#include "foundation/startup.h"
#include "rental/short_date.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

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
        Config().OpenInMemory("[parameters]\nlanguage=" + language + "\n" + parameters + "[slots]\n" + slots);
        Config().WriteAllDefaults();
        Config().LoadParameters();
        LoadColors();
        LoadLanes();
    }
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
    std::filesystem::path folder;
};

} // namespace quen::testing_support
