// The races of a championship from the keyboard: the race list with the
// assistant, the race order screen's slot tools, refusals once a race has
// started, the driver call, and the race menu's checks.
#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/screens/gp_menu_page.h"
#include "gp/screens/gp_order_screen.h"
#include "gp/screens/gp_race_list_screen.h"
#include "gp/screens/gp_race_menu.h"
#include "gp/screens/gp_screens.h"
#include "gp_screens_fixture.h"

#include <QtTest>

using namespace quen;
using test::Message;
using test::ModalScript;
using test::Press;
using test::Type;

namespace {} // namespace

class GpRacesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::filesystem::path folder_, file_;
    test::RecordingVoice voice_;
    std::vector<std::string> held_;
    std::unique_ptr<GpScreens> gp_;

    void WriteGp(const std::string& bytes)
    {
        file_ = folder_ / "GP_20240101120000.INI";
        QVERIFY(WriteFileAtomically(file_, bytes, nullptr));
    }
    static std::string Drivers(int n)
    {
        std::string s = "[pilots]\r\n";
        for (int d = 1; d <= n; ++d)
            s += std::to_string(d) + "=D" + std::to_string(d) + "\r\n";
        return s;
    }
    void OpenList()
    {
        gp_->Menu().Open("CUP", file_);
        Press(&gp_->Menu(), Qt::Key_F4);
        QVERIFY(gp_->RaceList().isVisible());
    }
    QStringList Slots()
    {
        QStringList cells;
        ListGrid& grid = gp_->RaceOrder().Grid();
        for (int r = 0; r < grid.RowTotal(); ++r)
            cells << ToQt(grid.Text(r, 3));
        return cells;
    }

private slots:
    void initTestCase() { test::InstallRouter(); }
    void init()
    {
        folder_ = test::FreshProgramFolder(dir_);
        for (int l = 1; l <= 8; ++l)
            ConfigurationStore().Write("slots", "active_" + std::to_string(l), l <= 4 ? "1" : "0");
        LoadLanes();
        voice_.said.clear();
        held_.clear();
        gp_ = std::make_unique<GpScreens>(folder_, GpScreenServices{voice_,
                                                                    {},
                                                                    {},
                                                                    [] { return true; },
                                                                    {},
                                                                    [this](const RaceTitle& t) {
                                                                        held_.push_back(t.race);
                                                                        return false;
                                                                    }});
    }
    void cleanup() { gp_.reset(); }

    void assistantProposesSplitsAndRefusesWhenRacesExist()
    {
        WriteGp("[config]\r\nname=CUP\r\n" + Drivers(12));
        OpenList();
        // 12 drivers on 4 lanes: 3 proposed; 2 typed, built in sequence.
        QString proposed;
        ModalScript script({[&](QWidget* w) {
            proposed = gp_->RaceList().Assistant().Field()->text();
            gp_->RaceList().Assistant().Field()->selectAll();
            Type(w, "2");
            Press(w, Qt::Key_F2);
        }});
        Press(&gp_->RaceList(), Qt::Key_F2);
        QVERIFY(script.Done());
        QCOMPARE(proposed, QString("3"));
        QCOMPARE(gp_->RaceList().Grid().RowTotal(), 2);
        QCOMPARE(ToQt(gp_->RaceList().Grid().Text(1, 1)), ToQt(UpperText("word_race") + " B"));
        const IniStore gp = test::Load(file_);
        QCOMPARE(gp.SectionPairs("race_1_order").size(), std::size_t(6));
        QCOMPARE(ToQt(gp.Read("race_2_order", "1")), QString("7"));
        QCOMPARE(ToQt(gp.Read("race_2_slots", "6")), QString("6"));

        // Races exist: the assistant is refused.
        QString shown;
        ModalScript refused({Message(&shown)});
        Press(&gp_->RaceList(), Qt::Key_F2);
        QVERIFY(refused.Done());
        QCOMPARE(shown, test::Shown("\r" + UpperText("frase_races_exists") + " [ENTER]"));

        // F11 opens the race menu with its title; F2 there the order.
        gp_->RaceList().Grid().Select(1);
        Press(&gp_->RaceList(), Qt::Key_F11);
        QVERIFY(gp_->RaceMenu().isVisible());
        QCOMPARE(gp_->RaceMenu().TitleA()->text(), ToQt(UpperCase("CUP - " + UpperText("word_race") + " B")));
        Press(&gp_->RaceMenu(), Qt::Key_F2);
        GpOrderScreen& order = gp_->RaceOrder();
        QVERIFY(order.isVisible());
        QCOMPARE(order.Grid().geometry(), QRect(143, 238, 733, 374));
        QCOMPARE(ToQt(order.Grid().Text(0, 1)), QString("7"));

        // Slot tools over the six entries.
        Press(&order, Qt::Key_F8);
        QCOMPARE(Slots(), QStringList({"", "", "", "", "", ""}));
        Press(&order, Qt::Key_F9);
        QCOMPARE(Slots(), QStringList({"1", "2", "3", "4", "5", "6"}));
        Press(&order, Qt::Key_F7);
        QStringList drawn = Slots();
        std::sort(drawn.begin(), drawn.end());
        QCOMPARE(drawn, QStringList({"1", "2", "3", "4", "5", "6"}));

        // The call speaks only with both voice switches on.
        test::SetParameterText("enable_voice_common", "1");
        test::SetParameterText("enable_voice_call_choice", "0");
        Press(&order, Qt::Key_F10);
        QVERIFY(voice_.said.empty());
        test::SetParameterText("enable_voice_call_choice", "1");
        order.Grid().Select(0);
        Press(&order, Qt::Key_F10);
        QCOMPARE(voice_.said.size(), std::size_t(1));
        QVERIFY(voice_.said[0].ends_with("D7."));
        Press(&order, Qt::Key_Escape);

        // A waiting place above the number of entries fails the check.
        IniStore edited = test::Load(file_);
        edited.Write("race_2_slots", "1", "7");
        QVERIFY(edited.Save(file_, nullptr));
        QString invalid;
        ModalScript check({Message(&invalid)});
        Press(&gp_->RaceMenu(), Qt::Key_F3);
        QVERIFY(check.Done());
        QCOMPARE(invalid,
                 test::Shown(UpperText("frase_invalid_data") + "\r" + UpperText("frase_verify_order") + "\r[ENTER]"));
        QVERIFY(held_.empty());

        // A slot of 6 in the six entries is a waiting place: the race runs.
        edited.Write("race_2_slots", "1", "6");
        edited.Write("race_2_slots", "6", "1");
        QVERIFY(edited.Save(file_, nullptr));
        Press(&gp_->RaceMenu(), Qt::Key_F3);
        QCOMPARE(held_, std::vector<std::string>({"2"}));
        QCOMPARE(ToQt(test::Load(file_).Read("config", "race_2_session_count")), QString("6"));

        // Started: every order change is refused, naming the action.
        Press(&gp_->RaceMenu(), Qt::Key_F2);
        const std::pair<Qt::Key, const char*> cases[] = {
            {Qt::Key_Insert, "frase_insert_deny"}, {Qt::Key_Delete, "frase_delete_deny"},
            {Qt::Key_Return, "frase_edit_deny"},   {Qt::Key_F7, "frase_modify_deny"},
            {Qt::Key_F8, "frase_modify_deny"},     {Qt::Key_F9, "frase_modify_deny"}};
        for (const auto& [key, refusal] : cases) {
            QString deny;
            ModalScript step({Message(&deny)});
            Press(&order, key);
            QVERIFY(step.Done());
            QCOMPARE(deny, test::Shown(UpperText(refusal) + "\r" + UpperText("frase_race_started") + "\r[ENTER]"));
        }
        Press(&order, Qt::Key_Escape);

        // F10 on the menu: two questions, the race gone, the list reloaded.
        ModalScript cancel({Message(nullptr, Qt::Key_Y), Message(nullptr, Qt::Key_Y)});
        Press(&gp_->RaceMenu(), Qt::Key_F10);
        QVERIFY(cancel.Done());
        QVERIFY(!gp_->RaceMenu().isVisible());
        QCOMPARE(gp_->RaceList().Grid().RowTotal(), 1);
        QVERIFY(test::Load(file_).SectionPairs("race_2_order").empty());
    }

    // Insert on a race order: the driver must be a whole number and the slot
    // empty or one (else Enter keeps the focus in that field and ESC writes
    // nothing); a driver outside [pilots] and a slot that is no active lane
    // (a waiting place) are taken as typed: the run's order check judges them.
    void raceOrderEditorTakesWholeNumbers_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("row"); // what the grid shows, empty when refused
        QTest::addColumn<int>("keptIn");  // the field that kept the focus, -1 when taken
        // clang-format off
        QTest::newRow("a driver on lane 2") << "3" << "2" << "1/3/D3/2" << -1;
        QTest::newRow("no slot yet") << "3" << "" << "1/3/D3/" << -1;
        QTest::newRow("a waiting place") << "3" << "6" << "1/3/D3/6" << -1;
        QTest::newRow("a driver outside the championship") << "9" << "1" << "1/9//1" << -1;
        QTest::newRow("a driver that is no number") << "x" << "" << "" << 0;
        QTest::newRow("a slot that is no number") << "3" << "x" << "" << 1;
        QTest::newRow("a slot with decimals") << "3" << "1.5" << "" << 1;
        // clang-format on
    }
    void raceOrderEditorTakesWholeNumbers()
    {
        QFETCH(QString, driver);
        QFETCH(QString, slot);
        QFETCH(QString, row);
        QFETCH(int, keptIn);
        WriteGp("[config]\r\nname=CUP\r\n" + Drivers(4) + "[races]\r\n1=RACE A\r\n");
        OpenList();
        Press(&gp_->RaceList(), Qt::Key_F11);
        Press(&gp_->RaceMenu(), Qt::Key_F2);
        GpOrderScreen& order = gp_->RaceOrder();
        ListEditor& editor = order.Editor();
        int focused = -1;
        ModalScript script({[&](QWidget* w) {
            Type(w, driver);
            Press(w, Qt::Key_Return);
            // The editor's own focus field: the window may not be active yet on a busy machine.
            if (editor.focusWidget() == editor.Field(0)) {
                focused = 0;
            } else {
                Type(w, slot);
                Press(w, Qt::Key_Return);
                if (editor.isVisible() && editor.focusWidget() == editor.Field(1))
                    focused = 1;
            }
            if (editor.isVisible())
                Press(w, Qt::Key_Escape);
        }});
        Press(&order, Qt::Key_Insert);
        QVERIFY(script.Done());
        QCOMPARE(focused, keptIn);
        ListGrid& grid = order.Grid();
        QCOMPARE(ToQt(grid.Text(0, 0) + "/" + grid.Text(0, 1) + "/" + grid.Text(0, 2) + "/" + grid.Text(0, 3)),
                 row.isEmpty() ? QString("///") : row);
        QCOMPARE(test::Load(file_).SectionPairs("race_1_order").size(), std::size_t(row.isEmpty() ? 0 : 1));
        Press(&order, Qt::Key_Escape);
        Press(&gp_->RaceMenu(), Qt::Key_Escape);
    }
};

QTEST_MAIN(GpRacesTest)
#include "gp_races_test.moc"
