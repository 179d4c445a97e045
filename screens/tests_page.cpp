/*
 * Lets the operator try the console by hand and see its sensors and relays live. The constructor
 * lays out the labels and edits; RunTestLoop then repeats Pass until ESC or until the page is
 * hidden. A pass takes a key from the mailbox, acts on it, asks the console for the relays and the
 * sensors, and repaints the indicators that changed. Relay keys come last in the pass, because
 * they switch each relay according to the state just reported.
 */
#include "screens/tests_page.h"

#include "announce/announcer.h"
#include "console/commands.h"
#include "console/link_monitor.h"
#include "foundation/config_lookups.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <chrono>
#include <thread>

namespace quen {
namespace {

// Left edges 48 px apart, which leaves 6 px between labels 42 px wide: the one at 462 ends at 504
// and the next starts at 510.
constexpr int kLefts[8] = {414, 462, 510, 558, 606, 654, 702, 750};

// The word is a key into the language texts, not the caption itself.
QLabel* Caption(QWidget* parent, int top, const char* word)
{
    return MakeStaticText(parent, {223, top, 185, 33}, colors::kSteelBlue, colors::kWhite, 24,
                          ToQt(UpperCase(LanguageText(word))));
}

QLabel* KeyLabel(QWidget* parent, int left, int top, const char* text)
{
    return MakeStaticText(parent, {left, top, 42, 33}, colors::kYellow, colors::kBlack, 24, text);
}

} // namespace

TestsPage::TestsPage(Announcer& announcer, QWidget* parent)
    : MailboxPage(parent), announcer_(announcer), tick_(MonotonicTickMs)
{
    SetTitleA(OwnerTitle());
    SetTitleB(LanguageText("word_tests"));
    SetMessages("[ESC] " + LanguageText("word_close"));

    Caption(this, 289, "word_sensors");
    Caption(this, 328, "word_relays");
    for (int i = 0; i < 8; ++i) {
        const QString number = QString::number(i + 1);
        // The labels are children of the page, which deletes them; the arrays only point to them.
        // Index 0 stands for number 1.
        sensors_[static_cast<std::size_t>(i)] = MakeStaticText(this, {kLefts[i], 289, 42, 33}, colors::kWhite,
                                                               colors::kBlack, 24, number);
        relays_[static_cast<std::size_t>(i)] = MakeStaticText(this, {kLefts[i], 328, 42, 33}, colors::kWhite,
                                                              colors::kBlack, 24, number);
    }
    Caption(this, 367, "word_sound");
    KeyLabel(this, 414, 367, "F4");
    MakeStaticText(this, {462, 367, 138, 33}, colors::kSilver, colors::kWhite, 24,
                   ToQt(UpperCase(LanguageText("word_start"))));
    KeyLabel(this, 606, 367, "F5");
    MakeStaticText(this, {654, 367, 138, 33}, colors::kSilver, colors::kWhite, 24,
                   ToQt(UpperCase(LanguageText("word_stop"))));
    Caption(this, 406, "word_voice");
    voice_ = MakeEdit(this, {414, 406, 330, 33}, 24);
    voice_->setText(ToQt(GetParameter("voice_text_test")));
    voice_->setCursorPosition(0); // a long sentence is shown from its start, not scrolled to its end
    KeyLabel(this, 750, 406, "F6");
    Caption(this, 445, "word_command");
    command_ = MakeEdit(this, {414, 445, 330, 33}, 24);
    KeyLabel(this, 750, 445, "F7");
}

bool TestsPage::KeyDown(const KeyPress& key)
{
    if (key.key == key::NumPlus || key.key == key::Plus || key.key == key::NumMinus || key.key == key::Minus)
        return true; // neither posted nor typed
    // The base class's answer is dropped: returning false lets the key go on to the edit with the
    // focus, so the test sentence can be typed while the loop runs.
    MailboxPage::KeyDown(key);
    return false;
}

// The flag and the colours change together, and an unchanged state returns early, so the frequent
// passes do not keep resetting the palette. The flags start false to match the white labels of the
// constructor.
void TestsPage::Show(QLabel* indicator, bool& state, bool on)
{
    if (state == on)
        return;
    state = on;
    PaintStaticText(indicator, on ? colors::kRed : colors::kWhite, on ? colors::kWhite : colors::kBlack);
}

bool TestsPage::Pass()
{
    const KeyPress key = Mailbox().TakeKey();
    // Leaves before the console is asked again.
    if (key.key == key::Escape)
        return false;
    switch (key.key) {
    case key::F4: announcer_.StartSignal(); break;
    case key::F5: announcer_.StopSignal(); break;
    case key::F6: announcer_.SpeakNormal(FromQt(voice_->text()), true); break;
    case key::F8: announcer_.AlertBeep(); break;
    default: break; // F7 has no action
    }
    const ConsoleReply relays = ConsoleExchange(command::kPing);
    for (int r = 1; r <= 8; ++r)
        Show(relays_[static_cast<std::size_t>(r - 1)], relayOn_[static_cast<std::size_t>(r - 1)],
             RelayState(relays, r));
    const ConsoleReply sensors = ConsoleExchange(command::kReadTime);
    // One reading serves all eight sensors, so their hold times are measured from the same
    // instant.
    const std::uint32_t now = tick_();
    for (int s = 1; s <= 8; ++s) {
        const auto i = static_cast<std::size_t>(s - 1);
        // Each hit restarts the hold: a sensor last hit at tick 1000 is still lit at 1249 and goes
        // out at 1250.
        if (SensorHit(sensors, s)) {
            sensorSeen_[i] = true;
            sensorSeenAt_[i] = now;
        }
        // Unsigned difference: right across the tick's wrap-around.
        const bool held = sensorSeen_[i] && now - sensorSeenAt_[i] < kSensorHoldMs;
        // Forgetting the hit keeps an old one from lighting the indicator again once the tick has
        // wrapped and the difference is small again.
        if (!held)
            sensorSeen_[i] = false;
        Show(sensors_[i], sensorOn_[i], held);
    }
    if (key.shift & shift::Alt) {
        for (int r = 1; r <= 8; ++r) {
            // Alt+X matches every relay, and each is flipped on its own: with 1 and 3 on, those
            // two go off and the other six go on. The indicators follow when a later pass reads
            // the new states.
            if (key.key != LaneKey(r) && key.key != 'X')
                continue;
            if (relayOn_[static_cast<std::size_t>(r - 1)])
                quen::RelayOff(r);
            else
                quen::RelayOn(r);
        }
    }
    return true;
}

void TestsPage::RunTestLoop()
{
    // Visibility is tested first, so a hidden page is not polled. Handling events between passes
    // lets key presses and repaints through, and the short sleep keeps the loop from taking a
    // whole processor.
    while (isVisible() && Pass()) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace quen
