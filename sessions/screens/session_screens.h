// The three session screens with their windows and engines, made once after
// start-up and kept until exit, and the main menu's timing entries:
//
//     SessionScreens sessions(services, overlayWindows);
//     PlugSessionEntries(*screens.mainMenu, sessions, setups);   // F1, F2, F3
//
// Each Run* is what the main menu does once the console answered and the
// password gate let it through: Load (from the setup), Show, Prepare, Run,
// Close.
#pragma once

#include "sessions/practice_engine.h"
#include "sessions/qualifying_engine.h"
#include "sessions/race_engine.h"
#include "sessions/screens/results_windows.h"

#include <functional>
#include <memory>

namespace quen {

class Announcer;
class ConsoleTransport;
class MenuPage;
class OverlayWindows;
class PcClock;
class PracticeScreen;
class QualifyingScreen;
class RaceScreen;
class LapFeed;
class LiveFeed;
class FileProblems;
class LapNotices;
class NameRegister;
class SessionRecordSink;
class SessionResultsSink;
class UsageRecorder;

struct SessionServices {
    Announcer& announcer;
    UsageRecorder& usage;
    SessionResultsSink& results;
    SessionRecordSink& records;
    const PcClock& clock;
    ConsoleTransport& console;            // the lap-counting console
    std::function<void()> linkTick;       // empty: the console link monitor
    LapFeed* laps = nullptr;              // lap log and club database
    LiveFeed* live = nullptr;             // live timing
    FileProblems* fileProblems = nullptr; // told during the session and in a box at its end
    LapNotices* notices = nullptr;        // records and personal bests
    const NameRegister* names = nullptr;  // type-ahead in the names windows
};

class SessionScreens {
public:
    SessionScreens(SessionServices services, OverlayWindows& overlays);
    ~SessionScreens();
    SessionScreens(const SessionScreens&) = delete;
    SessionScreens& operator=(const SessionScreens&) = delete;

    bool RunQualifying(const QualifyingSetup& setup);
    bool RunRace(const RaceSetup& setup);
    bool RunPractice(const PracticeSetup& setup);

    // The steps one at a time, for callers that drive the passes themselves.
    void OpenQualifying(const QualifyingSetup& setup);
    void OpenRace(const RaceSetup& setup);
    void OpenPractice(const PracticeSetup& setup);
    void CloseQualifying();
    void CloseRace();
    void ClosePractice();

    RaceScreen& RacePage();
    QualifyingScreen& QualifyingPage();
    PracticeScreen& PracticePage();
    RaceEngine& Race();
    QualifyingEngine& Qualifying();
    PracticeEngine& Practice();

    // Ends a running session loop through its own stop sequence (its lanes
    // cut, 'X', the usage records; an open box closed first) and closes its
    // screen, then calls then(); with no loop running, calls it now.
    void StopThen(std::function<void()> then);
    bool Running() const { return running_; }

    // The GP results pages the qualifying and race sessions show on F5 and F8.
    void SetResultsWindows(const ResultsWindows& windows);

    // Runs after every pass of any session loop (measurements).
    void SetAfterPass(std::function<void()> afterPass) { afterPass_ = std::move(afterPass); }

private:
    struct Parts;
    template<class Session>
    bool RunLoop(Session& session);

    std::unique_ptr<Parts> parts_;
    FileProblems* fileProblems_;
    std::function<void()> afterPass_;
    bool running_ = false;
    bool stopRequested_ = false;
    std::function<void()> afterStop_;
};

// Where the stand-alone sessions' setups come from (the configuration).
struct SessionSetups {
    std::function<QualifyingSetup()> qualifying;
    std::function<RaceSetup()> race;
    std::function<PracticeSetup()> practice;
};

// F1 qualifying, F2 race, F3 practice on the main menu (which checks the
// console and the password first), each from the setup made as it opens.
void PlugSessionEntries(MenuPage& mainMenu, SessionScreens& sessions, SessionSetups setups);

} // namespace quen
