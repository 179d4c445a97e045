// The main menu (the program's main window) and the system menu. Each entry
// is a function key with its checks (console, password); what it opens is
// plugged in by whoever builds that page, so the menus know no page.
#pragma once

#include "screens/frame_page.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace quen {

// When the entry asks the console, relative to the password.
enum class ConsoleCheck { None, BeforePassword, AfterPassword };

struct MenuEntry {
    std::uint16_t key = 0;
    std::string passwordKey; // empty: no password gate
    ConsoleCheck console = ConsoleCheck::None;
    std::string consoleName;    // the entry's name in the refusal log line
    std::function<void()> open; // empty: the entry does nothing yet
};

// What the menus need from the rest of the program.
struct MenuServices {
    std::function<bool()> consolePing;           // the console answers
    std::function<std::string()> consoleTrouble; // why it did not (port and reason)
    std::function<void()> shutdown;              // the shutdown sequence, then quit
    std::function<void()> showListing;           // the listing just written, on the printer page
};

// The option box of a menu page: the steel-blue head upper(word_options) at
// left 350, then one row 39 pixels further down per caption, a yellow key
// cell "F<n>" (numbered from firstKey) and a silver caption cell.
void BuildOptionBox(QWidget* page, int headTop, int firstKey, const std::vector<std::string>& captions);

// Logs "<name> : communication not active" and tells the operator, with the
// reason on a second line when there is one.
void RefuseInactiveConsole(const std::string& entryName, const std::string& reason = {});

class MenuPage : public FramePage {
public:
    MenuPage(const MenuServices& services, QWidget* parent);
    // Plugs what a function key opens (replacing what it opened before).
    void SetOpener(std::uint16_t key, std::function<void()> open);
    // The access flag of the last protected entry.
    bool AccessGranted() const { return access_; }

protected:
    // Runs the entry of this key; false when the key is no entry.
    bool RunEntry(std::uint16_t key);
    void AddEntry(MenuEntry entry) { entries_.push_back(std::move(entry)); }
    // The steel-blue head and the rows of key labels and captions.
    void BuildOptions(int headTop, const std::vector<std::string>& captions);
    const MenuServices& Services() const { return services_; }

private:
    MenuServices services_;
    std::vector<MenuEntry> entries_;
    bool access_ = false;
};

class MainMenuPage final : public MenuPage {
public:
    explicit MainMenuPage(const MenuServices& services, QWidget* parent = nullptr);

protected:
    bool KeyDown(const KeyPress& key) override;
};

class SystemMenuPage final : public MenuPage {
public:
    explicit SystemMenuPage(const MenuServices& services, QWidget* parent = nullptr);

protected:
    bool KeyDown(const KeyPress& key) override;
};

// The track-button setting: reads the console's byte, lets the operator edit
// it, writes back its low byte. A value that is no integer sends nothing.
void EditTrackButton();

} // namespace quen
