// The season screens on a real program folder: the season list with its
// name and scoring editors and its delete questions, the season's GPs added
// from the GP list and ordered, the standings page, and the GP list's key.
#include "club/club_store.h"
#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "gp/screens/gp_list_screen.h"
#include "gp/screens/gp_screens.h"
#include "gp_screens_fixture.h"
#include "results/listings/listing_writer.h"
#include "seasons/screens/gp_picker_screen.h"
#include "seasons/screens/season_gps_screen.h"
#include "seasons/screens/season_list_screen.h"
#include "seasons/screens/season_screens.h"
#include "seasons/screens/season_standings_page.h"
#include "seasons/season_store.h"

#include <QtTest>

using namespace quen;
using test::Message;
using test::ModalScript;
using test::Press;
using test::Shown;
using test::TypeThen;

namespace {

// Looks the key up at the moment of the call, so the text follows whichever language is loaded
// just then.
std::string Word(const char* key) { return LanguageText(key); }

// Two championships of one race: the first finished, the second with a
// session still to run. Numbers differ; the names join the drivers.
const char* kFirstGp = "[config]\r\nname=WINTER ONE\r\ndate=01/12/2026\r\nrace_1_session_count=1\r\n"
                       "race_1_session_run=2\r\n[races]\r\n1=RACE A\r\n[race_1_1]\r\nrun=1\r\n"
                       "slot_1_pilot_number=1\r\nslot_1_pilot_name=ANA\r\nslot_1_laps=30\r\nslot_1_best=51000\r\n"
                       "slot_2_pilot_number=2\r\nslot_2_pilot_name=BIA\r\nslot_2_laps=20\r\nslot_2_best=50000\r\n";
// Here session_run=2 has not passed session_count=2 and [race_1_2] holds run=0, which leaves this
// GP provisional. The driver ANA is spelled "ana " and numbered 3 instead of 1, so her two results
// meet under one name only if case and trailing blanks are ignored.
const char* kSecondGp = "[config]\r\nname=WINTER TWO\r\ndate=08/12/2026\r\nrace_1_session_count=2\r\n"
                        "race_1_session_run=2\r\n[races]\r\n1=RACE A\r\n[race_1_1]\r\nrun=1\r\n"
                        "slot_1_pilot_number=7\r\nslot_1_pilot_name=BIA\r\nslot_1_laps=31\r\nslot_1_best=52000\r\n"
                        "slot_2_pilot_number=3\r\nslot_2_pilot_name=ana \r\nslot_2_laps=29\r\nslot_2_best=53000\r\n"
                        "[race_1_2]\r\nrun=0\r\n";

} // namespace

// One object serves every test slot, so its fields outlive a slot; init() gives each slot a fresh
// folder, a new club.db and new screens, and resets both records of the callbacks. The slots press
// keys on the screens and then check two sides: what the grids show and what a separate store
// reads back from the database.
class SeasonScreensTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::filesystem::path folder_;
    // Held by pointer so that init() can build the screens anew on each slot's folder and
    // cleanup() can destroy them.
    std::unique_ptr<SeasonScreens> seasons_;
    // Counts calls of the first service, which the standings page makes after printing a listing
    // with F6.
    int listingsShown_ = 0;
    // Season names passed to the second service, in call order; F7 on the standings page adds one.
    std::vector<std::string> reportNames_;

    // Puts the bytes in the program folder unchanged. A failed write aborts the whole run through
    // qFatal, because the checks that follow would then be judging a folder without its GP file.
    void Write(const std::string& name, const char* bytes)
    {
        if (!WriteFileAtomically(folder_ / name, bytes, nullptr))
            qFatal("cannot write %s", name.c_str());
    }

    // Makes a new store on each call, independent of the one behind the screens, so a check
    // through it sees what reached club.db and not what a screen remembers.
    seasons::SeasonStore Store() const { return seasons::SeasonStore(folder_ / "club.db"); }

    // A failed read is logged as a warning and the list is returned as it stands, so look in the
    // test log first when a check on stored seasons fails.
    std::vector<seasons::Season> Stored() const
    {
        std::vector<seasons::Season> all;
        std::string error;
        if (!Store().List(&all, &error))
            qWarning("%s", error.c_str());
        return all;
    }

    // A season made through the database, the list opened on it.
    std::int64_t MakeSeason(const std::string& name, const std::vector<std::string>& gps = {})
    {
        std::string error;
        const std::int64_t id = Store().Create(name, &error);
        // Without GPs the season stays as Create left it, which is what the tests that add them by
        // hand start from.
        if (!gps.empty())
            Store().SaveGps(id, gps, &error);
        // The season was written without the screens taking part, so the list is opened after the
        // writes in order to show it.
        seasons_->Open();
        return id;
    }

    // Gathers one column from top to bottom, so a single comparison checks the texts, their order
    // and the number of rows.
    QStringList Column(ListGrid& grid, int column)
    {
        QStringList texts;
        for (int r = 0; r < grid.RowTotal(); ++r)
            texts << ToQt(grid.Text(r, column));
        return texts;
    }

private slots:
    void initTestCase() { test::InstallRouter(); }

    // Qt Test runs this before each slot. The order matters: the folder first, then the club
    // database in it, then the screens that work on both.
    void init()
    {
        folder_ = test::FreshProgramFolder(dir_);
        club::ClubStore club;
        // The state Created also proves that the folder held no club.db, so no season of an
        // earlier slot can show up.
        QCOMPARE(int(club.Open(folder_ / "club.db", "x").state), int(club::OpenState::Created));
        listingsShown_ = 0;
        reportNames_.clear();
        // Both callbacks capture this and write to the fields above, so a slot can check what the
        // screens asked of the program without a viewer being opened.
        seasons_ = std::make_unique<SeasonScreens>(
            folder_, SeasonScreenServices{[this] { ++listingsShown_; },
                                          [this](const std::filesystem::path&, const std::string& name) {
                                              reportNames_.push_back(name);
                                          }});
    }

    // The screens go before the next init() replaces the folder they work on.
    void cleanup() { seasons_.reset(); }

    void createsRenamesAndDeletesAfterTwoQuestions()
    {
        SeasonListScreen& list = seasons_->List();
        seasons_->Open();
        QVERIFY(list.isVisible());
        QCOMPARE(list.Messages()->text(), ToQt(UpperCase("[ESC] " + Word("word_close") + "  [INS] " +
                                                         Word("word_insert") + "  [F1] " + Word("word_help"))));
        {
            // The script is set up before the key press because it has to answer the dialog which
            // that press opens. Done() then confirms that the expected dialogs really came.
            ModalScript script({TypeThen("winter 2027", {Qt::Key_Return})});
            Press(&list, Qt::Key_Insert);
            QVERIFY(script.Done());
        }
        // Typed in lower case, shown in upper case: the name is changed on its way into the
        // season. The 0 in the next column is its number of GPs.
        QCOMPARE(Column(list.Grid(), 0), QStringList{"WINTER 2027"});
        QCOMPARE(Column(list.Grid(), 1), QStringList{"0"});
        {
            ModalScript script({TypeThen("summer", {Qt::Key_Return})});
            Press(&list, Qt::Key_Return);
            QVERIFY(script.Done());
        }
        QCOMPARE(Stored().at(0).name, std::string("SUMMER"));

        QString first, second;
        {
            // The first question gets the default answer and the second gets N, so one yes is not
            // enough to delete.
            ModalScript script({Message(&first), Message(&second, Qt::Key_N)});
            Press(&list, Qt::Key_Delete);
            QVERIFY(script.Done());
        }
        QCOMPARE(first, Shown("\r" + UpperCase(Word("frase_delete"))));
        QCOMPARE(second, Shown("\r" + UpperCase(Word("frase_shure"))));
        QCOMPARE(Stored().size(), std::size_t(1)); // the second question said no
        {
            // Default answers to both questions now; the texts were compared above, so they are
            // not captured again.
            ModalScript script({Message(nullptr), Message(nullptr)});
            Press(&list, Qt::Key_Delete);
            QVERIFY(script.Done());
        }
        QVERIFY(Stored().empty());
        QVERIFY(list.Grid().IsEmptyList());
        {
            ModalScript script({}); // an empty list has no row to delete
            Press(&list, Qt::Key_Delete);
            Press(&list, Qt::Key_F11);
            QVERIFY(script.Done());
        }
    }

    void scoringRefusesAPointsTableNotOfWholeNumbers()
    {
        MakeSeason("WINTER");
        SeasonListScreen& list = seasons_->List();
        QString refused;
        // One key press drives the whole chain: the editor, the refusal, then the editor again.
        // All three steps must therefore be scripted before F2 is pressed.
        ModalScript script(
            {[&](QWidget* w) {
                 // A season just created already has the default points table, and the editor
                 // opens with it.
                 QCOMPARE(ToQt(list.RulesEditor().Value(SeasonListScreen::Points)),
                          QString("25,18,15,12,10,8,6,4,2,1"));
                 // Four Returns walk through points, qualifying bonus, fastest lap bonus and
                 // results counted; the last one submits. 6.5 is not a whole number, so a message
                 // follows and nothing is accepted.
                 TypeThen("10,6.5,4", {Qt::Key_Return, Qt::Key_Return, Qt::Key_Return, Qt::Key_Return})(w);
             },
             Message(&refused),
             [&](QWidget* w) {
                 // Open again with what was typed.
                 QCOMPARE(ToQt(list.RulesEditor().Value(SeasonListScreen::Points)), QString("10,6.5,4"));
                 TypeThen("10, 6, 4", {Qt::Key_Return})(w);
                 TypeThen("1", {Qt::Key_Return})(w);
                 TypeThen("2", {Qt::Key_Return})(w);
                 TypeThen("3", {Qt::Key_Return})(w);
             }});
        Press(&list, Qt::Key_F2);
        QVERIFY(script.Done());
        QCOMPARE(refused, Shown("\r" + UpperCase(Word("frase_season_points_refused")) + " [ENTER]"));
        QVERIFY(refused.contains("WHOLE NUMBERS"));
        const seasons::SeasonRules rules = Stored().at(0).rules;
        QCOMPARE(rules.points, (std::vector<std::int64_t>{10, 6, 4}));
        QCOMPARE(rules.qualifyingBonus, std::int64_t(1));
        QCOMPARE(rules.fastestLapBonus, std::int64_t(2));
        QCOMPARE(rules.resultsCounted, std::int64_t(3));

        // The same check without the screen: the refusal is a language key, a different one for
        // the points table and for the single numbers.
        QCOMPARE(ReadTypedRules("25;x", "0", "0", "0").refusal, std::string("frase_season_points_refused"));
        QCOMPARE(ReadTypedRules("25", "-1", "0", "0").refusal, std::string("frase_season_number_refused"));
        // The refusal in the other language too.
        Config().SetLanguageSection("language_pt");
        Config().LoadLanguage();
        QVERIFY(ToQt(LanguageText("frase_season_points_refused")).contains(QString::fromUtf8("números inteiros")));
        // The standings test looks for English words such as RESULT SEASON in the listing, so the
        // language is put back here. Naming the section is followed by LoadLanguage, as above.
        Config().SetLanguageSection("language_us");
        Config().LoadLanguage();
    }

    void gpsAreAddedFromTheGpListRemovedAndOrdered()
    {
        Write("GP_20261201100000.INI", kFirstGp);
        Write("GP_20261208100000.INI", kSecondGp);
        MakeSeason("WINTER");
        SeasonListScreen& list = seasons_->List();
        SeasonGpsScreen& gps = seasons_->Gps();
        GpPickerScreen& picker = seasons_->Picker();
        Press(&list, Qt::Key_F3);
        QVERIFY(gps.isVisible());
        // The later GP is added first, so the order 08/12 before 01/12 checked below can only come
        // from the order of adding and not from the dates.
        for (const char* name : {"WINTER TWO", "WINTER ONE"}) {
            Press(&gps, Qt::Key_Insert);
            QVERIFY(picker.isVisible());
            const QStringList names = Column(picker.Grid(), 1);
            // Checked before the lookup, since indexOf gives -1 for a missing name and that is no
            // row to select.
            QVERIFY(names.contains(name));
            picker.Grid().Select(static_cast<int>(names.indexOf(name)));
            Press(&picker, Qt::Key_Return);
            QVERIFY(!picker.isVisible());
        }
        Press(&gps, Qt::Key_Insert);
        QVERIFY(picker.Files().empty()); // both are in the season: nothing more to offer
        Press(&picker, Qt::Key_Escape);
        QCOMPARE(Column(gps.Grid(), 2), (QStringList{"WINTER TWO", "WINTER ONE"}));
        QCOMPARE(Column(gps.Grid(), 1), (QStringList{"08/12/2026", "01/12/2026"}));

        gps.Grid().Select(1);
        Press(&gps, Qt::Key_F2); // up
        QCOMPARE(Column(gps.Grid(), 2), (QStringList{"WINTER ONE", "WINTER TWO"}));
        // The selection moves with the GP: WINTER ONE was row 1 and is now row 0. The Delete below
        // relies on this to remove that GP.
        QCOMPARE(gps.Grid().Selected(), 0);
        // Read from the database straight after the key, so the new order is stored without a
        // separate save.
        QCOMPARE(Stored().at(0).gpFiles, (std::vector<std::string>{"GP_20261201100000.INI", "GP_20261208100000.INI"}));
        QCOMPARE(Column(list.Grid(), 1), QStringList{"2"}); // the list follows

        {
            // Removing a GP from the season asks one question, where deleting a season asks two.
            ModalScript script({Message(nullptr)});
            Press(&gps, Qt::Key_Delete);
            QVERIFY(script.Done());
        }
        QCOMPARE(Stored().at(0).gpFiles, std::vector<std::string>{"GP_20261208100000.INI"});
        QVERIFY(std::filesystem::exists(folder_ / "GP_20261201100000.INI")); // the GP file stays

        // A GP file gone since is named in its row.
        std::filesystem::remove(folder_ / "GP_20261208100000.INI");
        // Leaving and entering again makes the screen read the GP files anew, now with one of them
        // gone.
        Press(&gps, Qt::Key_Escape);
        Press(&list, Qt::Key_F3);
        QVERIFY(ToQt(gps.Grid().Text(0, 2)).startsWith("GP_20261208100000.INI: "));
    }

    void standingsShowPointsCountedDroppedAndWins()
    {
        Write("GP_20261201100000.INI", kFirstGp);
        Write("GP_20261208100000.INI", kSecondGp);
        const std::int64_t id = MakeSeason("WINTER", {"GP_20261201100000.INI", "GP_20261208100000.INI"});
        std::string error;
        // The last number is the results counted: with 1, each driver keeps the best result and
        // the other is dropped. The season list is then reopened so that it works with these
        // rules.
        QVERIFY(Store().SaveRules(id, {{25, 18}, 0, 0, 1}, &error));
        seasons_->Open();
        SeasonStandingsPage& page = seasons_->Standings();
        {
            ModalScript script({});
            Press(&seasons_->List(), Qt::Key_F11);
            QVERIFY(script.Done()); // every GP read: nothing to tell
        }
        QVERIFY(page.isVisible());
        QCOMPARE(page.TitleB()->text(),
                 ToQt(UpperCase(Word("word_season") + " - " + Word("word_result") + " - " + Word("word_provisional"))));
        // 25 and 18 each, one dropped; equal on wins and seconds, BIA has the best lap.
        auto row = [&](int r) {
            // The six cells are place, name, points, results counted, results dropped with their
            // points in brackets, and wins.
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << ToQt(page.CellText(r, c));
            return cells;
        };
        // Each driver has a 25 and an 18, so 25 counts and "1 (18)" is dropped. The best laps
        // decide: 50000 for BIA against 51000 for ANA.
        QCOMPARE(row(0), (QStringList{"1", "BIA", "25", "1", "1 (18)", "1"}));
        QCOMPARE(row(1), (QStringList{"2", "ANA", "25", "1", "1 (18)", "1"}));
        // A row past the last driver reads as empty cells.
        QCOMPARE(row(2), (QStringList{"", "", "", "", "", ""}));

        // Printed and reported as shown.
        QVERIFY(page.Messages()->text().contains(ToQt(UpperCase("[F6] " + Word("word_print")))));
        Press(&page, Qt::Key_F6);
        QCOMPARE(listingsShown_, 1);
        QVERIFY(test::Bytes(ListingFilePath()).find("WINTER - RESULT SEASON - PROVISIONAL") != std::string::npos);
        Press(&page, Qt::Key_F7);
        QCOMPARE(reportNames_, std::vector<std::string>{"WINTER"});
        const std::string report = test::Bytes(folder_ / "html" / "gp" / "Season - WINTER.HTM");
        QVERIFY(report.find("WINTER TWO (PROVISIONAL)") != std::string::npos);
        Press(&page, Qt::Key_Escape);

        // A GP gone is told and named; the other still counts, nothing provisional.
        std::filesystem::remove(folder_ / "GP_20261208100000.INI");
        QString told;
        {
            ModalScript script({Message(&told)});
            Press(&seasons_->List(), Qt::Key_F11);
            QVERIFY(script.Done());
        }
        QVERIFY(told.contains(ToQt(UpperCase(Word("frase_season_left_out")))));
        QVERIFY(told.contains("GP_20261208100000.INI"));
        QVERIFY(page.TitleB()->text().contains("GP_20261208100000.INI"));
        QVERIFY(!page.TitleB()->text().contains(ToQt(UpperCase(Word("word_provisional")))));
        // With the first GP alone, ANA's 30 laps beat BIA's 20, giving 25 and 18. One result each
        // is within the limit of 1, so nothing is dropped.
        QCOMPARE(row(0), (QStringList{"1", "ANA", "25", "1", "0", "1"}));
        QCOMPARE(row(1), (QStringList{"2", "BIA", "18", "1", "0", "0"}));
    }

    void gpListNamesTheSeasonsKeyAndOpensThem()
    {
        // Declared before the screens that receive it, so it is destroyed after them.
        test::RecordingVoice voice;
        GpScreens gp(folder_, GpScreenServices{voice, {}, {}, {}, {}, {}});
        GpListScreen& list = gp.List();
        // Set before the list opens, because the key line checked next must already name F5.
        list.SetSeasonsEntry([this] { seasons_->Open(); });
        gp.OpenList();
        QVERIFY(list.Messages()->text().contains(ToQt(UpperCase("[F5] " + Word("word_seasons")))));
        Press(&list, Qt::Key_F5);
        QVERIFY(seasons_->List().isVisible());
        Press(&seasons_->List(), Qt::Key_Escape);
        QVERIFY(!seasons_->List().isVisible());
        QVERIFY(list.isVisible());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here as
// well.
QTEST_MAIN(SeasonScreensTest)
#include "season_screens_test.moc"
