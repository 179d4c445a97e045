/*
 * Shows the option menu of one championship and dispatches its function keys. The constructor
 * fixes the keys and captions but leaves each action empty; SetOption fills them in later. Open
 * stores the name and file that plugged-in actions can read back through GpName and GpFile, so it
 * has to run before such an option is used.
 */
#include "gp/screens/gp_menu_page.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/screens/list_screen.h"
#include "screens/menu_pages.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

} // namespace

GpMenuPage::GpMenuPage(QWidget* parent) : FramePage(parent)
{
    setWindowTitle(QStringLiteral("Quenvarith - gp menu"));
    SetTitleA(Word("word_gp"));
    SetTitleB(Word("word_options") + " " + Word("word_gp"));
    SetMessages("[ESC] " + Word("word_close"));
    options_ = {{key::F2, Word("word_pilots"), {}},
                {key::F3, Word("word_qualifying"), {}},
                {key::F4, Word("word_races"), {}},
                {key::F5, Word("word_view") + " " + Word("word_results"), {}},
                {key::F6, Word("word_print") + " " + Word("word_results"), {}},
                {key::F7, Word("word_save") + " " + Word("word_results"), {}},
                {key::F8, Word("word_corrections") + " " + Word("word_laps"), {}}};
    std::vector<std::string> captions;
    for (const Option& o : options_)
        captions.push_back(o.caption);
    BuildOptionBox(this, 233, 2, captions);
}

void GpMenuPage::Open(const std::string& gpName, const std::filesystem::path& gpFile)
{
    name_ = gpName;
    file_ = gpFile;
    SetTitleA(gpName);
    SetTitleB(Word("word_options") + " " + Word("word_gp"));
    ShowPage();
}

void GpMenuPage::SetOption(std::uint16_t key, std::function<void()> action)
{
    // The keys in the table differ, so the action is moved into one row at most. A key that is not
    // in the table changes nothing and is not reported.
    for (Option& o : options_)
        if (o.key == key)
            o.action = std::move(action);
}

bool GpMenuPage::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        hide();
        return true;
    }
    for (const Option& o : options_) {
        if (o.key != key.key)
            continue;
        // An option without an action still counts as handled, so the key goes no further than
        // this message.
        if (o.action)
            o.action();
        else
            Inform(o.caption + " - not available in this version");
        return true;
    }
    return false;
}

} // namespace quen
