/*
 * Builds the program's pages and shared dialogs once and ties menu keys to them.
 * CreateProgramScreens fills the static struct that Screens() returns; before it has run, the
 * pointers there are null.
 */
#include "screens/program_screens.h"

#include "screens/lanes_page.h"
#include "screens/message_box.h"
#include "screens/parameter_edit_window.h"
#include "screens/parameters_page.h"
#include "screens/password_windows.h"
#include "screens/tests_page.h"
#include "screens/voices_page.h"

namespace quen {

ProgramScreens& Screens()
{
    static ProgramScreens screens;
    return screens;
}

ProgramScreens& CreateProgramScreens(const MenuServices& services, Announcer& announcer, VoiceCatalog& voices)
{
    ProgramScreens& s = Screens();
    // mainMenu marks the work as done: a later call ignores its arguments.
    if (s.mainMenu)
        return s;
    s.mainMenu = new MainMenuPage(services);
    TheParameterEdit();
    s.tests = new TestsPage(announcer);
    ThePasswordChange();
    ThePasswordPrompt();
    TheInputString();
    TheMessageBox();
    s.systemMenu = new SystemMenuPage(services);
    s.voices = new VoicesPage(voices);
    s.lanes = new LanesPage;
    s.parameters = new ParametersPage(services.showListing);

    // The openers keep a reference to s, which is static and so outlives this call.
    s.mainMenu->SetOpener(key::F5, [&s] { s.systemMenu->ShowPage(); });
    s.systemMenu->SetOpener(key::F1, [&s] {
        s.lanes->Fill();
        s.lanes->ShowPage();
    });
    s.systemMenu->SetOpener(key::F2, [&s] {
        s.parameters->Fill();
        s.parameters->ShowPage();
    });
    s.systemMenu->SetOpener(key::F3, [&s] {
        s.tests->ShowPage();
        // Returns when the test loop ends; only then is the page hidden.
        s.tests->RunTestLoop();
        s.tests->hide();
    });
    s.systemMenu->SetOpener(key::F7, [&s] {
        s.voices->Fill();
        s.voices->ShowPage();
    });
    return s;
}

} // namespace quen
