/*
 * Owns the three session screens and runs one session at a time from setup to close. Each Session
 * bundles a page with its overlays, windows, prompts and engine. A Run method loads the engine,
 * shows the page, prepares the engine and then stays in RunLoop until the session ends. StopThen
 * reaches a running loop through the shared flags running_ and stopRequested_, and its callback is
 * run once the session has closed.
 */
#include "sessions/screens/session_screens.h"

#include "sessions/file_problems.h"

#include "screens/menu_pages.h"
#include "screens/message_box.h"
#include "sessions/screens/practice_screen.h"
#include "sessions/screens/qualifying_screen.h"
#include "sessions/screens/race_screen.h"
#include "sessions/screens/screen_prompts.h"
#include "sessions/screens/session_loop.h"
#include "sessions/screens/session_overlays.h"
#include "sessions/screens/session_windows.h"

namespace quen {
namespace {

// Overlay modes as the overlay windows number them.
constexpr int kQualifyingMode = 0, kRaceMode = 1, kPracticeMode = 2;

// The ports are filled by position, so this order must match the fields of SessionPorts.
SessionPorts PortsFor(MailboxPage& page, SessionPrompts& prompts, const SessionServices& s)
{
    return SessionPorts{page.Mailbox(), s.announcer, prompts, s.usage, s.results,      s.records, s.clock,
                        s.console,      s.linkTick,  s.laps,  s.live,  s.fileProblems, s.notices};
}

// One session screen with everything around it.
template<class Screen, class Engine>
struct Session {
    // Members are built in the order they are declared: the overlays need the screen, the prompts
    // need the overlays, and the engine needs both the screen's view and the prompts. Moving a
    // declaration would hand out something not yet built.
    Session(OverlayWindows& windows, int mode, HelpWindow* help, NamesWindow* names, ZonesWindow* zone,
            const SessionServices& services)
        : screen(new Screen), overlays(windows, mode, screen), helpWindow(help), namesWindow(names), zoneWindow(zone),
          prompts(help, names, zone, overlays), engine(screen->View(), PortsFor(*screen, prompts, services))
    {
        screen->SetOnHide([this] { overlays.HideAll(); });
    }
    ~Session()
    {
        // Cleared first, so that hiding the page here no longer calls the overlays.
        screen->SetOnHide({});
        screen->hide(); // the frame forgets only pages that were hidden
        delete helpWindow;
        delete namesWindow;
        delete zoneWindow;
        delete screen;
    }

    void Show()
    {
        // Captions are read again at each opening, so a language changed since the last session
        // shows up.
        screen->RefreshCaptions();
        screen->ShowPage();
    }
    void Prepare()
    {
        engine.Prepare();
        overlays.FocusBackIfCovered();
    }
    void Close()
    {
        // Help is not modal and may still be open when the session ends.
        if (helpWindow)
            helpWindow->hide();
        // Hiding the page also takes the overlays away, through the hook set in the constructor.
        screen->hide();
        screen->HoldClock(false);
    }

    Screen* screen;
    SessionOverlays overlays;
    HelpWindow* helpWindow;
    NamesWindow* namesWindow;
    ZonesWindow* zoneWindow;
    ScreenPrompts prompts;
    Engine engine;
};

} // namespace

// Gives each session its windows, which Session then owns and deletes. A null marks a window the
// screen lacks: a request for it is answered at once as cancelled.
struct SessionScreens::Parts {
    Parts(OverlayWindows& windows, const SessionServices& s)
        : qualifying(windows, kQualifyingMode, MakeQualifyingHelp(), NamesWindow::ForQualifying(s.names), nullptr, s),
          race(windows, kRaceMode, MakeRaceHelp(), NamesWindow::ForRace(s.names), new ZonesWindow, s),
          practice(windows, kPracticeMode, MakePracticeHelp(), nullptr, nullptr, s)
    {}
    Session<QualifyingScreen, QualifyingEngine> qualifying;
    Session<RaceScreen, RaceEngine> race;
    Session<PracticeScreen, PracticeEngine> practice;
};

SessionScreens::SessionScreens(SessionServices services, OverlayWindows& overlays)
    : parts_(std::make_unique<Parts>(overlays, services)), fileProblems_(services.fileProblems)
{}

SessionScreens::~SessionScreens() = default;

void SessionScreens::OpenQualifying(const QualifyingSetup& setup)
{
    auto& s = parts_->qualifying;
    // The order matters in all three Open methods: the engine has its setup before the page
    // appears, and is prepared with the page already showing.
    s.engine.Load(setup);
    s.Show();
    s.Prepare();
}

void SessionScreens::OpenRace(const RaceSetup& setup)
{
    auto& s = parts_->race;
    s.engine.Load(setup);
    s.Show();
    s.Prepare();
}

void SessionScreens::OpenPractice(const PracticeSetup& setup)
{
    auto& s = parts_->practice;
    s.engine.Load(setup);
    s.Show();
    s.Prepare();
}

void SessionScreens::SetResultsWindows(const ResultsWindows& windows)
{
    // Practice is left out, so its prompts keep an empty ResultsWindows and would log such a
    // request.
    parts_->qualifying.prompts.SetResultsWindows(windows);
    parts_->race.prompts.SetResultsWindows(windows);
}

void SessionScreens::CloseQualifying() { parts_->qualifying.Close(); }
void SessionScreens::CloseRace() { parts_->race.Close(); }
void SessionScreens::ClosePractice() { parts_->practice.Close(); }

// Runs a prepared session to its end and closes its page. running_ stays set while the problems
// box is up, so a StopThen arriving then is still held back until this method has finished with
// the session.
template<class Session>
bool SessionScreens::RunLoop(Session& session)
{
    running_ = true;
    // Cleared for each run, or an earlier stop would end the new session straight away.
    stopRequested_ = false;
    const bool result = RunSessionLoop(session.engine, afterPass_, [this] { return stopRequested_; });
    session.Close();
    // What the session could not write, said once more now that it is over.
    if (fileProblems_ && !stopRequested_)
        if (const auto problems = fileProblems_->TakeAll(); !problems.empty())
            ShowMessageBox(FileProblemsBoxText(problems));
    running_ = false;
    if (stopRequested_ && afterStop_) {
        // Moved out and cleared before the call, with running_ already false: the callback may
        // itself use StopThen or start another session without meeting old state.
        auto then = std::move(afterStop_);
        afterStop_ = {};
        then();
    }
    return result;
}

// With no session running, the callback is called at once. Otherwise it waits for the loop, which
// sees the flag between two passes and goes through the session's own stop sequence; a second call
// replaces the waiting callback.
void SessionScreens::StopThen(std::function<void()> then)
{
    if (!running_) {
        if (then)
            then();
        return;
    }
    stopRequested_ = true;
    afterStop_ = std::move(then);
}

bool SessionScreens::RunQualifying(const QualifyingSetup& setup)
{
    OpenQualifying(setup);
    return RunLoop(parts_->qualifying);
}

bool SessionScreens::RunRace(const RaceSetup& setup)
{
    OpenRace(setup);
    return RunLoop(parts_->race);
}

bool SessionScreens::RunPractice(const PracticeSetup& setup)
{
    OpenPractice(setup);
    return RunLoop(parts_->practice);
}

RaceScreen& SessionScreens::RacePage() { return *parts_->race.screen; }
QualifyingScreen& SessionScreens::QualifyingPage() { return *parts_->qualifying.screen; }
PracticeScreen& SessionScreens::PracticePage() { return *parts_->practice.screen; }
RaceEngine& SessionScreens::Race() { return parts_->race.engine; }
QualifyingEngine& SessionScreens::Qualifying() { return parts_->qualifying.engine; }
PracticeEngine& SessionScreens::Practice() { return parts_->practice.engine; }

// The setups are made when the key is pressed, not here, so each session starts from the values of
// that moment. The openers hold a reference to sessions, which must outlive their use by the menu.
void PlugSessionEntries(MenuPage& mainMenu, SessionScreens& sessions, SessionSetups setups)
{
    mainMenu.SetOpener(key::F1, [&sessions, make = setups.qualifying] { sessions.RunQualifying(make()); });
    mainMenu.SetOpener(key::F2, [&sessions, make = setups.race] { sessions.RunRace(make()); });
    mainMenu.SetOpener(key::F3, [&sessions, make = setups.practice] { sessions.RunPractice(make()); });
}

} // namespace quen
