/*
 * Covers the life of championship files in a folder: creating, listing, exporting, importing and
 * deleting them, and reading their settings. File names come from the time passed in, so fixed
 * times make them predictable and let a test force two files into the same second. Export and
 * import go through a fixed name, gp.dat, in the export and import subfolders, and an import is
 * given a new name in the same way as a new championship.
 */
#include "gp/gp_list.h"

#include "foundation/config_lookups.h"
#include "foundation/short_date.h"
#include "foundation/text_codec.h"
#include "gp_test_folder.h"

#include <algorithm>
#include <fstream>

namespace quen::gp::test {
namespace {

class GpList : public GpFolder {};

GpSettings ClubSettings()
{
    GpSettings s = NewGpSettings("15/03/2024");
    s.name = "CLUB CUP";
    // Differs from the built-in default of 120, so a warm-up taken from the parameters and not
    // from these settings would show.
    s.warmup = "90";
    return s;
}

TEST_F(GpList, NewFileHoldsOnlyConfigWithTheFifteenKeysInOrder)
{
    const std::string name = CreateGp(dir_, ClubSettings(), At(2024, 3, 15, 18, 30, 5));
    EXPECT_EQ(name, "GP_20240315183005.INI");
    IniStore gp;
    ASSERT_TRUE(gp.Load(dir_ / name, nullptr));
    EXPECT_EQ(gp.Sections(), Strings{"config"});
    // Compares the whole list, so a missing, extra or moved key fails.
    EXPECT_EQ(gp.Keys("config"),
              (Strings{"name", "date", "time_qualifying_warmup", "time_qualifying_session", "time_race_warmup",
                       "time_race_session", "time_interval", "time_lap", "time_delay", "qualifying_laps", "race_laps",
                       "qualifying_pause", "qualifying_restart", "race_pause", "race_restart"}));
    // The settings hold one warm-up, which is written to both the race and the qualifying key.
    EXPECT_EQ(gp.Read("config", "time_race_warmup"), "90");
    EXPECT_EQ(gp.Read("config", "time_qualifying_warmup"), "90");
    EXPECT_EQ(gp.Read("config", "time_lap"), GetParameter("time_lap_minimal"));
    EXPECT_EQ(gp.Read("config", "race_restart"), "0");
    std::string bytes;
    ReadWholeFile(dir_ / name, bytes);
    // rfind with position 0 can match only at the very start, so this tests what the file begins
    // with.
    EXPECT_EQ(bytes.rfind("[config]\r\nname=CLUB CUP\r\ndate=15/03/2024\r\n", 0), 0u);
    EXPECT_EQ(bytes.find("\r\n\r\n"), bytes.size() - 4) << "one empty line, after the section's last key";
}

TEST_F(GpList, FilesMadeWithinOneSecondStepToTheNextFreeSecond)
{
    const TimePoint now = At(2024, 3, 15, 18, 30, 5);
    GpSettings first = ClubSettings();
    GpSettings second = ClubSettings();
    second.name = "SECOND";
    EXPECT_EQ(CreateGp(dir_, first, now), "GP_20240315183005.INI");
    EXPECT_EQ(CreateGp(dir_, second, now), "GP_20240315183006.INI");
    // A name taken in another letter case counts as taken too.
    std::ofstream(dir_ / "gp_20240315183007.ini") << "[config]\r\n";
    // Seconds 05 and 06 are taken by the files above and 07 by the lower-case one, which leaves
    // 08.
    EXPECT_EQ(NewGpFileName(dir_, now), "GP_20240315183008.INI");

    // The first file must still hold its own name: the second creation may not have overwritten
    // it.
    IniStore gp;
    ASSERT_TRUE(gp.Load(dir_ / "GP_20240315183005.INI", nullptr));
    EXPECT_EQ(gp.Read("config", "name"), "CLUB CUP");
}

TEST_F(GpList, ListMatchesWithoutCaseAndKeepsNamesAsFound)
{
    // Four of these names match. The others fail on the extension, on a letter before the prefix
    // or on the missing underscore. "gp_.ini" counts although nothing follows the underscore.
    for (const char* name : {"GP_1.INI", "gp_2.ini", "Gp_3.Ini", "gp_.ini", "gp_4.txt", "xgp_5.ini", "gp6.ini"})
        std::ofstream(dir_ / name) << "[config]\r\nname=" << name << "\r\ndate=01/02/2024\r\n";
    // A folder whose name fits the pattern must not be listed.
    std::filesystem::create_directory(dir_ / "gp_folder.ini");
    Strings names = ListGpFiles(dir_);
    // The order in which a directory is read is not specified, so the names are sorted before they
    // are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"GP_1.INI", "Gp_3.Ini", "gp_.ini", "gp_2.ini"}));

    auto list = LoadGpList(dir_);
    ASSERT_EQ(list.size(), 4u);
    for (const auto& entry : list) {
        EXPECT_EQ(entry.name, entry.file); // each file can be opened again by its listed name
        EXPECT_EQ(entry.date, "01/02/2024");
    }
}

TEST_F(GpList, ExportThenImportIsByteForByte)
{
    std::filesystem::create_directories(dir_ / "export");
    std::filesystem::create_directories(dir_ / "import");
    GpSettings s = ClubSettings();
    // Accented letters stored as Windows-1252 bytes would reveal any conversion on the way out or
    // back.
    s.name = Utf8ToCp1252("TAÇA DE INVERNO");
    const std::string name = CreateGp(dir_, s, At(2024, 3, 15, 18, 30, 5));
    {
        IniStore gp;
        gp.Load(dir_ / name, nullptr);
        gp.Write("pilots", "1", Utf8ToCp1252("JOÃO"));
        gp.Save(dir_ / name, nullptr);
    }
    std::string original, exported, imported;
    ReadWholeFile(dir_ / name, original);

    // An export left from before must be replaced completely, not appended to or kept.
    std::ofstream(dir_ / "export" / "gp.dat") << "older export";
    ASSERT_TRUE(ExportGp(dir_, name));
    ReadWholeFile(dir_ / "export" / "gp.dat", exported);
    EXPECT_EQ(exported, original);

    std::filesystem::copy_file(dir_ / "export" / "gp.dat", dir_ / "import" / "gp.dat");
    // Uses the same moment as the creation above, so the import finds that second taken and moves
    // to 06 without touching the original.
    ImportResult result = ImportGp(dir_, At(2024, 3, 15, 18, 30, 5));
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.file, "GP_20240315183006.INI");
    ReadWholeFile(dir_ / result.file, imported);
    EXPECT_EQ(imported, original);
    EXPECT_EQ(ExportDoneMessage(),
              "\r" + UpperCase(LanguageText("frase_process_done")) + " \"EXPORT/GP.DAT\"  [ENTER]");
}

TEST_F(GpList, ImportWithoutTheFileMakesNothingAndDeleteRemovesTheFile)
{
    ImportResult result = ImportGp(dir_, At(2024, 3, 15, 18, 30, 5));
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(ListGpFiles(dir_).empty());
    EXPECT_EQ(ImportMissingMessage(),
              "\r" + UpperCase(LanguageText("frase_file_not_found")) + " \"IMPORT/GP.DAT\" [ENTER]");

    const std::string name = CreateGp(dir_, ClubSettings(), At(2024, 3, 15, 18, 30, 5));
    EXPECT_TRUE(DeleteGp(dir_, name));
    EXPECT_TRUE(ListGpFiles(dir_).empty());
    // The file is already gone, so a second deletion must fail and give a reason.
    std::string error;
    EXPECT_FALSE(DeleteGp(dir_, name, &error));
    EXPECT_FALSE(error.empty());
}

// Keys absent from the file take the current parameters, the date takes the one passed in, and a
// missing pause reads as "0". Keys that are present win, as race_laps shows.
TEST_F(GpList, SettingsOfAFileWithoutSomeKeysShowTheParameters)
{
    IniStore gp;
    gp.Write("config", "name", "OLD");
    gp.Write("config", "race_laps", "25");
    GpSettings s = ReadGpSettings(gp, "01/01/2025");
    EXPECT_EQ(s.name, "OLD");
    EXPECT_EQ(s.date, "01/01/2025");
    EXPECT_EQ(s.warmup, GetParameter("time_session_warmup"));
    EXPECT_EQ(s.delayTime, GetParameter("time_sensor_delay"));
    EXPECT_EQ(s.raceLaps, "25");
    EXPECT_EQ(s.qualifyingPause, "0");
}

TEST_F(GpList, TodayIsDayMonthYearJoinedByTheMachinesDateSeparator)
{
    // The format is shared by the whole process, so it is put back at the end; otherwise later
    // tests would run with the last separator tried.
    const ShortDateFormat machine = SystemShortDateFormat();
    for (char separator : {'/', '.', '-'}) {
        ShortDateFormat format = machine;
        format.separator = separator;
        SetSystemShortDateFormat(format);
        // Day and month are padded to two digits: 5 March gives 05 and 03.
        EXPECT_EQ(DateText(At(2024, 3, 5, 9, 0, 0)), std::string("05") + separator + "03" + separator + "2024");
    }
    SetSystemShortDateFormat(machine);
}

} // namespace
} // namespace quen::gp::test
