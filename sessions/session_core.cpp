#include "sessions/session_core.h"

#include "sessions/file_problems.h"

#include "console/link_monitor.h"
#include "foundation/configuration.h"
#include "foundation/event_log.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"

#include <algorithm>
#include <cmath>

namespace quen {

namespace {



std::string Seconds(SessionTime lead) { return std::to_string(lead / kTimeUnitsPerSecond); }

bool IsAlt(const KeyPress& key) { return (key.shift & shift::Alt) != 0; }

} // namespace

std::string ClockText(SessionTime t) { return FormatClockTime(static_cast<std::int32_t>(t)); }
std::string LapText(SessionTime t) { return FormatLapTime(static_cast<std::int32_t>(t)); }

std::string ConfirmationText(const std::string& phraseKey) { return "\r" + UpperCase(LanguageText(phraseKey)); }

SessionCore::SessionCore(SessionMode mode, FrameView& frame, SessionPorts ports)
    : mode_(mode), frame_(frame), ports_(std::move(ports)), console_(ports_.clock)
{
}

void SessionCore::LoadCommonSettings(const std::string& modeName)
{
    switches_.Load();
    SessionSettings& s = settings_;
    s = {};
    s.minimalLap = MillisecondsSetting(GetParameter("time_lap_minimal"));
    s.sensorDelay = MillisecondsSetting(GetParameter("time_sensor_delay"));
    s.interval = SecondsSetting(GetParameter("time_session_interval"));
    s.warmup = SecondsSetting(GetParameter("time_session_warmup"));
    s.duration = SecondsSetting(GetParameter("time_session_" + modeName));
    s.alertStopWarmup = SecondsSetting(GetParameter("time_alert_stop_warmup"));
    for (int k = 0; k < 3; ++k)
        s.alertStart[k] = SecondsSetting(GetParameter("time_alert_start_" + modeName + "_" + std::to_string(k + 1)));
    s.alertStop = SecondsSetting(GetParameter("time_alert_stop_" + modeName));
    s.fraction1 = FractionSetting(GetParameter("time_fraction_1_session_interval"));
    s.fraction2 = FractionSetting(GetParameter("time_fraction_2_session_interval"));
    s.pauseMinimum = SecondsSetting(GetParameter("time_pause_track"));
    s.lapsAlertLead = IntSetting(GetParameter("laps_alert_stop_" + modeName));
}

// --- the loop ---

void SessionCore::Enter()
{
    ended_ = false;
    stopping_ = false;
    if (mode_ == SessionMode::Practice) {
        console_.SendPracticeEntry();
    } else {
        frame_.SetWallClockRunning(false);
        console_.SendTimedEntry();
    }
    state_ = 10;
    message_ = liveTitle_ = liveStatus_ = {};
    LogEvent(names_.logName + " enter");
}

void SessionCore::Exit()
{
    // A stint still running here (the loop left by a signal) stays in the
    // journal, so the next start writes its record; none leaves no journal.
    JournalUsage();
    DropBox();
    console_.Send('a');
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
        StopStep();
    } else if (!box_) {
        KeyPress key = ports_.keys.TakeKey();
        if (key.key != 0)
            HandleKey(key);
    }
    if (box_)
        TakeBoxAnswer();
    if (ended_)
        return false;
    if (mode_ != SessionMode::Practice)
        frame_.SetClockColor(ColorOfState());
    RunBlocks();
    JournalUsage();
    PublishLive();
    if (box_ && !box_->applies(state_))
        DropBox();
    if (console_.TakeReturn())
        RestoreConsole();
    if (!ended_) {
        // A console that stopped answering is said on the message line
        // until its replies come back.
        // So is a file the session could not write, for a few seconds.
        const bool silent = console_.Silent();
        const std::string problem = ports_.fileProblems ? ports_.fileProblems->Fresh() : std::string();
        if (silent)
            frame_.SetMessages(UpperCase(LanguageText("word_console") + " " + LanguageText("word_inactive")));
        else if (!problem.empty())
            frame_.SetMessages(problem);
        else
            frame_.SetMessages(message_.For(state_, TextVariant(), [&] { return MessageLine(state_); }));
        frame_.SetMessagesAlert(silent || !problem.empty());
        if (state_ == 0 || state_ == 11)
            frame_.SetTitleB(TitleB(state_));
    }
    return !ended_;
}

ClockColor SessionCore::ColorOfState() const
{
    switch (state_) {
    case 2: case 6: case 13: case 17:
        return ClockColor::Green;
    case 3: case 4: case 5: case 14: case 15: case 16:
        return ClockColor::Yellow;
    default:
        return ClockColor::Red;
    }
}

// --- keys ---

void SessionCore::HandleKey(const KeyPress& key)
{
    if (!EngineKey(key))
        CommonKey(key);
}

// --- stop from outside ---

void SessionCore::RequestStop()
{
    stopping_ = true;
    DropBox();
}

// Each pass of a stop asked from outside: a running or paused session is
// sent into its stop sequence as if abandoned; the states of that sequence
// run on; where nothing runs the loop ends.
void SessionCore::StopStep()
{
    switch (state_) {
    case 2: case 3: case 4: case 5: case 6:
        result_ = false;
        state_ = 7;
        break;
    case 13: case 14: case 15: case 16: case 17:
        result_ = false;
        state_ = 18;
        break;
    case 0: case 10: case 11: case 21:
        EndLoop();
        break;
    default:
        break; // starting or already stopping
    }
}

// --- boxes ---

void SessionCore::Ask(const BoxRequest& request, std::function<bool(int)> applies,
                      std::function<void(const BoxAnswer&)> then, std::function<void()> dropped)
{
    DropBox();
    box_ = WaitingBox{std::move(applies), std::move(then), std::move(dropped)};
    ports_.prompts.OpenBox(request);
}

bool SessionCore::TakeBoxAnswer()
{
    std::optional<BoxAnswer> answer = ports_.prompts.TakeAnswer();
    if (!answer)
        return false;
    WaitingBox box = std::move(*box_);
    box_.reset();
    // Answered after the state moved on (between two passes): too late.
    if (!box.applies(state_)) {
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
    WaitingBox box = std::move(*box_);
    box_.reset();
    ports_.prompts.CloseBox();
    if (box.dropped)
        box.dropped();
}

void SessionCore::AskAbandon(std::function<bool(int)> applies, std::function<int(int)> stopState)
{
    Ask(BoxRequest::Confirm(ConfirmationText("frase_abandon")), std::move(applies), [this, stopState = std::move(stopState)](const BoxAnswer& answer) {
        if (!answer.accepted)
            return;
        result_ = false;
        state_ = stopState(state_);
    });
}

bool SessionCore::CommonKey(const KeyPress& key)
{
    const int s = state_;
    if (IsAlt(key)) {
        switch (key.key) {
        case 'A': ports_.prompts.ToggleOverlay(Overlay::ImageTop, mode_); return true;
        case 'B': ports_.prompts.ToggleOverlay(Overlay::ImageBottom, mode_); return true;
        case 'C': ports_.prompts.ToggleOverlay(Overlay::VideoTop, mode_); return true;
        case 'D': ports_.prompts.ToggleOverlay(Overlay::VideoBottom, mode_); return true;
        default: return false;
        }
    }
    switch (key.key) {
    case key::Escape:
        if (s == 0 || s == 11) {
            result_ = false;
            ports_.announcer.StopSpeech();
            EndLoop();
        } else if (s == 2) {
            AskAbandon([](int state) { return state == 2; }, [](int) { return 7; });
        } else if (s == 13 || s == 16) {
            // Still a question while the session pauses or continues by itself.
            AskAbandon([](int state) { return state >= 13 && state <= 17; }, [](int) { return 18; });
        } else if (s == 5) {
            result_ = false;
            state_ = 7;
        } else if (s == 21) {
            ports_.announcer.StopSpeech();
            EndLoop();
        }
        return true;
    case key::Space:
        if (s == 2 || s == 13) {
            if (clock_.sessionEnd - Now() > settings_.pauseMinimum) {
                clock_.manualPause = true;
                state_ = s == 2 ? 3 : 14;
            }
        } else if (s == 5 || s == 16) {
            state_ = s == 5 ? 6 : 17;
        }
        return true;
    case key::F1:
        ports_.prompts.ShowHelp(mode_);
        return true;
    case key::F2:
        if (s == 0 || s == 11) {
            ports_.announcer.StopSpeech();
            state_ = s == 0 ? 1 : 12;
        }
        return true;
    case key::F11:
        if (s == 0)
            state_ = 10;
        else if (s == 11)
            state_ = 0;
        return true;
    case key::F9:
        if (s == 2 || s == 5 || s == 13 || s == 16) {
            ports_.announcer.StopSpeech();
            result_ = true;
            state_ = (s == 2 || s == 5) ? 7 : 18;
        }
        return true;
    case key::F10:
        if (s == 0 || s == 11)
            CallDrivers();
        return true;
    case 'R':
        if (s == 21 && CanRestart()) {
            Restart();
            state_ = 10;
        }
        return true;
    default:
        return false;
    }
}

// --- announcements ---

void SessionCore::Sound(const std::string& soundSwitch, void (Announcer::*effect)())
{
    if (switches_.Sound(soundSwitch))
        (ports_.announcer.*effect)();
}

void SessionCore::Voice(const std::string& voiceSwitch, const std::string& text, bool wait)
{
    if (switches_.Voice(voiceSwitch))
        ports_.announcer.SpeakNormal(text, wait);
}

// --- blocks ---

void SessionCore::RunBlocks()
{
    if (state_ == 10) Block10();
    if (state_ == 11) Block11();
    if (state_ == 12) Block12();
    if (state_ == 13 || state_ == 15 || state_ == 19) RunningBlock();
    if (state_ == 14) PauseRequestBlock(false);
    if (state_ == 15) PauseWaitBlock(false);
    if (state_ == 16) PausedBlock(false);
    if (state_ == 17) ContinueBlock(false);
    if (state_ == 18) StopRequestBlock(false);
    if (state_ == 19) StopWaitBlock(false);
    if (state_ == 20) Block20();
    if (state_ == 21) Block21();
    if (state_ == 0) Block0();
    if (state_ == 1) Block1();
    if (state_ == 2 || state_ == 4 || state_ == 8) WarmupDisplayBlock();
    if (state_ == 3) PauseRequestBlock(true);
    if (state_ == 4) PauseWaitBlock(true);
    if (state_ == 5) PausedBlock(true);
    if (state_ == 6) ContinueBlock(true);
    if (state_ == 7) StopRequestBlock(true);
    if (state_ == 8) StopWaitBlock(true);
    if (state_ == 9) Block9();
}

void SessionCore::Block10()
{
    ReadTime();
    const SessionTime now = Now();
    clock_.countdownTarget = now + static_cast<SessionTime>(std::trunc(static_cast<double>(settings_.interval) * settings_.fraction1));
    for (int k = 0; k < 3; ++k) {
        clock_.alertTime[k] = clock_.countdownTarget - settings_.alertStart[k];
        // An alert whose moment is already past is never given.
        clock_.alertPending[k] = clock_.alertTime[k] - now > 0;
    }
    clock_.countdownActive = !WaitsForF2();
    clock_.autoPauseEnabled = settings_.autoPausePeriod >= 1;
    clock_.autoRestartEnabled = settings_.autoRestartDelay >= 1;
    clock_.manualPause = false;
    PrepareSession();
    state_ = 11;
}

void SessionCore::StartAlerts()
{
    for (int k = 0; k < 3; ++k) {
        if (!clock_.alertPending[k] || Now() < clock_.alertTime[k])
            continue;
        if (k == 2 && ports_.prompts.ResultsVisible()) {
            ports_.prompts.HideResults();
            ports_.prompts.ProcessMessages();
        }
        Sound(names_.soundAlertStart[k], &Announcer::AlertBeep);
        Voice(names_.voiceAlertStart[k],
              switches_.Text("voice_text_alert_start") + " " + Seconds(settings_.alertStart[k]) + " " +
                  LanguageText("word_seconds"),
              false);
        clock_.alertPending[k] = false;
    }
}

void SessionCore::Block11()
{
    ReadTime();
    if (clock_.countdownActive)
        StartAlerts();
    std::string text = clock_.countdownActive ? ClockText(clock_.countdownTarget - Now()) : ClockText(settings_.duration);
    if (ports_.prompts.ResultsVisible())
        ports_.prompts.SetResultsClock(ResultsClockText(text));
    else
        frame_.SetClockText(text);
    if (clock_.countdownActive && Now() >= clock_.countdownTarget)
        state_ = 12;
}

void SessionCore::Block12()
{
    if (ports_.prompts.ResultsVisible())
        ports_.prompts.HideResults();
    const SessionTime duration = RunDuration();
    frame_.SetClockText(ClockText(duration));
    // The announcement and the start signal hold the loop: the clock must show
    // the session length, not the countdown's last value, while they play.
    ports_.prompts.ProcessMessages();
    Voice(names_.voiceStart, switches_.Text(names_.textStart), true);
    Sound(names_.soundStart, &Announcer::StartSignal);
    ReadTime();
    clock_.sessionStart = Now();
    clock_.sessionEnd = clock_.sessionStart + duration;
    clock_.stopAlertTime = clock_.sessionEnd - settings_.alertStop;
    clock_.stopAlertPending = clock_.lapsAlertPending = true;
    clock_.autoPauseTime = clock_.sessionStart + settings_.autoPausePeriod;
    StartTimers(clock_.sessionStart);
    usageOpen_ = !UsageLanes().empty();
    auto lanes = PowerLanes();
    console_.PowerLanes(lanes);
    state_ = 13;
}

void SessionCore::ShowRemaining()
{
    if (mode_ == SessionMode::Practice)
        return; // the practice clock box keeps the time of day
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
    SessionTime lead = state_ <= 9 ? settings_.alertStopWarmup : settings_.alertStop;
    Voice(voiceSwitch,
          switches_.Text("voice_text_alert_stop") + " " + Seconds(lead) + " " + LanguageText("word_seconds"), false);
    clock_.stopAlertPending = false;
}

void SessionCore::LapsAlert()
{
    const int limit = settings_.lapLimit;
    if (limit <= 0 || !clock_.lapsAlertPending || LeadingLaps() < limit - settings_.lapsAlertLead)
        return;
    Sound(names_.soundAlertStop, &Announcer::AlertBeep);
    Voice(names_.voiceAlertStop,
          switches_.Text("voice_text_alert_stop") + " " + std::to_string(settings_.lapsAlertLead) + " " +
              LanguageText("word_laps"),
          false);
    clock_.lapsAlertPending = false;
}

void SessionCore::RunningBlock()
{
    ConsoleReply reply = ReadPasses();
    FeedLanes(reply);
    AfterLanes();
    ShowRemaining();
    StopAlert(names_.soundAlertStop, names_.voiceAlertStop);
    LapsAlert();
    if (state_ != 13)
        return;
    if (Now() >= clock_.sessionEnd) {
        result_ = true;
        state_ = 18;
    } else if (LapLimitReached()) {
        result_ = true;
        state_ = 18;
    } else if (clock_.autoPauseEnabled && Now() >= clock_.autoPauseTime) {
        clock_.manualPause = false;
        state_ = 14;
    }
}

void SessionCore::PauseRequestBlock(bool warmup)
{
    ReadTime();
    SetSensorDeadline();
    auto lanes = PauseLanes();
    console_.CutLanes(lanes);
    if (warmup)
        clock_.pauseStart = Now();
    if (clock_.manualPause || warmup) {
        Sound("enable_sound_pause", &Announcer::PauseBeep);
        Voice("enable_voice_pause", switches_.Text("voice_text_pause"), false);
    } else {
        Sound(names_.soundAutopause, &Announcer::PauseBeep);
        Voice(names_.voiceAutopause, switches_.Text("voice_text_autopause"), false);
    }
    state_ = warmup ? 4 : 15;
}

void SessionCore::PauseWaitBlock(bool warmup)
{
    ReadTime();
    if (!warmup)
        ShowRemaining();
    if (!SensorDelayPassed())
        return;
    if (!warmup)
        clock_.pauseStart = Now();
    console_.Send('X');
    if (!warmup && clock_.autoRestartEnabled)
        clock_.autoRestartTime = Now() + settings_.autoRestartDelay;
    state_ = warmup ? 5 : 16;
}

void SessionCore::PausedBlock(bool warmup)
{
    ReadTime();
    if (warmup || !clock_.autoRestartEnabled)
        return;
    frame_.SetClockText(ClockText(clock_.autoRestartTime - Now()));
    if (Now() >= clock_.autoRestartTime)
        state_ = 17;
}

void SessionCore::ContinueBlock(bool warmup)
{
    Voice("enable_voice_continue", switches_.Text("voice_text_continue"), true);
    Sound("enable_sound_continue", &Announcer::StartSignal);
    ReadTime();
    clock_.continueTime = Now();
    const SessionTime d = clock_.continueTime - clock_.pauseStart;
    clock_.sessionEnd += d;
    clock_.stopAlertTime += d;
    ShiftTimers(d);
    auto lanes = PowerLanes();
    console_.PowerLanes(lanes);
    if (!warmup && clock_.autoPauseEnabled)
        clock_.autoPauseTime += d + settings_.autoPausePeriod;
    state_ = warmup ? 2 : 13;
}

void SessionCore::StopRequestBlock(bool warmup)
{
    ReadTime();
    SetSensorDeadline();
    auto lanes = StopLanes();
    console_.CutLanes(lanes);
    state_ = warmup ? 8 : 19;
}

void SessionCore::StopWaitBlock(bool warmup)
{
    ReadTime();
    if (!SensorDelayPassed())
        return;
    console_.Send('X');
    state_ = warmup ? 9 : 20;
}

// The sensor delay runs on the console's clock; while the console does not
// answer that clock stands still, so the PC's clock times it instead and a
// stop or pause never waits for a console that is gone.
void SessionCore::SetSensorDeadline()
{
    clock_.sensorDeadline = Now() + settings_.sensorDelay;
    sensorDeadlineTick_ = console_.TickMs() + static_cast<std::uint32_t>(settings_.sensorDelay / kTimeUnitsPerMs);
}

bool SessionCore::SensorDelayPassed() const
{
    if (Now() >= clock_.sensorDeadline)
        return true;
    return !console_.Answering() && static_cast<std::int32_t>(console_.TickMs() - sensorDeadlineTick_) >= 0;
}

// After a silence the console may have been replaced or restarted with its
// relays off and its sensors disarmed (or kept a cut that never reached it):
// the lanes are set again as the state wants them.
void SessionCore::RestoreConsole()
{
    const bool running = state_ == 2 || state_ == 13;
    std::vector<int> on = running ? PowerLanes() : std::vector<int>{};
    std::vector<int> off;
    for (int l = 1; l <= 8; ++l)
        if (std::find(on.begin(), on.end(), l) == on.end())
            off.push_back(l);
    console_.CutLanes(off);
    if (running)
        console_.PowerLanes(on);
    else if (state_ == 5 || state_ == 16 || state_ >= 20)
        console_.Send('X');
    LogEvent(names_.logName + " lanes set again after the console's silence");
}

void SessionCore::WriteUsageRecords()
{
    const std::string date = ports_.clock.ShortDate();
    for (int lane : UsageLanes()) {
        SessionTime used = (Now() - UsageStart(lane)) / kTimeUnitsPerSecond;
        ports_.usage.AppendUsageRecord(date, UsageKind(), static_cast<int>(used), lane);
    }
    usageOpen_ = false;
    JournalUsage(); // at once: the records are written, the journal must not repeat them
}

std::vector<UsageStint> SessionCore::RunningStints() const
{
    std::vector<UsageStint> stints;
    if (usageOpen_)
        for (int lane : UsageLanes())
            stints.push_back({lane, UsageKind(), usageStart_[lane - 1], 0});
    return stints;
}

void SessionCore::JournalUsage()
{
    std::vector<UsageStint> stints = RunningStints();
    const bool changed = stints != journaled_;
    if (!changed && (stints.empty() || Now() - journalTime_ < 10 * kTimeUnitsPerSecond))
        return;
    journaled_ = stints;
    journalTime_ = Now();
    for (UsageStint& s : stints)
        s.seconds = static_cast<int>(std::max<SessionTime>(Now() - s.start, 0) / kTimeUnitsPerSecond);
    ports_.usage.JournalStints(ports_.clock.ShortDate(), stints);
}

void SessionCore::Block20()
{
    if (!endWorkStarted_) {
        endWorkStarted_ = true;
        ReadTime();
        clock_.postSessionEnd =
            Now() + static_cast<SessionTime>(std::trunc(static_cast<double>(settings_.interval) * settings_.fraction2));
        WriteUsageRecords();
        Sound(names_.soundStop, &Announcer::StopSignal);
        Voice(names_.voiceStop, switches_.Text(names_.textStop), false);
        EndWork();
    }
    // The end work may wait for boxes (the zones of a GP race), each
    // answered on a pass of its own unless its answer is already there.
    while (box_ && TakeBoxAnswer()) {
    }
    if (box_)
        return;
    endWorkStarted_ = false;
    state_ = 21;
}

void SessionCore::Block21()
{
    ReadTime();
    frame_.SetClockText(ClockText(clock_.postSessionEnd - Now()));
    if (clock_.postSessionEnd < Now())
        EndLoop();
}

void SessionCore::Block0() { frame_.SetClockText(ClockText(settings_.warmup)); }

void SessionCore::Block1()
{
    Voice("enable_voice_start_warmup", switches_.Text("voice_text_start_warmup"), true);
    Sound("enable_sound_start_warmup", &Announcer::StartSignal);
    ReadTime();
    clock_.sessionStart = Now();
    clock_.sessionEnd = Now() + settings_.warmup;
    clock_.stopAlertTime = clock_.sessionEnd - settings_.alertStopWarmup;
    clock_.stopAlertPending = clock_.lapsAlertPending = true;
    for (int lane : UsageLanes())
        UsageStart(lane) = Now();
    usageOpen_ = !UsageLanes().empty();
    auto lanes = PowerLanes();
    console_.PowerLanes(lanes);
    state_ = 2;
}

void SessionCore::WarmupDisplayBlock()
{
    ReadPasses(); // no laps are counted in the warm-up
    ShowRemaining();
    StopAlert("enable_sound_alert_stop_warmup", "enable_voice_alert_stop_warmup");
    if (state_ == 2 && Now() >= clock_.sessionEnd) {
        result_ = true;
        state_ = 7;
    }
}

void SessionCore::Block9()
{
    Sound("enable_sound_stop_warmup", &Announcer::StopSignal);
    Voice("enable_voice_stop_warmup", switches_.Text("voice_text_stop_warmup"), true);
    WriteUsageRecords();
    state_ = 0;
}

} // namespace quen
