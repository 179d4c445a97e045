// The drivers screen with the club's register: the name editor completes
// names as they are typed (insert and rename), and F7 adds drivers picked
// from the register, several in one go, leaving out those already in.
#include "gp/screens/gp_drivers_screen.h"
#include "gp/screens/register_picker.h"
#include "gp_screens_fixture.h"
#include "screens/type_ahead.h"
#include "tests/screens/fake_name_register.h"

#include <QListWidget>
#include <QtTest>

using namespace quen;
using test::ModalScript;
using test::Press;
using test::Type;

// Drives the real screen with key presses and checks both the grid and the saved file. Qt Test
// calls initTestCase once and init before every test function, so the router is shared while the
// program folder is new each time. The register is handed to the screen by address; as a member it
// outlives the screens, which are local to the tests.
class DriverRegisterTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Set anew by init before each test; Gp puts its file there.
    std::filesystem::path folder_;
    test::RecordingVoice voice_;
    const test::FakeNameRegister names_{{"Ana Paula", "Bruno", "Carla"}};

    // Takes the lines of the pilots section as they stand in the file, each with its own line end.
    // An empty text gives a championship without drivers.
    std::filesystem::path Gp(const std::string& pilots)
    {
        const auto file = folder_ / "GP_20250314200000.INI";
        WriteFileAtomically(file, "[config]\r\nname=CUP\r\n[pilots]\r\n" + pilots, nullptr);
        return file;
    }

private slots:
    void initTestCase() { test::InstallRouter(); }
    void init() { folder_ = test::FreshProgramFolder(dir_); }

    void insertAndRenameCompleteTheName()
    {
        const auto file = Gp("");
        GpDriversScreen screen(voice_, {}, &names_);
        screen.Open(file, "CUP");
        QLineEdit* field = screen.Editor().Field(0);
        QString shownInsert, shownRename;
        // The script has to be in place before the key is pressed, since it acts on the dialog
        // which that key opens. What it sees is kept in variables and compared afterwards.
        ModalScript insert({[&](QWidget* w) {
            Type(w, "an"); // over the preset name, selected
            shownInsert = TypeAheadOf(field)->Shown();
            Press(w, Qt::Key_Tab);
            Press(w, Qt::Key_Return);
        }});
        Press(&screen, Qt::Key_Insert);
        QVERIFY(insert.Done());
        // Only the part still to come is shown, in capitals: "an" is typed, so "A PAULA" is left
        // of Ana Paula. Tab takes it over here, Right in the rename below.
        QCOMPARE(shownInsert, QString("A PAULA"));
        QCOMPARE(screen.Grid().Text(0, 1), std::string("ANA PAULA"));

        ModalScript rename({[&](QWidget* w) {
            Type(w, "br");
            shownRename = TypeAheadOf(field)->Shown();
            Press(w, Qt::Key_Right);
            Press(w, Qt::Key_Return);
        }});
        Press(&screen, Qt::Key_Return);
        QVERIFY(rename.Done());
        QCOMPARE(shownRename, QString("UNO"));
        QCOMPARE(test::Load(file).Read("pilots", "1"), std::string("BRUNO"));

        // Typed on past the completion: what was typed stays.
        ModalScript typedOn({[&](QWidget* w) {
            // Agrees with Carla up to "carl" and then departs from it, so no completion may be
            // left in the name.
            Type(w, "carlos");
            Press(w, Qt::Key_Return);
        }});
        Press(&screen, Qt::Key_Insert);
        QVERIFY(typedOn.Done());
        QCOMPARE(test::Load(file).Read("pilots", "2"), std::string("CARLOS"));
    }

    void registerKeyAddsThePickedDrivers()
    {
        const auto file = Gp("1=BRUNO\r\n");
        GpDriversScreen screen(voice_, {}, &names_);
        screen.Open(file, "CUP");
        QVERIFY(screen.Messages()->text().contains("[F7] REGISTER"));
        QStringList offered, afterTyping;
        QString shown;
        ModalScript pick({[&](QWidget* w) {
            // Unchecked cast: it relies on F7 opening the register picker and no other dialog.
            auto* picker = static_cast<RegisterPicker*>(w);
            auto rows = [picker] {
                QStringList all;
                for (int r = 0; r < picker->List()->count(); ++r)
                    all << picker->List()->item(r)->text().trimmed();
                return all;
            };
            offered = rows();
            Type(w, "c");
            afterTyping = rows();
            shown = TypeAheadOf(picker->Box())->Shown();
            Press(w, Qt::Key_Return); // Carla marked, the box emptied
            Press(w, Qt::Key_Return); // Ana Paula, the first of all again
            Press(w, Qt::Key_F10);
        }});
        Press(&screen, Qt::Key_F7);
        QVERIFY(pick.Done());
        QCOMPARE(offered, (QStringList{"Ana Paula", "Carla"})); // Bruno is in already
        QCOMPARE(afterTyping, QStringList{"Carla"});
        QCOMPARE(shown, QString("ARLA"));
        const IniStore gp = test::Load(file);
        // The drivers are added in the order they were marked, Carla before Ana Paula, not in the
        // order of the list, and are numbered on from Bruno.
        QCOMPARE(gp.Read("pilots", "2"), std::string("CARLA"));
        QCOMPARE(gp.Read("pilots", "3"), std::string("ANA PAULA"));
        QCOMPARE(screen.Grid().RowTotal(), 3);

        // ESC adds nobody.
        ModalScript cancel({[&](QWidget* w) { Press(w, Qt::Key_Escape); }});
        Press(&screen, Qt::Key_F7);
        QVERIFY(cancel.Done());
        QCOMPARE(screen.Grid().RowTotal(), 3);
    }

    void withoutTheRegisterTheScreenIsAsBefore()
    {
        // No register is passed, so there is neither the F7 hint nor a completion on the name
        // field.
        GpDriversScreen screen(voice_, {});
        screen.Open(Gp("1=BRUNO\r\n"), "CUP");
        QVERIFY(!screen.Messages()->text().contains("F7"));
        QVERIFY(!TypeAheadOf(screen.Editor().Field(0)));
    }
};

// Supplies main with an application object for the widgets. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(DriverRegisterTest)
#include "driver_register_test.moc"
