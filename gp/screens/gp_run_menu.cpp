/*
 * Holds the checks before a run and the key handling shared by the run menus. ReadyToRun goes from
 * check to check and stops at the first that fails, leaving the preparation, which may write, to
 * the end. SetOptions keeps one table that both draws the box and serves KeyDown.
 */
#include "gp/screens/gp_run_menu.h"

#include "foundation/config_lookups.h"
#include "gp/screens/gp_option_box.h"
#include "gp/screens/list_screen.h"
#include "screens/menu_pages.h"
#include "screens/message_box.h"

namespace quen {

bool ReadyToRun(const RunChecks& checks)
{
    // A ping function that was not supplied counts as a console that does not answer.
    if (!checks.consolePing || !checks.consolePing()) {
        RefuseInactiveConsole(checks.logName);
        return false;
    }
    IniStore gp;
    if (!OpenGpTold(checks.gpFile, gp))
        return false;
    if (!checks.orderValid(gp)) {
        ShowMessageBox(InvalidOrderMessage());
        return false;
    }
    std::string error;
    if (!checks.prepare(&error)) {
        ReportFileFailure(error);
        return false;
    }
    return true;
}

GpRunMenu::GpRunMenu(const char* whatKey, QWidget* parent) : FramePage(parent)
{
    SetTitleA(GetParameter("text_owner"));
    SetTitleB(LanguageText("word_options") + " " + LanguageText(whatKey));
    SetMessages("[ESC] " + LanguageText("word_close"));
}

void GpRunMenu::SetOptions(int headTop, std::vector<RunMenuOption> options)
{
    // Stored first, since the parameter is empty after the move; the box is built from options_.
    options_ = std::move(options);
    std::vector<KeyedOption> shown;
    for (const RunMenuOption& o : options_)
        shown.push_back({o.keyName, o.caption});
    BuildKeyedOptionBox(this, headTop, shown);
}

bool GpRunMenu::KeyDown(const KeyPress& key)
{
    if (key.key == key::Escape) {
        hide();
        return true;
    }
    for (const RunMenuOption& o : options_) {
        if (o.key == key.key) {
            // The action is called without a test, so every option passed to SetOptions needs one.
            o.action();
            return true;
        }
    }
    return false;
}

} // namespace quen
