/*
 * Runs a session as a state machine, from the countdown or warm-up through pauses to the stop and
 * the time after it. LoadSetup has to come before Enter; then Pass is called until it returns
 * false, and Exit closes up. Each pass takes one key, stop step or box answer, runs the blocks
 * that belong to the current state, and then brings the usage journal, live timing and message
 * line up to date. Keys and blocks steer by EnterState; the blocks share the times in clock_, the
 * one waiting box in box_ and result_, which tells a finished session from an abandoned one.
 * Mode-specific work is reached through calls such as Facts, PrepareSession, FeedLanes and
 * EndWork.
 */
#include "sessions/session_core.h"

#include "sessions/file_problems.h"

#include "console/link_monitor.h"
#include "foundation/event_log.h"
#include "foundation/formats.h"
#include "foundation/text_codec.h"

#include <algorithm>
#include <cmath>

namespace quen {

namespace {

// Integer division: a part of a second is dropped from the spoken number.
std::string Seconds(SessionTime lead) { return std::to_string(lead / kTimeUnitsPerSecond); }

bool IsAlt(const KeyPress& key) { return (key.shift & shift::Alt) != 0; }

} // namespace

std::string ClockText(SessionTime t) { return FormatClockTime(static_cast<std::int32_t>(t)); }
std::string LapText(SessionTime t) { return FormatLapTime(static_cast<std::int32_t>(t)); }

std::string ConfirmationText(const SessionTexts& texts, std::string_view phraseKey)
{
    return "\r" + UpperCase(texts.Word(phraseKey));
}

// console_ is built from the member ports_, since the parameter has been moved from; ports_ must
// therefore stay declared before console_.
SessionCore::SessionCore(SessionMode mode, FrameView& frame, SessionPorts ports)
    : mode_(mode), frame_(frame), ports_(std::move(ports)), console_(ports_.console, ports_.clock)
{}

void SessionCore::LoadSetup(const SessionSetup& setup)
{
    // The settings are copied first, because the next lines may overwrite the minimal lap: with it
    // switched off the bounce time takes its place, not zero.
    settings_ = setup.settings;
    if (!setup.minimalLapOn)
        settings_.minimalLap = kBounceTime;
    switches_ = setup.switches;
    track_ = setup.lanes;
    texts_ = setup.texts;
    owner_ = setup.owner;
}

// --- the loop ---

void SessionCore::Enter()
{
    // Flags left from an earlier run would make the first Pass return false or start a stop at
    // once.
    ended_ = false;
    stopping_ = false;
    if (mode_ == SessionMode::Practice) {
        console_.SendPracticeEntry();
    } else {
        // A timed session writes its own times into the clock box, so the wall clock is halted
        // here and set going again in Exit.
        frame_.SetWallClockRunning(false);
        console_.SendTimedEntry();
    }
    EnterState(SessionState::Preparation);
    // Texts kept from an earlier run are dropped, so the first pass makes them anew.
    message_ = liveTitle_ = liveStatus_ = {};
    LogEvent(names_.logName + " enter");
}

void SessionCore::Exit()
{
    // A stint still running here (the loop left by a signal) stays in the
    // journal, so the next start writes its record; none leaves no journal.
    JournalUsage();
    // Closes an open box and runs its dropped handler while the session is still there to receive
    // it.
    DropBox();
    console_.Send(command::kSessionEnd);
    if (mode_ != SessionMode::Practice)
        frame_.SetWallClockRunning(true);
    LogEvent(names_.logName + " exit");
}

bool SessionCore::Pass()
{
    if (ended_)
        return false;
    if (ports_.linkTick)
        ports_.linkTick();
    else
        LinkMonitorTick();
    // While a box is open its keys go to the box; a key already in the
    // mailbox waits for the box's answer.
    if (stopping_) {
        // While a stop is under way no keys are taken, so nothing typed can steer the session
        // elsewhere.
        StopStep();
    } else if (!box_) {
        KeyPress key = ports_.keys.TakeKey();
        if (key.key != 0)
            HandleKey(key);
    }
    // Tested afresh, not as an else branch, because the key just handled may have opened a box.
    if (box_)
        TakeBoxAnswer();
    // A key, a stop step or an answer may have ended the loop; the blocks must not run after that.
    if (ended_)
        return false;
    if (mode_ != SessionMode::Practice)
        frame_.SetClockColor(ColorOfState());
    RunBlocks();
    JournalUsage();
    PublishLive();
    if (ports_.notices)
        ports_.notices->AfterPass();
    // A block may have moved the state on under an open box. The abandon question of a running
    // warm-up, for example, is dropped here once the warm-up's time has run out.
    if (box_ && !box_->applies.Has(state_))
        DropBox();
    if (console_.TakeReturn())
        RestoreConsole();
    if (!ended_) {
        // A console that stopped answering is said on the message line
        // until its replies come back.
        // So is a file the session could not write, for a few seconds.
        const bool silent = console_.Silent();
        // Asked for on each pass, even while the console is silent and its message wins. The order
        // below is the priority: silence, file problem, notice, then the ordinary line of the
        // state.
        const std::string problem = ports_.fileProblems ? ports_.fileProblems->Fresh() : std::string();
        const std::string* notice = ports_.notices ? &ports_.notices->Shown() : nullptr;
        if (silent)
            frame_.SetMessages(UpperCase(Word("word_console") + " " + Word("word_inactive")));
        else if (!problem.empty())
            frame_.SetMessages(problem);
        else if (notice && !notice->empty())
            frame_.SetMessages(*notice);
        else
            frame_.SetMessages(message_.For(state_, TextVariant(), [&] { return MessageLine(state_); }));
        // Only silence and file problems are shown as alerts; a notice about a lap is not.
        frame_.SetMessagesAlert(silent || !problem.empty());
        if (state_ == SessionState::WarmupReady || state_ == SessionState::WaitingForStart)
            frame_.SetTitleB(TitleB(state_));
    }
    // Read again because a block of this pass may have ended the loop, as AfterSessionBlock does.
    return !ended_;
}

// Red is the default, so it covers the preparation, the countdown, the start and the whole stop
// sequence; a pause is yellow from its request on.
ClockColor SessionCore::ColorOfState() const
{
    using enum SessionState;
    switch (state_) {
    case WarmupRunning:
    case WarmupContinuing:
    case Running:
    case Continuing: return ClockColor::Green;
    case WarmupPauseRequested:
    case WarmupPauseDelay:
    case WarmupPaused:
    case PauseRequested:
    case PauseDelay:
    case Paused: return ClockColor::Yellow;
    default: return ClockColor::Red;
    }
}

// --- keys ---

void SessionCore::HandleKey(const KeyPress& key)
{
    // The engine sees the key first and can take over a common one; only what it leaves reaches
    // CommonKey.
    if (!EngineKey(key))
        CommonKey(key);
}

// --- stop from outside ---

void SessionCore::RequestStop()
{
    // Only marks the stop; StopStep does the work on the next passes. An open box is dropped now,
    // since its question no longer matters.
    stopping_ = true;
    DropBox();
}

// Each pass of a stop asked from outside: a running or paused session is
// sent into its stop sequence as if abandoned; the states of that sequence
// run on; where nothing runs the loop ends.
void SessionCore::StopStep()
{
    using enum SessionState;
    switch (state_) {
    case WarmupRunning:
    case WarmupPauseRequested:
    case WarmupPauseDelay:
    case WarmupPaused:
    case WarmupContinuing:
        result_ = false;
        // The warm-up then runs through its delay and end block to WarmupReady, where the next
        // stop step ends the loop.
        EnterState(WarmupStopRequested);
        break;
    case Running:
    case PauseRequested:
    case PauseDelay:
    case Paused:
    case Continuing:
        result_ = false;
        // From here the blocks lead through StopDelay and Ended to AfterSession, so the lanes are
        // cut and the usage records written before the loop ends.
        EnterState(StopRequested);
        break;
    case WarmupReady:
    case Preparation:
    case WaitingForStart:
    case AfterSession: EndLoop(); break;
    default: break; // starting or already stopping
    }
}

// --- boxes ---

void SessionCore::Ask(const BoxRequest& request, StateSet applies, std::function<void(const BoxAnswer&)> then,
                      std::function<void()> dropped)
{
    // There is one box at a time: the former is closed and its dropped handler run before the new
    // one is stored.
    DropBox();
    box_ = WaitingBox{applies, std::move(then), std::move(dropped)};
    ports_.prompts.OpenBox(request);
}

// Returns true when an answer was taken, even one too late to count. The callers check box_ first,
// as it is dereferenced below.
bool SessionCore::TakeBoxAnswer()
{
    std::optional<BoxAnswer> answer = ports_.prompts.TakeAnswer();
    if (!answer)
        return false;
    // Moved out and cleared before any handler runs, because a handler may call Ask; the new box
    // would otherwise be mixed up with this one.
    WaitingBox box = std::move(*box_);
    box_.reset();
    // Answered after the state moved on (between two passes): too late.
    if (!box.applies.Has(state_)) {
        if (box.dropped)
            box.dropped();
        return true;
    }
    box.then(*answer);
    return true;
}

void SessionCore::DropBox()
{
    if (!box_)
        return;
    // Cleared before the dropped handler runs, for the same reason as in TakeBoxAnswer.
    WaitingBox box = std::move(*box_);
    box_.reset();
    ports_.prompts.CloseBox();
    if (box.dropped)
        box.dropped();
}

// The session runs on behind the question, and a refusal changes nothing. If the state leaves the
// given set first, Pass drops the box and the stop is not forced.
void SessionCore::AskAbandon(StateSet applies, SessionState stopState)
{
    Ask(BoxRequest::Confirm(ConfirmationText(texts_, "frase_abandon")), applies,
        [this, stopState](const BoxAnswer& answer) {
            if (!answer.accepted)
                return;
            result_ = false;
            EnterState(stopState);
        });
}

// True means the key is used up. The keys known here are mostly used up even in states where they
// do nothing; false is left for unknown keys.
bool SessionCore::CommonKey(const KeyPress& key)
{
    using enum SessionState;
    // EnterState changes state_, so the choices below go by the state in which the key was
    // pressed.
    const SessionState s = state_;
    if (IsAlt(key)) {
        switch (key.key) {
        case 'A': ports_.prompts.ToggleOverlay(Overlay::ImageTop, mode_); return true;
        case 'B': ports_.prompts.ToggleOverlay(Overlay::ImageBottom, mode_); return true;
        case 'C': ports_.prompts.ToggleOverlay(Overlay::VideoTop, mode_); return true;
        case 'D': ports_.prompts.ToggleOverlay(Overlay::VideoBottom, mode_); return true;
        // Returning here keeps an Alt combination away from the plain keys below: Alt+R does not
        // restart.
        default: return false;
        }
    }
    switch (key.key) {
    case key::Escape:
        if (s == WarmupReady || s == WaitingForStart) {
            result_ = false;
            ports_.announcer.StopSpeech();
            EndLoop();
        } else if (s == WarmupRunning) {
            AskAbandon({WarmupRunning}, WarmupStopRequested);
        } else if (s == Running || s == Paused) {
            // Still a question while the session pauses or continues by itself.
            AskAbandon(StateSet::Range(Running, Continuing), StopRequested);
        } else if (s == WarmupPaused) {
            // A paused warm-up is given up without a question, unlike a paused session.
            result_ = false;
            EnterState(WarmupStopRequested);
        } else if (s == AfterSession) {
            ports_.announcer.StopSpeech();
            EndLoop();
        }
        return true;
    case key::Space:
        if (s == WarmupRunning || s == Running) {
            // No pause when the time left is down to the minimum or less: with 300 left and a
            // minimum of 300 the key does nothing.
            if (clock_.sessionEnd - Now() > settings_.pauseMinimum) {
                // Makes PauseRequestBlock give the manual announcement and not the automatic one.
                clock_.manualPause = true;
                EnterState(s == WarmupRunning ? WarmupPauseRequested : PauseRequested);
            }
        } else if (s == WarmupPaused || s == Paused) {
            EnterState(s == WarmupPaused ? WarmupContinuing : Continuing);
        }
        return true;
    case key::F1: ports_.prompts.ShowHelp(mode_); return true;
    case key::F2:
        if (s == WarmupReady || s == WaitingForStart) {
            ports_.announcer.StopSpeech();
            EnterState(s == WarmupReady ? WarmupStarting : Starting);
        }
        return true;
    case key::F11:
        // Switches between warm-up and countdown. Going to the countdown leads through
        // Preparation, so its target and alerts are worked out afresh from that moment.
        if (s == WarmupReady)
            EnterState(Preparation);
        else if (s == WaitingForStart)
            EnterState(WarmupReady);
        return true;
    case key::F9:
        if (s == WarmupRunning || s == WarmupPaused || s == Running || s == Paused) {
            ports_.announcer.StopSpeech();
            // F9 ends the session early but as finished, where Escape sets the result to false.
            result_ = true;
            EnterState(IsWarmup(s) ? WarmupStopRequested : StopRequested);
        }
        return true;
    case key::F10:
        if (s == WarmupReady || s == WaitingForStart)
            CallDrivers();
        return true;
    case 'R':
        if (s == AfterSession && Facts().canRestart) {
            Restart();
            EnterState(Preparation);
        }
        return true;
    default: return false;
    }
}

// --- announcements ---

void SessionCore::Sound(const std::string& soundSwitch, void (Announcer::*effect)())
{
    // The effect comes as a member pointer, so the switch is tested in this one place for all
    // sounds.
    if (switches_.Sound(soundSwitch))
        (ports_.announcer.*effect)();
}

void SessionCore::Voice(const std::string& voiceSwitch, const std::string& text, bool wait)
{
    if (switches_.Voice(voiceSwitch))
        ports_.announcer.SpeakNormal(text, wait);
}

// --- blocks ---

std::span<const SessionCore::PassStep> SessionCore::StandardOrder()
{
    using enum SessionState;
    // The order of the rows matters: a state entered in one row can run its own block further down
    // in the same pass. Preparation reaches the countdown that way, and a pause asked for while
    // counting laps cuts the lanes at once. Lap counting also covers both delays, so cars rolling
    // on after the cut still count. Warm-up rows reuse the session's blocks.
    static constexpr PassStep kOrder[] = {
        {"preparation", {Preparation}, &SessionCore::PreparationBlock},
        {"countdown", {WaitingForStart}, &SessionCore::CountdownBlock},
        {"start", {Starting}, &SessionCore::StartBlock},
        {"lap counting", {Running, PauseDelay, StopDelay}, &SessionCore::LapCountingBlock},
        {"pause request", {PauseRequested}, &SessionCore::PauseRequestBlock},
        {"pause delay", {PauseDelay}, &SessionCore::PauseDelayBlock},
        {"paused", {Paused}, &SessionCore::PausedBlock},
        {"continue", {Continuing}, &SessionCore::ContinueBlock},
        {"stop request", {StopRequested}, &SessionCore::StopRequestBlock},
        {"stop delay", {StopDelay}, &SessionCore::StopDelayBlock},
        {"end", {Ended}, &SessionCore::EndBlock},
        {"after the session", {AfterSession}, &SessionCore::AfterSessionBlock},
        {"warm-up ready", {WarmupReady}, &SessionCore::WarmupReadyBlock},
        {"warm-up start", {WarmupStarting}, &SessionCore::WarmupStartBlock},
        {"warm-up display", {WarmupRunning, WarmupPauseDelay, WarmupStopDelay}, &SessionCore::WarmupDisplayBlock},
        {"warm-up pause request", {WarmupPauseRequested}, &SessionCore::PauseRequestBlock},
        {"warm-up pause delay", {WarmupPauseDelay}, &SessionCore::PauseDelayBlock},
        {"warm-up paused", {WarmupPaused}, &SessionCore::PausedBlock},
        {"warm-up continue", {WarmupContinuing}, &SessionCore::ContinueBlock},
        {"warm-up stop request", {WarmupStopRequested}, &SessionCore::StopRequestBlock},
        {"warm-up stop delay", {WarmupStopDelay}, &SessionCore::StopDelayBlock},
        {"warm-up end", {WarmupEnded}, &SessionCore::WarmupEndBlock},
    };
    return kOrder;
}

// Takes the states out of copied rows and leaves out rows left with none. Without PauseDelay, lap
// counting keeps Running and StopDelay, while the pause delay row is gone.
std::vector<SessionCore::PassStep> SessionCore::OrderWithout(std::span<const PassStep> order, StateSet states)
{
    std::vector<PassStep> kept;
    for (PassStep step : order) {
        step.states = step.states.Without(states);
        if (!step.states.Empty())
            kept.push_back(step);
    }
    return kept;
}

void SessionCore::RunBlocks()
{
    // state_ is read again for each row, but handed over by value, so a block still knows which
    // state it runs for after calling EnterState.
    for (const PassStep& step : order_)
        if (step.states.Has(state_))
            (this->*step.block)(state_);
}

void SessionCore::PreparationBlock(SessionState)
{
    ReadTime();
    const SessionTime now = Now();
    // The countdown lasts the given share of the interval, cut to whole units: an interval of 601
    // and a fraction of 0.5 give 300.
    clock_.countdownTarget = now + static_cast<SessionTime>(
                                       std::trunc(static_cast<double>(settings_.interval) * settings_.fraction1));
    // With the target 300 units away, a lead of 400 falls 100 units in the past and starts as not
    // pending; so does a lead of exactly 300.
    for (int k = 0; k < 3; ++k) {
        clock_.alertTime[k] = clock_.countdownTarget - settings_.alertStart[k];
        // An alert whose moment is already past is never given.
        clock_.alertPending[k] = clock_.alertTime[k] - now > 0;
    }
    // When the session waits for F2 there is no countdown: no alerts, no start by itself, and the
    // full duration on the clock.
    clock_.countdownActive = !Facts().waitsForF2;
    // A period or delay below 1 switches the automatic pause or restart off.
    clock_.autoPauseEnabled = settings_.autoPausePeriod >= 1;
    clock_.autoRestartEnabled = settings_.autoRestartDelay >= 1;
    clock_.manualPause = false;
    PrepareSession();
    EnterState(SessionState::WaitingForStart);
}

void SessionCore::StartAlerts()
{
    for (int k = 0; k < 3; ++k) {
        if (!clock_.alertPending[k] || Now() < clock_.alertTime[k])
            continue;
        // The third alert clears the results page away; the messages are processed at once so it
        // is gone before the sound and the speech.
        if (k == 2 && ports_.prompts.ResultsVisible()) {
            ports_.prompts.HideResults();
            ports_.prompts.ProcessMessages();
        }
        Sound(names_.soundAlertStart[k], &Announcer::AlertBeep);
        Voice(names_.voiceAlertStart[k],
              switches_.Text("voice_text_alert_start") + " " + Seconds(settings_.alertStart[k]) + " " +
                  Word("word_seconds"),
              false);
        clock_.alertPending[k] = false;
    }
}

void SessionCore::CountdownBlock(SessionState)
{
    ReadTime();
    if (clock_.countdownActive)
        StartAlerts();
    std::string text = clock_.countdownActive ? ClockText(clock_.countdownTarget - Now())
                                              : ClockText(settings_.duration);
    // The results page covers the session, so the time goes to its clock while it is up.
    if (ports_.prompts.ResultsVisible())
        ports_.prompts.SetResultsClock(ResultsClockText(text));
    else
        frame_.SetClockText(text);
    if (clock_.countdownActive && Now() >= clock_.countdownTarget)
        EnterState(SessionState::Starting);
}

void SessionCore::StartBlock(SessionState)
{
    // Needed besides the third alert, which may be off the list or, without a countdown, never
    // given.
    if (ports_.prompts.ResultsVisible())
        ports_.prompts.HideResults();
    const SessionFacts facts = Facts();
    const SessionTime duration = facts.runDuration;
    frame_.SetClockText(ClockText(duration));
    // The announcement and the start signal hold the loop: the clock must show
    // the session length, not the countdown's last value, while they play.
    ports_.prompts.ProcessMessages();
    Voice(names_.voiceStart, switches_.Text(names_.textStart), true);
    Sound(names_.soundStart, &Announcer::StartSignal);
    // Read after the announcement and the signal, so the time they take is not lost from the
    // session.
    ReadStartTime();
    clock_.sessionStart = Now();
    // A start at 5000 with a duration of 3000 ends at 8000; an alert lead of 500 then falls at
    // 7500.
    clock_.sessionEnd = clock_.sessionStart + duration;
    clock_.stopAlertTime = clock_.sessionEnd - settings_.alertStop;
    clock_.stopAlertPending = clock_.lapsAlertPending = true;
    clock_.autoPauseTime = clock_.sessionStart + settings_.autoPausePeriod;
    StartTimers(clock_.sessionStart);
    const SessionFacts started = Facts(); // the timers' start may change them (the practice's)
    // From here JournalUsage sees the lanes as running; it comes after StartTimers, because the
    // stints need their start times.
    usageOpen_ = !started.usageLanes.empty();
    console_.PowerLanes(started.powerLanes);
    EnterState(SessionState::Running);
}

// Cars on lanes left live before the start (by a program killed during a
// session, or a console that keeps its passes through 'X' and 'S') leave
// crossings latched; read with the first 'Y' of the session they would be
// taken at the start's time and close a lap at once.
void SessionCore::ReadStartTime()
{
    // The reply is dropped on purpose: this read only empties the latch, and the next one gives
    // the start time.
    console_.ReadClock(command::kReadPasses);
    ReadTime();
}

void SessionCore::ShowRemaining()
{
    if (mode_ == SessionMode::Practice)
        return; // the practice clock box keeps the time of day
    // More than a second left is shown as a clock time, the last second in its own format. Below
    // zero, as in the stop delay, the text stays as it was.
    SessionTime r = clock_.sessionEnd - Now();
    if (r > kTimeUnitsPerSecond)
        frame_.SetClockText(ClockText(r));
    else if (r >= 0)
        frame_.SetClockText(FormatLastSecond(static_cast<std::int32_t>(r)));
}

void SessionCore::StopAlert(const std::string& soundSwitch, const std::string& voiceSwitch)
{
    if (!clock_.stopAlertPending || Now() < clock_.stopAlertTime)
        return;
    Sound(soundSwitch, &Announcer::AlertBeep);
    // stopAlertTime was set with the same choice of lead, so the spoken number fits the moment.
    SessionTime lead = IsWarmup(state_) ? settings_.alertStopWarmup : settings_.alertStop;
    Voice(voiceSwitch, switches_.Text("voice_text_alert_stop") + " " + Seconds(lead) + " " + Word("word_seconds"),
          false);
    clock_.stopAlertPending = false;
}

void SessionCore::LapsAlert()
{
    const int limit = settings_.lapLimit;
    // With a limit of 50 and a lead of 5 the alert comes when the leader has 45 laps. A limit of 0
    // or less means there is none.
    if (limit <= 0 || !clock_.lapsAlertPending || LeadingLaps() < limit - settings_.lapsAlertLead)
        return;
    Sound(names_.soundAlertStop, &Announcer::AlertBeep);
    Voice(names_.voiceAlertStop,
          switches_.Text("voice_text_alert_stop") + " " + std::to_string(settings_.lapsAlertLead) + " " +
              Word("word_laps"),
          false);
    clock_.lapsAlertPending = false;
}

void SessionCore::LapCountingBlock(SessionState)
{
    ConsoleReply reply = ReadPasses();
    FeedLanes(reply);
    AfterLanes();
    ShowRemaining();
    StopAlert(names_.soundAlertStop, names_.voiceAlertStop);
    LapsAlert();
    // During the pause and stop delays laps still count, but the session must not be ended or
    // paused a second time.
    if (state_ != SessionState::Running)
        return;
    // The end of time and the lap limit are tested before the automatic pause, so a session due
    // for both ends.
    if (Now() >= clock_.sessionEnd) {
        result_ = true;
        EnterState(SessionState::StopRequested);
    } else if (LapLimitReached()) {
        result_ = true;
        EnterState(SessionState::StopRequested);
    } else if (clock_.autoPauseEnabled && Now() >= clock_.autoPauseTime) {
        clock_.manualPause = false;
        EnterState(SessionState::PauseRequested);
    }
}

// The pause, continue and stop blocks serve the warm-up and the session,
// told apart by the state they run for.
void SessionCore::PauseRequestBlock(SessionState state)
{
    const bool warmup = IsWarmup(state);
    ReadTime();
    SetSensorDeadline();
    console_.CutLanes(Facts().pauseLanes);
    // A warm-up's pause counts from the cut. A session's pause starts only after the sensor delay,
    // in PauseDelayBlock, as its laps and clock run on until then.
    if (warmup)
        clock_.pauseStart = Now();
    if (clock_.manualPause || warmup) {
        Sound("enable_sound_pause", &Announcer::PauseBeep);
        Voice("enable_voice_pause", switches_.Text("voice_text_pause"), false);
    } else {
        Sound(names_.soundAutopause, &Announcer::PauseBeep);
        Voice(names_.voiceAutopause, switches_.Text("voice_text_autopause"), false);
    }
    EnterState(warmup ? SessionState::WarmupPauseDelay : SessionState::PauseDelay);
}

void SessionCore::PauseDelayBlock(SessionState state)
{
    const bool warmup = IsWarmup(state);
    ReadTime();
    if (!warmup)
        ShowRemaining();
    if (!SensorDelayPassed())
        return;
    if (!warmup)
        clock_.pauseStart = Now();
    // Disarmed only after the delay, so a car still rolling when the lanes were cut can trigger
    // its sensor.
    console_.Send(command::kDisarmSensors);
    if (!warmup && clock_.autoRestartEnabled)
        clock_.autoRestartTime = Now() + settings_.autoRestartDelay;
    EnterState(warmup ? SessionState::WarmupPaused : SessionState::Paused);
}

void SessionCore::PausedBlock(SessionState state)
{
    ReadTime();
    // A warm-up, or a session without automatic restart, stays here until a key or a stop moves it
    // on.
    if (IsWarmup(state) || !clock_.autoRestartEnabled)
        return;
    frame_.SetClockText(ClockText(clock_.autoRestartTime - Now()));
    if (Now() >= clock_.autoRestartTime)
        EnterState(SessionState::Continuing);
}

void SessionCore::ContinueBlock(SessionState state)
{
    const bool warmup = IsWarmup(state);
    Voice("enable_voice_continue", switches_.Text("voice_text_continue"), true);
    Sound("enable_sound_continue", &Announcer::StartSignal);
    // Read after the announcement and the signal, which makes their time part of the pause.
    ReadTime();
    clock_.continueTime = Now();
    // All moments still ahead move by the length of the pause: held from 1000 to 1600, d is 600
    // and an end at 5000 becomes 5600.
    const SessionTime d = clock_.continueTime - clock_.pauseStart;
    clock_.sessionEnd += d;
    clock_.stopAlertTime += d;
    ShiftTimers(d);
    console_.PowerLanes(Facts().powerLanes);
    if (!warmup && clock_.autoPauseEnabled)
        clock_.autoPauseTime += d + settings_.autoPausePeriod;
    EnterState(warmup ? SessionState::WarmupRunning : SessionState::Running);
}

void SessionCore::StopRequestBlock(SessionState state)
{
    ReadTime();
    // The deadline is taken from the time just read, before the lanes are cut.
    SetSensorDeadline();
    console_.CutLanes(Facts().stopLanes);
    EnterState(IsWarmup(state) ? SessionState::WarmupStopDelay : SessionState::StopDelay);
}

void SessionCore::StopDelayBlock(SessionState state)
{
    ReadTime();
    if (!SensorDelayPassed())
        return;
    console_.Send(command::kDisarmSensors);
    EnterState(IsWarmup(state) ? SessionState::WarmupEnded : SessionState::Ended);
}

// The sensor delay runs on the console's clock; while the console does not
// answer that clock stands still, so the PC's clock times it instead and a
// stop or pause never waits for a console that is gone.
void SessionCore::SetSensorDeadline()
{
    clock_.sensorDeadline = Now() + settings_.sensorDelay;
    // The same delay in milliseconds on the PC's tick count, kept ready in case the console falls
    // silent during the delay.
    sensorDeadlineTick_ = console_.TickMs() + static_cast<std::uint32_t>(settings_.sensorDelay / kTimeUnitsPerMs);
}

bool SessionCore::SensorDelayPassed() const
{
    if (Now() >= clock_.sensorDeadline)
        return true;
    // The signed difference stays right when the 32-bit tick count wraps: for a deadline of 5,
    // tick 0xFFFFFFFB gives -10 and waits, tick 7 gives 2 and has passed.
    return !console_.Answering() && static_cast<std::int32_t>(console_.TickMs() - sensorDeadlineTick_) >= 0;
}

// After a silence the console may have been replaced or restarted with its
// relays off and its sensors disarmed (or kept a cut that never reached it):
// the lanes are set again as the state wants them.
void SessionCore::RestoreConsole()
{
    using enum SessionState;
    const bool running = state_ == WarmupRunning || state_ == Running;
    // Outside the two running states no lane is to be live, so the list is empty and all eight are
    // cut. Running with lanes 1 and 3 cuts the other six and powers those two.
    const LaneList on = running ? Facts().powerLanes : LaneList{};
    LaneList off;
    for (int l = 1; l <= 8; ++l)
        if (!on.contains(l))
            off.push_back(l);
    console_.CutLanes(off);
    if (running)
        console_.PowerLanes(on);
    else if (state_ == WarmupPaused || state_ == Paused || state_ >= Ended)
        console_.Send(command::kDisarmSensors);
    LogEvent(names_.logName + " lanes set again after the console's silence");
}

void SessionCore::WriteUsageRecords()
{
    const std::string date = ports_.clock.ShortDate();
    const SessionFacts facts = Facts();
    for (int lane : facts.usageLanes) {
        // Whole seconds, with the rest dropped.
        SessionTime used = (Now() - UsageStart(lane)) / kTimeUnitsPerSecond;
        ports_.usage.AppendUsageRecord(date, facts.usageKind, static_cast<int>(used), lane);
    }
    // Must be cleared before JournalUsage, which then finds no stints, sees the change and writes
    // the empty list.
    usageOpen_ = false;
    JournalUsage(); // at once: the records are written, the journal must not repeat them
}

void SessionCore::RunningStints(std::vector<UsageStint>& stints) const
{
    stints.clear();
    if (!usageOpen_)
        return;
    const SessionFacts facts = Facts();
    // The seconds stay 0 here, so two lists are equal as long as the lanes, kind and start times
    // are.
    for (int lane : facts.usageLanes)
        stints.push_back({lane, facts.usageKind, usageStart_[lane - 1], 0});
}

void SessionCore::JournalUsage()
{
    std::vector<UsageStint>& stints = runningStints_;
    RunningStints(stints);
    const bool changed = stints != journaled_;
    // A change is written at once, also the change to none; otherwise only running stints are
    // written, every ten seconds. A killed program so loses about ten seconds of use.
    if (!changed && (stints.empty() || Now() - journalTime_ < 10 * kTimeUnitsPerSecond))
        return;
    // Copied before the seconds are filled in. With them the comparison would see a change as time
    // passes and write far too often.
    journaled_ = stints;
    journalTime_ = Now();
    // A start later than the present time counts as 0 seconds, not as a negative use.
    for (UsageStint& s : stints)
        s.seconds = static_cast<int>(std::max<SessionTime>(Now() - s.start, 0) / kTimeUnitsPerSecond);
    ports_.usage.JournalStints(ports_.clock.ShortDate(), stints);
}

void SessionCore::EndBlock(SessionState)
{
    // Ended can last many passes while boxes wait for answers; the flag lets the records, the
    // signal and the end work happen once.
    if (!endWorkStarted_) {
        endWorkStarted_ = true;
        ReadTime();
        clock_.postSessionEnd = Now() + static_cast<SessionTime>(
                                            std::trunc(static_cast<double>(settings_.interval) * settings_.fraction2));
        WriteUsageRecords();
        Sound(names_.soundStop, &Announcer::StopSignal);
        Voice(names_.voiceStop, switches_.Text(names_.textStop), false);
        EndWork();
    }
    // The end work may wait for boxes (the zones of a GP race), each
    // answered on a pass of its own unless its answer is already there.
    while (box_ && TakeBoxAnswer()) {
    }
    // A box is still unanswered: the state stays Ended and a later pass goes on from here.
    if (box_)
        return;
    // Cleared for the next session, as R can start another one without leaving the loop.
    endWorkStarted_ = false;
    EnterState(SessionState::AfterSession);
}

void SessionCore::AfterSessionBlock(SessionState)
{
    ReadTime();
    frame_.SetClockText(ClockText(clock_.postSessionEnd - Now()));
    // When the time after the session is up the loop ends by itself; Escape ends it sooner.
    if (clock_.postSessionEnd < Now())
        EndLoop();
}

// Nothing runs yet, so the full length of the warm-up is shown.
void SessionCore::WarmupReadyBlock(SessionState) { frame_.SetClockText(ClockText(settings_.warmup)); }

void SessionCore::WarmupStartBlock(SessionState)
{
    Voice("enable_voice_start_warmup", switches_.Text("voice_text_start_warmup"), true);
    Sound("enable_sound_start_warmup", &Announcer::StartSignal);
    // As in StartBlock, the time is read after the announcement, so the warm-up keeps its full
    // length.
    ReadTime();
    clock_.sessionStart = Now();
    clock_.sessionEnd = Now() + settings_.warmup;
    clock_.stopAlertTime = clock_.sessionEnd - settings_.alertStopWarmup;
    clock_.stopAlertPending = clock_.lapsAlertPending = true;
    const SessionFacts facts = Facts();
    // The warm-up sets the usage starts itself, as it does not call StartTimers.
    for (int lane : facts.usageLanes)
        UsageStart(lane) = Now();
    usageOpen_ = !facts.usageLanes.empty();
    console_.PowerLanes(facts.powerLanes);
    EnterState(SessionState::WarmupRunning);
}

void SessionCore::WarmupDisplayBlock(SessionState)
{
    ReadPasses(); // no laps are counted in the warm-up
    ShowRemaining();
    StopAlert("enable_sound_alert_stop_warmup", "enable_voice_alert_stop_warmup");
    // The display also runs in the two delays, where the end must not be asked for again.
    if (state_ == SessionState::WarmupRunning && Now() >= clock_.sessionEnd) {
        result_ = true;
        EnterState(SessionState::WarmupStopRequested);
    }
}

void SessionCore::WarmupEndBlock(SessionState)
{
    Sound("enable_sound_stop_warmup", &Announcer::StopSignal);
    Voice("enable_voice_stop_warmup", switches_.Text("voice_text_stop_warmup"), true);
    WriteUsageRecords();
    // Back to the ready state: F2 starts another warm-up and F11 goes on to the countdown.
    EnterState(SessionState::WarmupReady);
}

} // namespace quen
