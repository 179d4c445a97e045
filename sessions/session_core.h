// The session loop shared by the race, qualifying and practice engines: the
// session clock, the states (sessions/session_state.h) with their blocks run
// in a fixed order, the common keys, alerts, pause/continue/stop sequences
// with the sensor delay and the lane-usage records. One call of Pass() is
// one pass of the loop; the screen's event loop calls it until it returns
// false.
//
// Driving a session from a screen (the engines are RaceEngine,
// QualifyingEngine and PracticeEngine):
//   engine.Load(setup);        // before the screen is shown (sessions/session_setup.h)
//   screen.show();
//   engine.Prepare();
//   bool saved = RunSessionLoop(engine);   // sessions/screens/session_loop.h
// At its end a session hands its record to the record sink of its ports
// (sessions/session_record.h). Keys reach the engine only through the
// KeyMailbox of its ports. A box (a question such as the abandon
// confirmation) does not hold the loop: the passes go on counting laps while
// it is open, the keys wait for its answer, and the answer acts on the pass
// that finds it.
#pragma once

#include "sessions/announcement_switches.h"
#include "sessions/lane_lap_timer.h"
#include "sessions/lane_list.h"
#include "sessions/loop_console.h"
#include "sessions/session_facts.h"
#include "sessions/session_ports.h"
#include "sessions/session_record.h"
#include "sessions/session_settings.h"
#include "sessions/session_setup.h"
#include "sessions/session_state.h"
#include "sessions/session_view.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quen {

// A frame text kept with the state and variant it was built for.
struct StateText {
    std::optional<SessionState> state;
    int variant = 0;
    std::string text;

    template<typename Build>
    const std::string& For(SessionState s, int v, Build build)
    {
        if (s != state || v != variant) {
            text = build();
            state = s;
            variant = v;
        }
        return text;
    }
};

// The session clock: every field a session time unless noted.
struct SessionClock {
    SessionTime countdownTarget = 0;
    std::array<SessionTime, 3> alertTime{};
    std::array<bool, 3> alertPending{};
    SessionTime sessionStart = 0, sessionEnd = 0;
    SessionTime stopAlertTime = 0;
    bool stopAlertPending = false, lapsAlertPending = false;
    SessionTime sensorDeadline = 0;
    SessionTime pauseStart = 0, continueTime = 0;
    SessionTime autoPauseTime = 0, autoRestartTime = 0;
    bool autoPauseEnabled = false, autoRestartEnabled = false;
    bool manualPause = false;
    bool countdownActive = true;
    SessionTime postSessionEnd = 0;
};

class SessionCore {
public:
    SessionCore(SessionMode mode, FrameView& frame, SessionPorts ports);
    virtual ~SessionCore() = default;
    SessionCore(const SessionCore&) = delete;
    SessionCore& operator=(const SessionCore&) = delete;

    // The loop: Enter, then Pass until it returns false, then Exit
    // (RunSessionLoop does all three with the toolkit's messages and a 1 ms
    // sleep after every pass).
    void Enter();
    bool Pass();
    void Exit();
    // A stop asked from outside the loop (the program is being stopped): an
    // open box closes, then the session runs its own stop sequence (lanes
    // cut, 'X' after the sensor delay, usage records) and the loop ends.
    void RequestStop();

    SessionState State() const { return state_; }
    bool Result() const { return result_; }
    bool Ended() const { return ended_; }
    SessionTime Now() const { return console_.Now(); }
    const SessionClock& Clock() const { return clock_; }
    const SessionSettings& Settings() const { return settings_; }

    // One step of a pass: a block, run when the state at its turn is one of
    // its states. A block that changes the state lets every later step of the
    // same pass see the new state, so 10 -> 11 or 12 -> 13 run in one pass.
    struct PassStep {
        const char* name;
        StateSet states;
        void (SessionCore::*block)(SessionState);
    };
    // The race's and the qualifying's order of the blocks; the practice
    // runs it without the steps of the states it does not use.
    static std::span<const PassStep> StandardOrder();
    // The order without the steps of `states`.
    static std::vector<PassStep> OrderWithout(std::span<const PassStep> order, StateSet states);
    std::span<const PassStep> Order() const { return order_; }

protected:
    // --- what each engine adds ---
    // Engine keys, tried before the common ones; true when the key was used.
    virtual bool EngineKey(const KeyPress&) { return false; }
    // The lanes, usage, length and start of the session (sessions/session_facts.h).
    virtual SessionFacts Facts() const = 0;
    // Preparation (10) additions.
    virtual void PrepareSession() {}
    // Starting (12): lap timers reset from the session start; usage starts set.
    virtual void StartTimers(SessionTime start) = 0;
    // Continuing (17): every lap reference shifted by the pause length d.
    virtual void ShiftTimers(SessionTime d) = 0;
    // A lap-counting pass (13, 15, 19): the sensor passes of the 'Y' reply,
    // then the engine's classification, redraw and announcements.
    virtual void FeedLanes(const ConsoleReply& reply) = 0;
    virtual void AfterLanes() {}
    // Lap limit (race, qualifying).
    virtual int LeadingLaps() const { return 0; }
    virtual bool LapLimitReached() const { return false; }
    // Ended (20): the engine's end work after the common part.
    virtual void EndWork() {}
    // F10 in WarmupReady and WaitingForStart; R in AfterSession when the
    // facts allow it.
    virtual void CallDrivers() {}
    virtual void Restart() {}
    // Texts of the frame per state. A running pass builds them again only
    // when the state or the engine's TextVariant() (what else they show) changed.
    virtual std::string MessageLine(SessionState state) const = 0;
    virtual std::string TitleB(SessionState state) const = 0;
    virtual int TextVariant() const { return 0; }
    // Where the countdown shows while a results window is open.
    virtual std::string ResultsClockText(const std::string& clockText) const { return clockText; }
    // The lanes of the live state, in the order of the screen. LiveLanesInto
    // may fill the vector of the last pass in place, allocating nothing.
    virtual std::vector<LiveLane> LiveLanes() const { return {}; }
    virtual void LiveLanesInto(std::vector<LiveLane>& lanes) const { lanes = LiveLanes(); }

    // What the live state says the session is of (at Load; the club's name
    // is read here), and the panels the screen shows beside the lanes, each
    // given where the screen gets it.
    void SetLiveSubject(std::string gp = {}, std::string race = {}, int session = 0, int sessions = 0);
    void SetLivePanels(std::vector<StandingPanelRow> standings, std::vector<NextPanelRow> nexts);
    void SetLiveStandings(std::vector<StandingPanelRow> standings);

    // Key handling; the practice replaces it.
    virtual void HandleKey(const KeyPress& key);
    bool CommonKey(const KeyPress& key);

    // The blocks of a pass, each given the state it runs for (a warm-up
    // state or its session twin). The practice replaces the four virtual
    // ones and runs its own order (SetOrder).
    virtual void PreparationBlock(SessionState);
    void CountdownBlock(SessionState);
    virtual void StartBlock(SessionState);
    virtual void LapCountingBlock(SessionState);
    void PauseRequestBlock(SessionState state);
    void PauseDelayBlock(SessionState state);
    void PausedBlock(SessionState state);
    void ContinueBlock(SessionState state);
    void StopRequestBlock(SessionState state);
    void StopDelayBlock(SessionState state);
    virtual void EndBlock(SessionState);
    void AfterSessionBlock(SessionState);
    void WarmupReadyBlock(SessionState);
    void WarmupStartBlock(SessionState);
    void WarmupDisplayBlock(SessionState);
    void WarmupEndBlock(SessionState);
    // The order must outlive the engine.
    void SetOrder(std::span<const PassStep> order) { order_ = order; }

    // Every change of state goes through here, so whatever must follow one
    // has a single place.
    void EnterState(SessionState next) { state_ = next; }

    // --- helpers for the engines ---
    void ReadTime() { console_.ReadClock(command::kReadTime); }
    // The time of a start, read after the passes the console still holds
    // from before it have been read and dropped.
    void ReadStartTime();
    ConsoleReply ReadPasses() { return console_.ReadClock(command::kReadPasses); }
    void ShowRemaining();
    void Sound(const std::string& soundSwitch, void (Announcer::*effect)());
    void Voice(const std::string& voiceSwitch, const std::string& text, bool wait);
    void EndLoop() { ended_ = true; }
    // Opens a box. Its answer is given to `then` on a later pass (or on this
    // one when it is already there), as long as the state is one of
    // `applies`; when the state leaves those the box closes unanswered and
    // `dropped` runs instead.
    void Ask(const BoxRequest& request, StateSet applies, std::function<void(const BoxAnswer&)> then,
             std::function<void()> dropped = {});
    // The abandon confirmation; on yes the result flag is cleared and the
    // state becomes stopState.
    void AskAbandon(StateSet applies, SessionState stopState);
    void WriteUsageRecords();
    // The stints whose records are still to be written, into `stints`
    // (emptied first, its storage kept from pass to pass); the practice has
    // its own per lane.
    virtual void RunningStints(std::vector<UsageStint>& stints) const;
    // The settings, switches, track and texts every session is loaded from.
    void LoadSetup(const SessionSetup& setup);
    std::string Word(std::string_view key) const { return texts_.Word(key); }
    SessionTime& UsageStart(int lane) { return usageStart_[lane - 1]; }
    SessionTime UsageStartOf(int lane) const { return usageStart_[lane - 1]; }

    // The session feed (lap log, live timing); each does nothing without one.
    void FeedSessionStart(const LapSession& session);
    void FeedPass(int lane, const std::string& driver, const LaneLapTimer& timer, const PassResult& pass);
    void FeedSessionEnd();

    // Whether a pass seen now falls in the sensor delay of a pause or stop.
    PassPhase Phase() const { return InSensorDelay(state_) ? PassPhase::SensorDelay : PassPhase::Running; }

    SessionMode mode_;
    FrameView& frame_;
    SessionPorts ports_;
    LoopConsole console_;
    AnnouncementSwitches switches_;
    SessionSettings settings_;
    SessionLanes track_;
    SessionTexts texts_;
    std::string owner_; // title line A of a stand-alone session
    ModeNames names_;
    SessionClock clock_;
    bool result_ = false;
    bool ended_ = false;
    bool isGp_ = false;

private:
    void RunBlocks();
    void StartAlerts();
    void StopAlert(const std::string& soundSwitch, const std::string& voiceSwitch);
    void LapsAlert();
    ClockColor ColorOfState() const;
    void StopStep();
    void SetSensorDeadline();
    bool SensorDelayPassed() const;
    void RestoreConsole();
    // Hands the live state to the feed when it changed since the last pass.
    void PublishLive();
    SessionTime LiveClock() const;
    // The journal of the running stints: at every change and every 10 s.
    void JournalUsage();
    bool TakeBoxAnswer(); // true when an answer was there
    void DropBox();

    SessionState state_ = SessionState::Preparation;
    std::span<const PassStep> order_ = StandardOrder();
    struct WaitingBox {
        StateSet applies;
        std::function<void(const BoxAnswer&)> then;
        std::function<void()> dropped;
    };
    std::optional<WaitingBox> box_;
    bool endWorkStarted_ = false;
    bool stopping_ = false;
    std::uint32_t sensorDeadlineTick_ = 0; // the sensor delay on the PC's clock (ms)
    std::array<SessionTime, 8> usageStart_{};
    StateText message_, liveTitle_, liveStatus_;
    LiveSnapshot liveNext_;                 // built in place every pass
    bool usageOpen_ = false;                // a warm-up or session whose records are due
    std::vector<UsageStint> journaled_;     // as last journaled, seconds left out
    std::vector<UsageStint> runningStints_; // this pass's, compared with journaled_
    SessionTime journalTime_ = 0;
    std::array<bool, 8> penaltyInLap_{};
    LiveSnapshot live_;
    bool liveSent_ = false;
    LiveSubject liveSubject_;
    std::shared_ptr<const std::vector<StandingPanelRow>> liveStandings_;
    std::shared_ptr<const std::vector<NextPanelRow>> liveNexts_;
};

// Session times as the screens show them.
std::string ClockText(SessionTime t); // hh:mm:ss
std::string LapText(SessionTime t);   // ss.dddd / mm:ss.d

// "\r" + the upper-cased phrase, as the confirmation box shows it.
std::string ConfirmationText(const SessionTexts& texts, std::string_view phraseKey);

} // namespace quen
