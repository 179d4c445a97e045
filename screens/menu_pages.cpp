/*
 * Runs the two function-key menus from a list of entries. The constructors draw the captions and
 * add the entries, KeyDown treats Escape itself and passes other keys to RunEntry, and RunEntry
 * makes the entry's checks before it calls the opener. Openers left empty here can be plugged in
 * later through SetOpener. Captions and entries are separate lists tied only by their order: the
 * first caption is labelled F1, the second F2, so a change to one list needs the same change in
 * the other.
 */
#include "screens/menu_pages.h"

#include "console/commands.h"
#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/formats.h"
#include "foundation/startup.h"
#include "foundation/text_codec.h"
#include "screens/message_box.h"
#include "screens/parameter_edit_window.h"
#include "screens/password_windows.h"
#include "screens/qt_text.h"
#include "screens/screen_style.h"

#include <QLabel>

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

void SetFrameTexts(FramePage& page, const std::string& titleB)
{
    page.SetTitleA(OwnerTitle());
    page.SetTitleB(titleB);
    page.SetMessages("[ESC] " + Word("word_close"));
}

} // namespace

// The entry name goes only into the log; the operator sees the general console message. The
// leading carriage return leaves the first line blank, and the reason keeps its own letter case
// while the head is upper-cased.
void RefuseInactiveConsole(const std::string& entryName, const std::string& reason)
{
    LogEvent(entryName + " : communication not active");
    const std::string head = UpperCase(Word("word_console") + " " + Word("word_inactive") + " !");
    ShowMessageBox("\r" + head + (reason.empty() ? std::string() : "\r" + reason) + " [ENTER]");
}

MenuPage::MenuPage(const MenuServices& services, QWidget* parent) : FramePage(parent), services_(services) {}

// The entry must have been added already; a key without an entry is ignored.
void MenuPage::SetOpener(std::uint16_t key, std::function<void()> open)
{
    for (MenuEntry& entry : entries_)
        if (entry.key == key)
            entry.open = std::move(open);
}

void BuildOptionBox(QWidget* page, int headTop, int firstKey, const std::vector<std::string>& captions)
{
    MakeStaticText(page, {350, headTop, 323, 33}, colors::kSteelBlue, colors::kWhite, 24,
                   ToQt(UpperCase(Word("word_options"))));
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // The head takes the first row, so captions start one step lower: with the head at 288,
        // the first caption is at 327 and the second at 366.
        const int top = headTop + 39 * static_cast<int>(i + 1);
        MakeStaticText(page, {350, top, 60, 33}, colors::kYellow, colors::kBlack, 24,
                       QStringLiteral("F%1").arg(firstKey + static_cast<int>(i)));
        MakeStaticText(page, {416, top, 257, 33}, colors::kSilver, colors::kWhite, 24, ToQt(UpperCase(captions[i])));
    }
}

void MenuPage::BuildOptions(int headTop, const std::vector<std::string>& captions)
{
    BuildOptionBox(this, headTop, 1, captions);
}

// True means that the key belongs to an entry, not that something was opened: a refused check or
// an empty opener also uses the key up.
bool MenuPage::RunEntry(std::uint16_t key)
{
    for (const MenuEntry& entry : entries_) {
        if (entry.key != key)
            continue;
        // A missing ping function counts as a console that does not answer. The refusal is shown
        // from here, so the callers below just stop.
        auto consoleAnswers = [&] {
            if (services_.consolePing && services_.consolePing())
                return true;
            RefuseInactiveConsole(entry.consoleName,
                                  services_.consoleTrouble ? services_.consoleTrouble() : std::string());
            return false;
        };
        // Here a silent console ends the entry before any password is asked for; with
        // AfterPassword the operator has to pass the gate first.
        if (entry.console == ConsoleCheck::BeforePassword && !consoleAnswers())
            return true;
        if (!entry.passwordKey.empty()) {
            // Cleared first, so that a grant from an earlier entry does not stand while the gate
            // is running. An entry without a password key leaves the flag as it was.
            access_ = false;
            access_ = PasswordGate(entry.passwordKey);
            if (!access_)
                return true;
        }
        if (entry.console == ConsoleCheck::AfterPassword && !consoleAnswers())
            return true;
        if (entry.open)
            entry.open();
        return true;
    }
    return false;
}

MainMenuPage::MainMenuPage(const MenuServices& services, QWidget* parent) : MenuPage(services, parent)
{
    setWindowTitle(QStringLiteral("Quenvarith"));
    SetFrameTexts(*this, Word("word_version") + " " + Program().versionText);
    BuildOptions(
        288, {Word("word_qualifying"), Word("word_race"), Word("word_practice"), Word("word_gp"), Word("word_system")});
    // The three session entries need an answering console before the password; the other two open
    // without asking it.
    AddEntry({key::F1, "enable_ask_password_qualifying", ConsoleCheck::BeforePassword, "qualifying", {}});
    AddEntry({key::F2, "enable_ask_password_race", ConsoleCheck::BeforePassword, "race", {}});
    AddEntry({key::F3, "enable_ask_password_practice", ConsoleCheck::BeforePassword, "practice", {}});
    AddEntry({key::F4, "enable_ask_password_gp", ConsoleCheck::None, "", {}});
    AddEntry({key::F5, "enable_ask_password_system", ConsoleCheck::None, "", {}});
}

bool MainMenuPage::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        // Only a yes shuts the program down, and only if a shutdown function was supplied. Escape
        // is used up whatever the answer.
        if (ShowMessageBox("\r" + UpperCase(Word("frase_quit"))) == kResultYes && Services().shutdown)
            Services().shutdown();
        return true;
    }
    return RunEntry(key.key);
}

SystemMenuPage::SystemMenuPage(const MenuServices& services, QWidget* parent) : MenuPage(services, parent)
{
    SetFrameTexts(*this, Word("word_options") + " " + Word("word_system"));
    setWindowTitle(TitleB()->text()); // told from outside by its name, as the pages it opens
    BuildOptions(263, {Word("word_slots"), Word("word_parameters"), Word("word_tests"),
                       Word("word_usage") + " " + Word("word_slots"), Word("word_password"),
                       Word("word_button") + " " + Word("word_track"), Word("word_voices")});
    AddEntry({key::F1, "enable_ask_password_slots", ConsoleCheck::None, "", {}});
    AddEntry({key::F2, "enable_ask_password_parameters", ConsoleCheck::None, "", {}});
    // The one entry of this menu that needs the console, asked once the password has been
    // accepted.
    AddEntry({key::F3, "enable_ask_password_tests", ConsoleCheck::AfterPassword, "tests", {}});
    AddEntry({key::F4, "enable_ask_password_usage_slots", ConsoleCheck::None, "", {}});
    // No password key here, so RunEntry opens the password change without a gate of its own.
    AddEntry({key::F5, "", ConsoleCheck::None, "", [] { ThePasswordChange().Open(); }});
    AddEntry({key::F6, "enable_ask_password_track_button", ConsoleCheck::None, "", [] { EditTrackButton(); }});
    AddEntry({key::F7, "enable_ask_password_voices", ConsoleCheck::None, "", {}});
    // The club's records pages in the report viewer.
    AddEntry({key::F8, "", ConsoleCheck::None, "", {}});
    // F8 has no row in the option box, so this line is where the operator learns of it. It
    // replaces the line set by SetFrameTexts and therefore has to come after it.
    SetMessages("[ESC] " + Word("word_close") + "  [F8] " + Word("word_records"));
}

bool SystemMenuPage::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        // The system menu just hides, without the question the main menu asks.
        hide();
        return true;
    }
    return RunEntry(key.key);
}

void EditTrackButton()
{
    const std::uint8_t current = ReadTrackButton();
    const std::string name = UpperCase(Word("word_button") + " " + Word("word_track") + " " + Word("word_active"));
    std::string value;
    // When the edit is not accepted, nothing is written back.
    if (!TheParameterEdit().Ask(name, std::to_string(current), &value))
        return;
    // A 32-bit integer: a longer number is refused, not cut to its low byte.
    const std::optional<int> number = ParseInt(value);
    if (!number) {
        // Shows the refused text in quotes as it was read, then leaves the setting alone; the
        // operator has to start the entry again.
        ShowMessageBox("\r'" + UpperCase(value) + "' : " + UpperCase(Word("frase_invalid_data")) + " ! [ENTER]");
        return;
    }
    // Only the low byte is kept: 300 is stored as 44, and -1 as 255.
    StoreTrackButton(static_cast<std::uint8_t>(*number & 0xFF));
}

} // namespace quen
