// The screen frame: layout, the setters, the clock box, keys at the window.
#include "foundation/text_codec.h"
#include "screen_test_support.h"
#include "screens/frame_page.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

using namespace quen;

namespace {

// A page that records every key it is shown, with an edit to type into.
class RecordingPage final : public FramePage {
public:
    RecordingPage()
    {
        // The page is the edit's parent and deletes it, so the raw pointer needs no cleanup.
        edit = new QLineEdit(this);
        edit->setGeometry(100, 100, 200, 33);
    }
    QLineEdit* edit;
    std::vector<KeyPress> keys;

protected:
    bool KeyDown(const KeyPress& key) override
    {
        // Returning false leaves the key to the edit as well: typing A both adds an entry here and
        // puts "a" into the field.
        keys.push_back(key);
        return false;
    }
};

QColor Background(QLabel* label) { return label->palette().color(QPalette::Window); }
QColor Foreground(QLabel* label) { return label->palette().color(QPalette::WindowText); }

} // namespace

// The slots build their own pages but share one configuration. It is set up once, in
// initTestCase(), and not before each slot, so a slot that changes it has to put it back.
class FrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        test::UseDefaultConfiguration();
        test::InstallRouter();
    }

    void layoutOfTheFrame()
    {
        FramePage page;
        QCOMPARE(page.size(), QSize(1024, 768));
        QVERIFY(page.windowFlags() & Qt::FramelessWindowHint);
        struct Row {
            QLabel* label;
            QRect box;
            QColor background, text;
            int pixels;
            QString initial;
        };
        // Positions on the page of 1024 x 768. The message line ends at 8 + 1008 = 1016 and at 727
        // + 33 = 760, leaving 8 pixels at the right and below. Title A covers rows 8 to 42 and
        // title B starts at 42, so the two share one row of pixels.
        const Row rows[] = {
            {page.TitleA(), {207, 8, 602, 35}, colors::kWhite, colors::kBlack, 24, "TITLE A"},
            {page.TitleB(), {207, 42, 602, 33}, colors::kWhite, colors::kBlack, 24, "TITLE B"},
            {page.Clock(), {815, 8, 201, 67}, colors::kRed, colors::kWhite, 53, "99:99:99"},
            {page.Messages(), {8, 727, 1008, 33}, colors::kWhite, colors::kBlack, 24, "MESSAGES"},
        };
        for (const Row& row : rows) {
            QCOMPARE(row.label->geometry(), row.box);
            QCOMPARE(Background(row.label), row.background);
            QCOMPARE(Foreground(row.label), row.text);
            QCOMPARE(row.label->font().pixelSize(), row.pixels);
            QVERIFY(row.label->font().bold());
            QCOMPARE(row.label->text(), row.initial);
        }
        const QStringList narrow{"Arial Narrow", "Liberation Sans Narrow"};
        QVERIFY(narrow.contains(page.TitleA()->font().family()));
        // font() tells which family was asked for, QFontInfo which one is really used. Without a
        // narrow font on the machine the first check could pass and this one fails.
        QVERIFY2(QFontInfo(page.TitleA()->font()).family().contains("Narrow"), "a narrow face is installed");
        const auto logos = page.findChildren<QLabel*>();
        bool red = false, amber = false;
        // The logos are looked up among the children by text, place and colour. Each flag is
        // gathered over the whole list, so the order of the labels does not matter.
        for (QLabel* l : logos) {
            red |= l->text() == "QUENVARITH" && l->geometry() == QRect(8, 8, 193, 34) && Background(l) == colors::kRed;
            amber |= l->text() == "OSTREVANELLE" && l->geometry() == QRect(8, 42, 193, 33) &&
                     Background(l) == QColor(244, 201, 0) && l->font().pixelSize() == 25;
        }
        QVERIFY(red && amber);
    }

    void settersChangeOnlyWhatDiffers()
    {
        FramePage page;
        // A setter returns true when it changed the text. The comparison is made after
        // upper-casing, so "race" over "RACE" is no change; the accented letters of "Opções"
        // follow the same rule.
        QVERIFY(page.SetTitleB("Race"));
        QCOMPARE(page.TitleB()->text(), QString("RACE"));
        QVERIFY(!page.SetTitleB("race"));
        QVERIFY(page.SetTitleA(Literal("Opções do clube")));
        QCOMPARE(page.TitleA()->text(), QString::fromUtf8("OPÇÕES DO CLUBE"));
        QVERIFY(!page.SetTitleA(Literal("OPÇÕES do clube")));
        QVERIFY(page.SetMessages("[esc] close"));
        QCOMPARE(page.Messages()->text(), QString("[ESC] CLOSE"));
        QVERIFY(!page.SetMessages("[ESC] Close"));

        // The clock keeps the text as given and compares it upper-cased.
        QVERIFY(page.SetClockText("1:02.5s"));
        QCOMPARE(page.Clock()->text(), QString("1:02.5s"));
        // The given text is upper-cased for the comparison, the shown one is not. With "1:02.5s"
        // shown, "1:02.5S" differs and is set; with "1:02.5S" shown, "1:02.5s" becomes equal and
        // is refused.
        QVERIFY(page.SetClockText("1:02.5S"));
        QVERIFY(!page.SetClockText("1:02.5s"));
        QCOMPARE(page.Clock()->text(), QString("1:02.5S"));
    }

    void longTitlesAreDrawnSmallerToFit()
    {
        FramePage page;
        page.SetTitleA("Clube de Automodelismo de Slot da Grande Lisboa e Vale do Tejo");
        page.SetTitleB("Race");
        const QLabel* a = page.TitleA();
        // The font shrinks from 24 pixels but not below 12, until the text fits the label's width.
        // Title B keeps its own size.
        QVERIFY(a->font().pixelSize() < 24 && a->font().pixelSize() >= 12);
        QVERIFY(QFontMetrics(a->font()).horizontalAdvance(a->text()) <= a->width());
        QVERIFY(a->alignment() & Qt::AlignHCenter);
        QCOMPARE(page.TitleB()->font().pixelSize(), 24);
        page.SetTitleA("Clube");
        // The size is worked out anew for each text, so a short title after a long one is back at
        // 24.
        QCOMPARE(a->font().pixelSize(), 24);
    }

    void clockColourFollowsTheColourTable()
    {
        FramePage page;
        // Green takes its shade from entry 3 of the colour table, yellow from 6 and red from 1.
        // The text is black on green and yellow, white on red.
        page.SetClockColor(kColorGreen);
        QCOMPARE(Background(page.Clock()), ColorOfValue(ColorValue(3)));
        QCOMPARE(Foreground(page.Clock()), colors::kBlack);
        page.SetClockColor(kColorBlue); // not one of the three: nothing changes
        QCOMPARE(Background(page.Clock()), ColorOfValue(ColorValue(3)));
        page.SetClockColor(kColorYellow);
        QCOMPARE(Background(page.Clock()), ColorOfValue(ColorValue(6)));
        QCOMPARE(Foreground(page.Clock()), colors::kBlack);
        page.SetClockColor(kColorRed);
        QCOMPARE(Background(page.Clock()), QColor(255, 0, 0));
        QCOMPARE(Foreground(page.Clock()), colors::kWhite);

        // The operator's table decides the shade: red asks for entry 1, on a
        // fresh page as well as after another colour.
        ConfigurationStore().Write("colors_values", "1", "65280");
        // The table has to be loaded again before the new entry counts. 65280 is 0x00FF00, which
        // sets the green part alone and so gives QColor(0, 255, 0).
        LoadColors();
        page.SetClockColor(kColorYellow);
        page.SetClockColor(kColorRed);
        QCOMPARE(Background(page.Clock()), QColor(0, 255, 0));
        // The text colour goes with the colour asked for, not with the shade found in the table:
        // red drawn as green keeps its white text.
        QCOMPARE(Foreground(page.Clock()), colors::kWhite);
        FramePage fresh;
        QCOMPARE(Background(fresh.Clock()), QColor(255, 0, 0)); // the frame's own red until asked
        fresh.SetClockColor(kColorRed);
        QCOMPARE(Background(fresh.Clock()), QColor(0, 255, 0));
        QCOMPARE(Foreground(fresh.Clock()), colors::kWhite);
        // Red now has green's shade but not its text: changing between them still paints.
        fresh.SetClockColor(kColorGreen);
        QCOMPARE(Foreground(fresh.Clock()), colors::kBlack);
        // Restores the defaults for the slots that follow, since initTestCase() does not run
        // again.
        test::UseDefaultConfiguration();
    }

    // A running loop asks for its colour on every pass: only a change paints.
    void clockColourAskedAgainPaintsNothing()
    {
        FramePage page;
        // Painting done while the page was built is left out by counting from here.
        const int before = page.ClockPaints();
        for (int pass = 0; pass < 50; ++pass)
            page.SetClockColor(kColorGreen);
        QCOMPARE(page.ClockPaints() - before, 1);
        for (int pass = 0; pass < 50; ++pass)
            page.SetClockColor(pass < 25 ? kColorYellow : kColorRed);
        // Fifty requests for green make one paint; 25 for yellow and 25 for red add one each,
        // which gives 3.
        QCOMPARE(page.ClockPaints() - before, 3);
        QCOMPARE(Background(page.Clock()), ColorOfValue(ColorValue(1)));
    }

    void clockRunsWhileShown()
    {
        FramePage page;
        QVERIFY(!page.ClockRunning());
        page.ShowPage();
        QVERIFY(page.ClockRunning());
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(page.Clock()->text()).hasMatch());
        // While held, the clock leaves the box to a text set by the program, such as a lap time.
        // Releasing it starts the ticking again, and hiding the page stops it.
        page.HoldClock(true);
        QVERIFY(!page.ClockRunning());
        page.SetClockText("00:41.2");
        page.HoldClock(false);
        QVERIFY(page.ClockRunning());
        page.hide();
        QVERIFY(!page.ClockRunning());
    }

    // A page under a whole other page neither ticks nor keeps its picture;
    // on top again it ticks and is drawn at its full size.
    void coveredPageWaitsAndGivesItsPictureBack()
    {
        FramePage below;
        below.ShowPage();
        QVERIFY(QTest::qWaitForWindowExposed(&below));
        // Draws at once, so the backing store has its full size before the second page covers this
        // one.
        below.repaint();
        QCOMPARE(below.backingStore()->size(), QSize(FramePage::kWidth, FramePage::kHeight));
        FramePage top;
        top.ShowPage();
        QVERIFY(!below.ClockRunning());
        // The covered page's store has shrunk to a pixel at most, which frees the memory of the
        // picture.
        QVERIFY(below.backingStore()->size().width() <= 1);
        top.hide();
        // Tried repeatedly, because the page below may need a few turns of the event loop before
        // it runs again.
        QTRY_VERIFY(below.ClockRunning());
        below.repaint();
        QCOMPARE(below.backingStore()->size(), QSize(FramePage::kWidth, FramePage::kHeight));
        QVERIFY(!below.grab().isNull());
    }

    void keysReachTheWindowOnce()
    {
        RecordingPage page;
        page.ShowPage();
        page.edit->setFocus();
        // Keys depend on the focus, and the edit can hold it only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&page));

        QTest::keyClick(page.edit, Qt::Key_A);
        QCOMPARE(page.edit->text(), QString("a"));
        // F2 means nothing to the edit and climbs to the page: still one key.
        QTest::keyClick(page.edit, Qt::Key_F2);
        QTest::keyClick(page.edit, Qt::Key_Shift);
        QTest::keyClick(page.edit, Qt::Key_Control, Qt::ControlModifier);
        // Alt combinations are the page's, never text.
        QTest::keyClick(page.edit, Qt::Key_A, Qt::AltModifier);
        // Checked before the keypad plus is sent, as that key may type into the edit.
        QCOMPARE(page.edit->text(), QString("a"));
        QTest::keyClick(page.edit, Qt::Key_Plus, Qt::KeypadModifier);

        // Seven key presses are sent and four arrive: A, F2, Alt+A and the keypad plus. Shift and
        // Control pressed alone are left out, and F2 counts once although both the edit and the
        // page see it.
        QCOMPARE(page.keys.size(), std::size_t(4));
        QCOMPARE(page.keys[0].key, std::uint16_t('A'));
        QCOMPARE(page.keys[0].shift, std::uint8_t(0));
        QCOMPARE(page.keys[1].key, key::F2);
        QCOMPARE(page.keys[2].key, std::uint16_t('A'));
        QCOMPARE(page.keys[2].shift, shift::Alt);
        QCOMPARE(page.keys[3].key, key::NumPlus);
    }

    void keyCodesOfTheKeyboard()
    {
        struct Case {
            int qtKey;
            Qt::KeyboardModifiers mods;
            std::uint16_t code;
            std::uint8_t shiftByte;
        };
        // The code stands for the key and the shift byte for what was held with it: "=" and "+"
        // both give key::Plus, "-" and "_" both give key::Minus. The keypad has codes of its own,
        // 0x67 for its 7 against '7', except for Enter. Coming from the keypad does not show in
        // the shift byte.
        const Case cases[] = {
            {Qt::Key_F1, Qt::NoModifier, key::F1, 0},
            {Qt::Key_F12, Qt::NoModifier, key::F12, 0},
            {Qt::Key_Return, Qt::NoModifier, key::Enter, 0},
            {Qt::Key_Enter, Qt::KeypadModifier, key::Enter, 0},
            {Qt::Key_Escape, Qt::NoModifier, key::Escape, 0},
            {Qt::Key_X, Qt::AltModifier, 'X', shift::Alt},
            {Qt::Key_Q, Qt::ShiftModifier | Qt::ControlModifier, 'Q', shift::Shift | shift::Ctrl},
            {Qt::Key_7, Qt::NoModifier, '7', 0},
            {Qt::Key_7, Qt::KeypadModifier, 0x67, 0},
            {Qt::Key_Plus, Qt::KeypadModifier, key::NumPlus, 0},
            {Qt::Key_Minus, Qt::KeypadModifier, key::NumMinus, 0},
            {Qt::Key_Equal, Qt::NoModifier, key::Plus, 0},
            {Qt::Key_Plus, Qt::ShiftModifier, key::Plus, shift::Shift},
            {Qt::Key_Minus, Qt::NoModifier, key::Minus, 0},
            {Qt::Key_Underscore, Qt::ShiftModifier, key::Minus, shift::Shift},
            {Qt::Key_Insert, Qt::NoModifier, key::Insert, 0},
            {Qt::Key_Delete, Qt::NoModifier, key::Delete, 0},
            {Qt::Key_PageDown, Qt::NoModifier, key::PageDown, 0},
            {Qt::Key_Down, Qt::NoModifier, key::Down, 0},
            {Qt::Key_Space, Qt::NoModifier, key::Space, 0},
        };
        for (const Case& c : cases) {
            // The event is built by hand and translated directly, so no window or focus is
            // involved.
            const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.mods);
            const KeyPress press = TranslateKey(event);
            QCOMPARE(press.key, c.code);
            QCOMPARE(press.shift, c.shiftByte);
        }
        for (int modifier : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Meta})
            QVERIFY(IsBareModifier(modifier));
        QVERIFY(!IsBareModifier(Qt::Key_A));
    }

    void mailboxKeepsOnlyTheLastKey()
    {
        MailboxPage page;
        page.ShowPage();
        QTest::keyClick(&page, Qt::Key_F4);
        QTest::keyClick(&page, Qt::Key_3, Qt::AltModifier);
        // There is room for one key: Alt+3 has replaced F4 before anything was taken. Taking it
        // empties the mailbox, and a key of 0 then means that none is waiting.
        const KeyPress first = page.Mailbox().TakeKey();
        QCOMPARE(first.key, std::uint16_t('3'));
        QCOMPARE(first.shift, shift::Alt);
        QCOMPARE(page.Mailbox().TakeKey().key, std::uint16_t(0));
    }

    void windowManagerCloseIsRefused()
    {
        FramePage page;
        page.ShowPage();
        QCloseEvent fromWindowManager;
        // Marks the event as coming from the window system, which is how such a close differs from
        // the program's own. It goes through notify() because sendEvent() would clear the mark.
        QSpontaneKeyEvent::setSpontaneous(&fromWindowManager);
        qApp->notify(&page, &fromWindowManager); // as delivered from the window system
        QVERIFY(!fromWindowManager.isAccepted());
        QVERIFY(page.isVisible());
        QVERIFY(page.close()); // the program's own close still works
    }

    void pageDeletedWhileShownIsForgotten()
    {
        FramePage below;
        below.ShowPage();
        // Allocated with new so that it can be deleted while still shown, between the page below
        // and the one that comes next.
        auto* gone = new FramePage;
        gone->ShowPage();
        delete gone;
        // Hiding the next page hands the keyboard to the page below; a
        // deleted page left in the list would be used here.
        FramePage top;
        top.ShowPage();
        top.hide();
        QVERIFY(below.isVisible());
    }
};

// Supplies main() with a QApplication. The .moc file is included after it because the Q_OBJECT
// class is declared in this source and not in a header.
QTEST_MAIN(FrameTest)
#include "frame_test.moc"
