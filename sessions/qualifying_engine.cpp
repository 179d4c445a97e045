/*
 * Runs one driver on one lane against the clock, either as a run of a GP or on its own, and
 * reports his best lap. SessionCore drives the session through the overridden methods; the code
 * here supplies the lane, the texts and the reactions. Load must come first, since it fills the
 * setup fields, timer and screen that the rest reads. From StartTimers on, FeedLanes turns sensor
 * hits into timer passes, and sounds, standings, speech and redraws follow from the pass result.
 * EndWork then builds the record from the timer and from the flags that the bye key leaves behind.
 */
#include "sessions/qualifying_engine.h"

#include "announce/time_to_speech.h"
#include "foundation/event_log.h"
#include "foundation/text_codec.h"

#include <algorithm>

namespace quen {

// The base takes over the moved ports, so methods use ports_. view_ is a reference to the same
// view under its qualifying type, so the view must outlive the engine.
QualifyingEngine::QualifyingEngine(QualifyingView& view, SessionPorts ports)
    : SessionCore(SessionMode::Qualifying, view, std::move(ports)), view_(view)
{
    names_ = QualifyingModeNames();
}

void QualifyingEngine::Load(const QualifyingSetup& setup)
{
    setup_ = setup;
    // Comes before the reads of track_ and settings_ below, which serve the lane colour and the
    // minimal lap.
    LoadSetup(setup.common);
    byeTime_ = setup.byeTime;
    lane_ = setup.lane;
    isGp_ = !setup.gpFile.empty();
    byeRequested_ = false;
    if (isGp_) {
        number_ = setup.number;
        name_ = setup.driver;
        loadedBest_ = setup.loadedBest;
        byeRun_ = setup.byeRun;
        byeRunDuration_ = setup.byeRunDuration;
    } else {
        // Outside a GP there is no driver, so the lane colour in capitals stands in for the name;
        // CallDrivers relies on this to tell whether a real name was typed.
        number_ = "0";
        name_ = UpperCase(track_.ColorName(lane_));
        loadedBest_ = 0;
        byeRun_ = false;
        byeRunDuration_ = 0;
    }
    // A lane outside 1 to 8 is only logged and loading goes on; usage and live data check
    // OnTrack() again later.
    if (!OnTrack())
        LogEvent("qualifying lane " + std::to_string(lane_) + " does not exist");
    // A new timer drops the laps of an earlier load, so the minimal lap and the best lap have to
    // be set on it again.
    timer_ = LaneLapTimer(TimerKind::Qualifying);
    timer_.SetMinimalLap(settings_.minimalLap);
    timer_.SetBestLap(loadedBest_);
    ResetDisplay();
    if (isGp_)
        CallDrivers();
}

void QualifyingEngine::Prepare() { Redraw(); }

// --- display ---

void QualifyingEngine::ResetDisplay()
{
    // Emptied for both kinds of run, because only the GP branch fills the panels again; otherwise
    // rows of an earlier load would stay.
    view_.ShowStandings({});
    view_.ShowNexts({});
    view_.ShowLapColumn({});
    view_.ShowRun({lane_, UpperCase(name_), LapText(0), "0", LapText(0), false});
    if (isGp_) {
        view_.SetTitleA(setup_.gpName);
        view_.SetTitleB(Word("word_qualifying") + " - " + Word("word_session") + " - " + std::to_string(setup_.run) +
                        "/" + std::to_string(setup_.runCount));
        std::vector<NextPanelRow> nexts = NextRows();
        view_.ShowNexts(nexts);
        // Results are computed once here, before the standings are read. Redraw only reads them,
        // relying on FeedLanes to report a new best.
        ports_.results.ComputeQualifyingResults(setup_.gpFile);
        std::vector<StandingPanelRow> standings = ports_.results.QualifyingStandings(number_);
        view_.ShowStandings(standings);
        SetLiveSubject(setup_.gpName, "", setup_.run, setup_.runCount);
        // The vectors are moved away here, so this has to follow the calls that show them.
        SetLivePanels(std::move(standings), std::move(nexts));
    } else {
        view_.SetTitleA(owner_);
        view_.SetTitleB(Word("word_qualifying"));
        SetLiveSubject();
        SetLivePanels({}, {});
    }
}

std::vector<LapColumnRow> QualifyingEngine::LapColumn() const
{
    const auto& texts = timer_.LapTexts();
    std::vector<LapColumnRow> rows;
    // Keeps the last eight laps. With 11 texts first is 3, so the rows are numbered 4 to 11; the
    // size test keeps the unsigned subtraction from wrapping when there are fewer than eight.
    std::size_t first = texts.size() > 8 ? texts.size() - 8 : 0;
    for (std::size_t i = first; i < texts.size(); ++i)
        rows.push_back({std::to_string(i + 1), texts[i]});
    return rows;
}

std::vector<NextPanelRow> QualifyingEngine::NextRows() const
{
    std::vector<NextPanelRow> rows;
    for (const QualifyingNextRun& next : setup_.nexts)
        rows.push_back({std::to_string(next.run), next.driver, UpperCase(track_.ColorName(next.lane)), next.lane});
    return rows;
}

void QualifyingEngine::Redraw()
{
    view_.ShowRun({lane_, UpperCase(name_), LapText(timer_.LastLap()), std::to_string(timer_.Laps()),
                   LapText(timer_.BestLap()), timer_.PassFlag()});
    if (isGp_) {
        std::vector<StandingPanelRow> standings = ports_.results.QualifyingStandings(number_);
        view_.ShowStandings(standings);
        SetLiveStandings(std::move(standings));
    }
    view_.ShowLapColumn(LapColumn());
}

std::string QualifyingEngine::ResultsClockText(const std::string&) const
{
    // The text passed in is ignored; the clock shows the time left to the countdown target.
    return ClockText(clock_.countdownTarget - Now());
}

// --- session ---

SessionFacts QualifyingEngine::Facts() const
{
    SessionFacts facts;
    // A qualifying lane switched off on the lanes page is never powered.
    if (track_.Active(lane_))
        facts.powerLanes.push_back(lane_);
    // Unlike power, pause and stop list the lane even when it is switched off.
    facts.pauseLanes.push_back(lane_);
    facts.stopLanes.push_back(lane_);
    // A lane number outside the track (a mistyped setting or GP file) has
    // no usage to record.
    if (OnTrack())
        facts.usageLanes.push_back(lane_);
    facts.usageKind = usage::kQualifying;
    facts.runDuration = byeRun_ ? byeRunDuration_ : settings_.duration; // a bye run is shorter
    // Only the first run of a GP waits for the key.
    facts.waitsForF2 = isGp_ && setup_.run == 1;
    facts.canRestart = !isGp_;
    return facts;
}

void QualifyingEngine::PrepareSession() { view_.ShowLapColumn({}); }

void QualifyingEngine::StartTimers(SessionTime start)
{
    timer_.Reset(start, 0);
    if (OnTrack())
        UsageStart(lane_) = start;
    FeedSessionStart(Identity());
}

void QualifyingEngine::FeedLanes(const ConsoleReply& reply)
{
    if (!track_.Active(lane_) || !LoopConsole::LaneSensorHit(reply, lane_))
        return;
    // The pass is taken before anything else, as the feed, the sounds and the redraw all use its
    // result or the updated timer.
    PassResult r = timer_.Pass(Now(), Phase());
    FeedPass(lane_, name_, timer_, r);
    if (r.penalty) {
        Sound(names_.soundLapMinimal, &Announcer::AlertBeep);
        if (switches_.Flag(names_.voiceLapMinimal))
            ports_.announcer.SpeakNormal(
                switches_.Text("voice_text_lap_minimal") + ". " + track_.ColorName(lane_) + ".", false);
    }
    if (r.lapCounted)
        Sound(names_.soundSensorPass, &Announcer::LapBeep);
    // Has to precede Redraw, which reads the standings again and would otherwise show the old
    // best.
    if (r.bestChanged && isGp_)
        ports_.results.UpdateQualifyingBest(number_, name_, timer_.BestLap());
    // Once a lap has counted, the screen is left alone while the last lap is no longer than
    // kBounceTime; before the first lap each pass redraws.
    if (!(timer_.Laps() > 0 && timer_.LastLap() <= kBounceTime))
        Redraw();
    if (r.bestChanged && switches_.Voice("enable_voice_best_qualifying"))
        ports_.announcer.SpeakFast(
            switches_.Text("voice_text_best_time") + " " + TimeToSpeech(LapText(timer_.BestLap()), false), false);
}

// --- keys ---

bool QualifyingEngine::EngineKey(const KeyPress& key)
{
    // Returns true for a key that belongs to this engine even when the state forbids its action,
    // and false for the rest.
    const bool alt = (key.shift & shift::Alt) != 0;
    if (alt && key.key == 'N') {
        if (State() == SessionState::WaitingForStart) {
            BoxRequest request = BoxRequest::Names({});
            if (track_.Active(lane_))
                request.names.push_back({lane_, name_});
            Ask(request, {SessionState::WaitingForStart}, [this](const BoxAnswer& answer) {
                if (!answer.accepted)
                    return;
                // The lane is tested again when the answer arrives. An accepted answer without
                // names keeps the present name.
                if (track_.Active(lane_) && !answer.names.empty())
                    name_ = UpperCase(answer.names.front().name);
                Redraw();
            });
        }
        return true;
    }
    // Stops other Alt combinations here, so that Alt+F4 does not count as a bye.
    if (alt)
        return false;
    if (key.key == key::F5) {
        if (State() == SessionState::WaitingForStart && isGp_)
            ports_.prompts.ShowResults(
                {ResultsWindowRequest::Kind::Qualifying, setup_.gpFile.string(), "", setup_.gpName, ""});
        return true;
    }
    if (key.key == key::F4) {
        // A bye needs a GP run that is not itself a bye run, and more time left than the bye
        // costs. With sessionEnd 300, Now() 200 and byeTime_ 40, 100 is left and the bye is
        // granted; at 260 exactly 40 is left and it is refused.
        if ((State() == SessionState::Running || State() == SessionState::Paused) && isGp_ && !byeRun_ &&
            byeTime_ > 0 && clock_.sessionEnd - Now() > byeTime_) {
            // Both flags are set before the state changes, so the end of the run sees a completed
            // run with a bye.
            result_ = true;
            byeRequested_ = true;
            EnterState(SessionState::StopRequested);
        }
        return true;
    }
    return false;
}

void QualifyingEngine::CallDrivers()
{
    const std::string color = track_.ColorName(lane_);
    const bool call = switches_.Voice("enable_voice_call_pilots");
    if (isGp_) {
        if (name_.empty())
            return;
        if (call)
            ports_.announcer.SpeakNormal(switches_.Text("voice_text_call_pilots") + ".", false);
        if (name_ != color)
            ports_.announcer.SpeakNormal(name_ + ". " + color, false);
    } else if (!name_.empty() && call) {
        ports_.announcer.SpeakNormal(switches_.Text("voice_text_call_pilots") + ".", false);
        // Load stores the colour in capitals, so both sides are converted; without that an unnamed
        // lane would look like a named driver.
        if (UpperCase(name_) != UpperCase(color))
            ports_.announcer.SpeakNormal(switches_.Text("voice_text_call_pilots") + ". " + name_ + ". " + color + ".",
                                         false);
    }
}

void QualifyingEngine::Restart()
{
    // Load assigns its argument to setup_, so a copy is passed rather than setup_ itself.
    const QualifyingSetup setup = setup_;
    Load(setup);
    Prepare();
}

// --- end of the run ---

void QualifyingEngine::EndWork()
{
    // Best is a local copy: the replacement below reaches the record but not the timer. It comes
    // after the speech, so the run's length is never spoken as a lap time. Without result_ a run
    // with no lap keeps 0.
    SessionTime best = timer_.BestLap();
    if (best > 0 && switches_.Voice("enable_voice_result_qualifying"))
        ports_.announcer.SpeakNormal(
            switches_.Text("voice_text_result_qualifying") + " " + TimeToSpeech(LapText(best), true), false);
    if (isGp_ && result_ && best == 0)
        best = settings_.duration; // a run without a lap ranks behind every timed one
    ports_.records.Keep(Record(best));
    FeedSessionEnd();
}

std::vector<LiveLane> QualifyingEngine::LiveLanes() const
{
    if (!OnTrack())
        return {};
    LiveLane lane;
    lane.lane = lane_;
    lane.driver = UpperCase(name_);
    lane.laps = timer_.Laps();
    lane.lastLap = timer_.LastLap();
    lane.best = timer_.BestLap();
    lane.penalties = timer_.Penalties();
    return {lane};
}

SessionRecord QualifyingEngine::Record(SessionTime best) const
{
    SessionRecord record;
    record.identity = Identity();
    record.completed = result_;
    record.duration = Facts().runDuration;
    // The reference stays valid because no further lane is added to the record. The fields set
    // below complete or replace what TimedLaneRecord filled in.
    LaneRecord& lane = record.lanes.emplace_back(TimedLaneRecord(lane_, timer_, Now()));
    lane.number = number_;
    lane.driver = name_;
    lane.best = best; // a GP run without a lap ranks with the run's length
    lane.colorName = track_.ColorName(lane_);
    lane.lapTexts = timer_.LapTexts();
    record.byeRequested = byeRequested_;
    // Time left for the later run, less the cost of the bye: with sessionEnd 300, Now() 200 and
    // byeTime_ 40 it is 60. Now() is read here and not at the key press, so time passed in between
    // is lost too.
    record.byeTimeLeft = byeRequested_ ? clock_.sessionEnd - Now() - byeTime_ : 0;
    record.byeRun = byeRun_;
    return record;
}

LapSession QualifyingEngine::Identity() const
{
    // Outside a GP the path and name are empty and the run is 0.
    return {SessionMode::Qualifying, isGp_ ? setup_.gpFile : std::filesystem::path(), "", isGp_ ? setup_.run : 0,
            isGp_ ? setup_.gpName : ""};
}

// --- frame texts ---

std::string QualifyingEngine::MessageLine(SessionState state) const
{
    using enum SessionState;
    auto w = [this](const char* key) { return Word(key); };
    const std::string running = "[ESC] " + w("word_abandon") + "  [SPACE] ";
    const std::string tail = "  [F9] " + w("word_finalize");
    const std::string bye = isGp_ ? " [F4] " + w("word_by") : std::string();
    // The bye hint appears only in session states, not in warm-up ones. Restart is offered after
    // the session under the same condition as canRestart in Facts.
    switch (state) {
    case WarmupReady:
        return "[ESC] " + w("word_close") + "  [F2] " + w("word_start") + "  [F11] " + w("word_race") + " [F10] " +
               w("word_call") + " [F1] " + w("word_help");
    case WaitingForStart:
        return "[ESC] " + w("word_close") + "  [F2] " + w("word_start") + "  [F11] " + w("word_warmup") +
               (isGp_ ? " [F5] " + w("word_results") : std::string()) + " [F10] " + w("word_call") + " [F1] " +
               w("word_help");
    case WarmupRunning:
    case WarmupPauseDelay:
    case WarmupStopDelay: return running + w("word_pause") + tail + " [F1] " + w("word_help");
    case WarmupPaused: return running + w("word_continue") + tail + " [F1] " + w("word_help");
    case Paused: return running + w("word_continue") + tail + bye + " [F1] " + w("word_help");
    case AfterSession: return "[ESC] " + w("word_close") + (isGp_ ? std::string() : " [R] " + w("word_restart"));
    // Also serves any state not listed above, not just the running session.
    default: return running + w("word_pause") + tail + bye + " [F1] " + w("word_help");
    }
}

std::string QualifyingEngine::TitleB(SessionState state) const
{
    std::string text = Word("word_qualifying") + " - " +
                       Word(state == SessionState::WarmupReady ? "word_warmup" : "word_session");
    // A GP title ends with the run and the run count, for example 2/5.
    if (isGp_)
        text += " - " + std::to_string(setup_.run) + "/" + std::to_string(setup_.runCount);
    return text;
}

} // namespace quen
