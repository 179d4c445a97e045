// The list-screen pattern: the grid rules on a screen configured only by
// its columns and keys, and the whole-number rule of the editor fields.
#include "gp/screens/gp_settings_editor.h"
#include "gp/screens/list_screen.h"
#include "gp_screens_fixture.h"

#include <QtTest>

using namespace quen;
using test::Press;
using test::Type;

// Drives a list screen and the settings editor with key presses and compares what they show
// afterwards. Each function ending in _data fills a table of cases, and Qt Test runs the function
// of the same name once for each row of it. The router is installed once before the first test,
// while init resets the program folder kept in dir_ before each case, so no case sees the files of
// another.
class ListPatternTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() { test::InstallRouter(); }
    void init() { test::FreshProgramFolder(dir_); }

    void gridRules_data()
    {
        QTest::addColumn<int>("rows");     // rows filled before the key, numbered 1..n
        QTest::addColumn<int>("selected"); // row selected before the key
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("actions"); // row actions that ran
        // The texts of the first column from top to bottom. An empty list is written as one blank
        // text, because the grid keeps one blank row even with nothing in it.
        QTest::addColumn<QStringList>("firstCells");
        QTest::addColumn<int>("selectedAfter");
        for (auto [name, key] :
             {std::pair{"Delete", Qt::Key_Delete}, {"Enter", Qt::Key_Return}, {"F2", Qt::Key_F2}, {"F11", Qt::Key_F11}})
            // clang-format off
            QTest::newRow(qPrintable(QString("empty list: %1 does nothing").arg(name)))
                << 0 << 0 << int(key) << 0 << QStringList{""} << 0;
        // The expected list has one cell, not a blank one followed by "new": adding to an empty
        // list reuses the blank row.
        QTest::newRow("empty list: Insert fills the empty row") << 0 << 0 << int(Qt::Key_Insert) << 0
                                                                << QStringList{"new"} << 0;
        QTest::newRow("Insert appends and selects the last row") << 2 << 0 << int(Qt::Key_Insert) << 0
                                                                 << QStringList{"1", "2", "new"} << 2;
        QTest::newRow("Enter on a row runs its action") << 2 << 1 << int(Qt::Key_Return) << 1
                                                        << QStringList{"1", "2"} << 1;
        QTest::newRow("removing the only row empties it") << 1 << 0 << int(Qt::Key_Delete) << 0
                                                          << QStringList{""} << 0;
        // Of 1, 2, 3 with index 1 selected, "2" goes and "3" moves up to index 1, so the selection
        // keeps its index and now stands on "3".
        QTest::newRow("removing a middle row moves the rows below up") << 3 << 1 << int(Qt::Key_Delete) << 0
                                                                       << QStringList{"1", "3"} << 1;
        // Index 2 no longer exists once "3" is gone, so the selection falls back to index 1.
        QTest::newRow("removing the last row selects the new last") << 3 << 2 << int(Qt::Key_Delete) << 0
                                                                    << QStringList{"1", "2"} << 1;
        // clang-format on
    }
    void gridRules()
    {
        QFETCH(int, rows);
        QFETCH(int, selected);
        QFETCH(int, key);
        QFETCH(int, actions);
        QFETCH(QStringList, firstCells);
        QFETCH(int, selectedAfter);

        ListScreen screen({{{"NUMBER", 224, 150}, {"NAME", 380, 421}}, {224, 238, 577, 374}, {150, 400}});
        int ran = 0;
        ListGrid& grid = screen.Grid();
        // Enter, F2 and F11 only raise ran, which shows whether the screen let a row action
        // through. A key marked Needs::Row must be held back on an empty list, while Insert needs
        // no row and works there too.
        screen.SetKeys({{key::Insert, Needs::Nothing,
                         [&] {
                             grid.SetRow(grid.AddRow(), {"new", "x"});
                         }},
                        {key::Delete, Needs::Row, [&] { grid.RemoveRow(grid.Selected()); }},
                        {key::Enter, Needs::Row, [&] { ++ran; }},
                        {key::F2, Needs::Row, [&] { ++ran; }},
                        {key::F11, Needs::Row, [&] { ++ran; }}});
        ListGrid::Rows filled;
        for (int i = 1; i <= rows; ++i)
            filled.push_back({std::to_string(i), "name " + std::to_string(i)});
        // Fill comes before Select because the selection is an index into the filled rows.
        grid.Fill(filled);
        grid.Select(selected);
        screen.ShowList();

        Press(&screen, Qt::Key(key));
        QCOMPARE(ran, actions);
        QStringList shown;
        // For an empty list RowTotal must be 1 and not 0, or shown would have no entry to match
        // the one blank text.
        for (int r = 0; r < grid.RowTotal(); ++r)
            shown << ToQt(grid.Text(r, 0));
        QCOMPARE(shown, firstCells);
        QCOMPARE(grid.Selected(), selectedAfter);
        // 150 is the third number given for the NUMBER column above.
        QCOMPARE(grid.columnWidth(0), 150);
        QCOMPARE(grid.rowHeight(0), 33);
        // The second column must be blank as well, which catches a removal that clears only the
        // first cell and leaves "name 1" behind.
        if (firstCells == QStringList{""})
            QCOMPARE(ToQt(grid.Text(0, 1)), QString());
        screen.hide();
    }

    void wholeNumberFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // clang-format off
        QTest::newRow("12A is refused") << "12A" << false;
        QTest::newRow("-5 is accepted") << "-5" << true;
        QTest::newRow("+7 is accepted") << "+7" << true;
        // A blank field is not taken as zero.
        QTest::newRow("empty is refused") << "" << false;
        QTest::newRow("1.5 is refused") << "1.5" << false;
        // The largest signed 32-bit number is 2147483647, so this is one too many; the negative
        // side reaches one further, as the next case shows.
        QTest::newRow("beyond 32 bits is refused") << "2147483648" << false;
        QTest::newRow("the smallest 32-bit number") << "-2147483648" << true;
        // clang-format on
    }
    // The warm-up field of the settings editor: Enter goes on to the next
    // field only with a whole number, and no message is shown.
    void wholeNumberFields()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        GpSettingsEditor editor;
        ListEditor& main = editor.Main();
        // Both are filled while the editor is open and compared after it has closed.
        QLineEdit* nextField = nullptr;
        QString left;
        // The steps are prepared before Edit is called and run while it is open; the Escape at
        // their end makes Edit return false.
        test::ModalScript script({[&](QWidget* w) {
            Press(w, Qt::Key_Return); // name -> date
            Press(w, Qt::Key_Return); // date -> warm-up
            // If the focus were elsewhere, the typed text would land in another field and say
            // nothing about this one.
            QCOMPARE(main.focusWidget(), main.Field(GpSettingsEditor::Warmup));
            main.Field(GpSettingsEditor::Warmup)->clear();
            Type(w, typed);
            Press(w, Qt::Key_Return);
            // The focus is the verdict on the typed text, so it is read before Escape closes the
            // editor.
            nextField = qobject_cast<QLineEdit*>(main.focusWidget());
            left = main.Field(GpSettingsEditor::Warmup)->text();
            Press(w, Qt::Key_Escape);
        }});
        gp::GpSettings settings = gp::NewGpSettings("01/02/2024");
        QVERIFY(!editor.Edit(&settings));
        QVERIFY(script.Done());
        // After "-5" the focus stands on the qualifying field, after "12A" it is still on the
        // warm-up field.
        QCOMPARE(nextField, accepted ? main.Field(GpSettingsEditor::Qualifying) : main.Field(GpSettingsEditor::Warmup));
        QCOMPARE(left, typed); // the Enter character never reaches the field
    }
};

QTEST_MAIN(ListPatternTest)
#include "list_pattern_test.moc"
