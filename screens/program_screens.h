// Every page and small window of the program, made once after start-up,
// hidden, and kept until exit. The menus' entries are wired here.
#pragma once

#include "screens/menu_pages.h"

namespace quen {

class Announcer;
class VoiceCatalog;
class TestsPage;
class VoicesPage;
class LanesPage;
class ParametersPage;

struct ProgramScreens {
    MainMenuPage* mainMenu = nullptr;
    SystemMenuPage* systemMenu = nullptr;
    TestsPage* tests = nullptr;
    VoicesPage* voices = nullptr;
    LanesPage* lanes = nullptr;
    ParametersPage* parameters = nullptr;
};

// Makes them all (hidden). Later pages plug into the menus with SetOpener.
ProgramScreens& CreateProgramScreens(const MenuServices& services, Announcer& announcer, VoiceCatalog& voices);
ProgramScreens& Screens();

} // namespace quen
