/*
 * Runs a practice in which lanes are rented by the block and driven until their time is used up.
 * An operation key followed by a lane key reaches ApplyOperation, which changes the lane's
 * timeLimit: the session time at which its power ends, with 0 for no time. While the practice
 * runs, LapCountingBlock reads the console, feeds passes to the lane timers, ends the lanes whose
 * limit has come and redraws the rows. The usage records follow the same path, from AddBlock when
 * a block is rented to EndStint when the stint ends.
 */
#include "sessions/practice_engine.h"

#include "announce/time_to_speech.h"
#include "foundation/formats.h"
#include "foundation/text_codec.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace quen {

namespace {

// Operation keys in the order that decides which one a second key replaces.
constexpr std::string_view kOperationOrder = "-+ABCZFMT";

// Gives 0 for a key that is no operation. Keys with Alt are left out because Alt+A, B and C switch
// overlays in HandleKey.
char OperationOf(const KeyPress& key)
{
    if (key.shift & shift::Alt)
        return 0;
    switch (key.key) {
    case key::Plus:
    case key::NumPlus: return '+';
    case key::Minus:
    case key::NumMinus: return '-';
    case 'A':
    case 'B':
    case 'C':
    case 'Z':
    case 'F':
    case 'M':
    case 'T': return static_cast<char>(key.key);
    default: return 0;
    }
}

// The practice runs as it opens, without a warm-up and without a countdown
// before or after the session: in state 21 it waits for ESC alone.
std::span<const SessionCore::PassStep> PracticeOrder()
{
    using enum SessionState;
    // Static because the span returned does not own the steps; a local vector would be gone when
    // the caller reads them.
    static const std::vector<SessionCore::PassStep> order = SessionCore::OrderWithout(
        SessionCore::StandardOrder(),
        StateSet::Range(WarmupReady, WarmupEnded) | StateSet{WaitingForStart, AfterSession});
    return order;
}

} // namespace

PracticeEngine::PracticeEngine(PracticeView& view, SessionPorts ports)
    : SessionCore(SessionMode::Practice, view, std::move(ports)), view_(view)
{
    SetOrder(PracticeOrder());
    names_.logName = "practice";
    names_.soundLapMinimal = "enable_sound_lap_minimal_practice";
    names_.voiceLapMinimal = "enable_voice_lap_minimal_practice";
    names_.soundSensorPass = "enable_sound_sensor_pass_practice";
    names_.lapMinimalSwitch = "enable_lap_minimal_practice";
}

void PracticeEngine::Load(const PracticeSetup& setup)
{
    LoadSetup(setup.common);
    blocks_ = setup.blocks;
    lanes_ = {};
    for (LaneLapTimer& timer : timers_) {
        // The new timer starts with the default minimal lap, so the session's own has to be set
        // after this assignment.
        timer = LaneLapTimer(TimerKind::Practice);
        timer.SetMinimalLap(settings_.minimalLap);
    }
    best_.Clear();
    speechLane_ = 0;
    locked_ = false;
    pending_ = 0;
    waitingSelection_.reset();
    // Until the first LapCountingBlock, MessageLine offers to close the practice and not to
    // abandon or pause it.
    running_ = false;
    view_.SetTitleA(owner_);
    SetLiveSubject();
    view_.SetTitleB(TitleB(State()));
    view_.SetMessages("[ESC] " + Word("word_close") + RentalKeys() + "  [F1] " + Word("word_help"));
    std::vector<PracticeRow> rows;
    for (int l = 1; l <= 8; ++l)
        if (track_.Active(l))
            rows.push_back({l, true, "0", LapText(0), LapText(0),
                            LapText(0) + " " + LapText(0) + " " + LapText(0) + " " + LapText(0), ClockText(0)});
    view_.ShowPracticeRows(rows);
}

void PracticeEngine::Prepare() {}

SessionFacts PracticeEngine::Facts() const
{
    SessionFacts facts;
    // Lanes without time are left out, so an unrented lane is not among those to be powered; the
    // stop names all eight whatever their time.
    facts.powerLanes = facts.pauseLanes = LanesWithTime();
    facts.stopLanes = {1, 2, 3, 4, 5, 6, 7, 8};
    facts.runDuration = settings_.duration;
    return facts;
}

LaneList PracticeEngine::LanesWithTime() const
{
    LaneList lanes;
    for (int l = 1; l <= 8; ++l)
        if (lanes_[l - 1].timeLimit > 0)
            lanes.push_back(l);
    return lanes;
}

// --- blocks ---

void PracticeEngine::PreparationBlock(SessionState)
{
    ReadTime();
    EnterState(SessionState::Starting);
}

void PracticeEngine::StartBlock(SessionState)
{
    ReadStartTime();
    // The session and the lane timers start from the same clock reading.
    clock_.sessionStart = Now();
    StartTimers(Now());
    console_.Send(command::kArmSensors);
    EnterState(SessionState::Running);
}

void PracticeEngine::StartTimers(SessionTime start)
{
    best_.Clear();
    speechLane_ = 0;
    spokenLap_.reset();
    for (int l = 1; l <= 8; ++l) {
        Lane& lane = lanes_[l - 1];
        timers_[l - 1].Reset(start, 0);
        // The start wipes all rented time. Lanes picked before it are therefore kept in
        // waitingSelection_ and applied once the practice is running.
        lane.timeLimit = 0;
        lane.timeKind = 0;
        UsageStart(l) = 0;
    }
    FeedSessionStart({SessionMode::Practice, {}, "", 0, ""});
}

void PracticeEngine::ShiftTimers(SessionTime d)
{
    for (int l = 1; l <= 8; ++l) {
        timers_[l - 1].ShiftForPause(d);
        // The limit moves by the length of the pause, so a driver loses no rented time. A limit of
        // 0 must stay 0, or a lane without time would seem to have some.
        if (lanes_[l - 1].timeLimit > 0)
            lanes_[l - 1].timeLimit += d;
    }
}

void PracticeEngine::LapCountingBlock(SessionState)
{
    running_ = true;
    // Lanes picked while the practice was not running get their operation here, on the first pass
    // that finds it running and unlocked.
    if (State() == SessionState::Running && !locked_ && waitingSelection_) {
        ApplyOperation(pending_, *waitingSelection_);
        pending_ = 0;
        waitingSelection_.reset();
    }
    ConsoleReply reply = ReadPasses();
    FeedLanes(reply);
    // After FeedLanes, so a pass seen in the very reply that ends a lane's time still counts. It
    // also comes before Refresh, which can then show the time left without meeting a limit already
    // gone by.
    EndTimes();
    // Before Refresh, which marks the lanes holding the best by comparing them with best_.
    const bool bestChanged = best_.Update(timers_);
    Refresh();
    if (bestChanged && switches_.Voice("enable_voice_best_practice"))
        ports_.announcer.SpeakFast(switches_.Text("voice_text_best_time") + " " +
                                       TimeToSpeech(LapText(best_.best), false) + ", " + track_.ColorName(best_.lane),
                                   false);
    if (spokenLap_ && switches_.Flag("enable_voice_common"))
        ports_.announcer.SpeakFast(TimeToSpeech(LapText(*spokenLap_), false), false);
    // Cleared even when voice is off, so an old lap is not spoken later.
    spokenLap_.reset();
}

void PracticeEngine::FeedLanes(const ConsoleReply& reply)
{
    for (int l = 1; l <= 8; ++l) {
        Lane& lane = lanes_[l - 1];
        // Passes on a lane without time are ignored, so a car rolling over the sensor after its
        // time has ended adds no lap.
        if (!track_.Active(l) || lane.timeLimit <= 0 || !LoopConsole::LaneSensorHit(reply, l))
            continue;
        PassResult r = timers_[l - 1].Pass(Now(), Phase());
        FeedPass(l, UpperCase(track_.ColorName(l)), timers_[l - 1], r);
        if (r.penalty) {
            Sound(names_.soundLapMinimal, &Announcer::AlertBeep);
            if (switches_.Flag(names_.voiceLapMinimal))
                ports_.announcer.SpeakNormal(switches_.Text("voice_text_lap_minimal") + track_.ColorName(l) + ".",
                                             false);
        }
        if (r.lapCounted) {
            Sound(names_.soundSensorPass, &Announcer::LapBeep);
            // Only noted here; LapCountingBlock speaks it after a new best, if there is one.
            if (l == speechLane_)
                spokenLap_ = timers_[l - 1].LastLap();
        }
    }
}

void PracticeEngine::EndStint(int l)
{
    Lane& lane = lanes_[l - 1];
    const std::string date = ports_.clock.ShortDate();
    // The stint is written in whole seconds, the rest cut off: 90.9 seconds become 90. The lane's
    // timeKind must still be set here, so callers clear it afterwards.
    ports_.usage.AppendUsageRecord(date, lane.timeKind, static_cast<int>((Now() - UsageStart(l)) / kTimeUnitsPerSecond),
                                   l);
    ports_.usage.AppendUsageRecord(date, usage::PracticeOff(lane.timeKind), 1, l);
    UsageStart(l) = 0; // recorded: no longer a running stint
}

void PracticeEngine::RunningStints(std::vector<UsageStint>& stints) const
{
    stints.clear();
    for (int l = 1; l <= 8; ++l) {
        const int kind = lanes_[l - 1].timeKind;
        // EndStint sets the start to 0, so a stint already recorded does not come up again.
        if (UsageStartOf(l) != 0 && usage::IsPracticeSeconds(kind))
            stints.push_back({l, kind, UsageStartOf(l), 0});
    }
}

void PracticeEngine::EndTimes()
{
    for (int l = 1; l <= 8; ++l) {
        Lane& lane = lanes_[l - 1];
        // A limit of 1, which '-', 'F' and a programmed end in the past can set, is met at once
        // here.
        if (lane.timeLimit <= 0 || Now() < lane.timeLimit)
            continue;
        lane.timeLimit = 0;
        console_.RelayOffLane(l);
        EndStint(l);
        UsageStart(l) = 0;
        // Frees the lane for any kind of block; while the kind is set, AddBlock takes no other.
        lane.timeKind = 0;
        if (switches_.Voice("enable_voice_end_time"))
            ports_.announcer.SpeakNormal(switches_.Text("voice_text_end_time") + " " + track_.ColorName(l), false);
    }
}

void PracticeEngine::EndBlock(SessionState)
{
    ReadTime();
    Sound("enable_sound_stop_practice", &Announcer::StopSignal);
    Voice("enable_voice_stop_practice", switches_.Text("voice_text_stop_practice"), false);
    // Lanes whose time ran out earlier were recorded by EndTimes; those with time left are
    // recorded now.
    for (int l = 1; l <= 8; ++l)
        if (lanes_[l - 1].timeLimit > 0)
            EndStint(l);
    ports_.records.Keep(Record());
    FeedSessionEnd();
    EnterState(SessionState::AfterSession);
}

void PracticeEngine::LiveLanesInto(std::vector<LiveLane>& lanes) const
{
    // Filled over the last pass's lanes, in lane order as on the screen; a
    // lane with no time rented has no place and no time left.
    std::size_t count = 0;
    for (int l = 1; l <= 8; ++l) {
        if (!track_.Active(l))
            continue;
        // Entries already there are overwritten, and the list grows only when there are too few.
        if (lanes.size() <= count)
            lanes.emplace_back();
        LiveLane& lane = lanes[count++];
        const LaneLapTimer& t = timers_[l - 1];
        const SessionTime limit = lanes_[l - 1].timeLimit;
        lane.lane = l;
        lane.color = 0;
        lane.driver = UpperCase(track_.ColorName(l));
        lane.laps = t.Laps();
        lane.lastLap = t.LastLap();
        lane.best = t.BestLap();
        lane.penalties = t.Penalties();
        lane.ranked = limit > 0;
        // The limit may already lie behind the clock, as with the limit of 1 that ends a lane at
        // once, so the time left is held at 0 or above.
        if (limit > 0)
            lane.remaining = ClockText(std::max<SessionTime>(0, limit - Now()));
        else
            lane.remaining.clear();
    }
    // Drops entries left from a longer list.
    lanes.resize(count);
}

SessionRecord PracticeEngine::Record() const
{
    SessionRecord record;
    record.identity.mode = SessionMode::Practice;
    record.completed = result_;
    record.duration = Facts().runDuration;
    // Every active lane gets a record, with or without laps, and its colour name serves as the
    // driver.
    for (int l = 1; l <= 8; ++l)
        if (track_.Active(l)) {
            const LaneLapTimer& t = timers_[l - 1];
            LaneRecord& lane = record.lanes.emplace_back(TimedLaneRecord(l, t, Now()));
            lane.number = std::to_string(l);
            lane.driver = UpperCase(track_.ColorName(l));
            lane.colorName = track_.ColorName(l);
            lane.lastFour = t.LastFour();
        }
    return record;
}

void PracticeEngine::Refresh()
{
    std::vector<PracticeRow> rows;
    for (int l = 1; l <= 8; ++l) {
        if (!track_.Active(l))
            continue;
        const Lane& lane = lanes_[l - 1];
        const LaneLapTimer& t = timers_[l - 1];
        PracticeRow row;
        row.lane = l;
        row.hasTime = lane.timeLimit > 0;
        row.laps = std::to_string(t.Laps());
        row.lastLap = LapText(t.LastLap());
        row.best = LapText(t.BestLap());
        const auto& four = t.LastFour();
        row.lastFour = LapText(four[0]) + " " + LapText(four[1]) + " " + LapText(four[2]) + " " + LapText(four[3]);
        row.remaining = row.hasTime ? ClockText(lane.timeLimit - Now()) : ClockText(0);
        row.passFlag = t.PassFlag();
        row.speechLane = l == speechLane_;
        // Lanes that tie on the best time are all marked. The test for more than 0 keeps lanes
        // without a best from matching an overall best that is still 0.
        row.holdsBest = t.BestLap() > 0 && t.BestLap() == best_.best;
        rows.push_back(row);
    }
    view_.ShowPracticeRows(rows);
}

// --- keys ---

void PracticeEngine::HandleKey(const KeyPress& key)
{
    using enum SessionState;
    const SessionState state = State();
    const bool alt = (key.shift & shift::Alt) != 0;
    // Ahead of the test for locked_, as this key must also work to unlock the screen. F1 help
    // stays open on a locked screen too.
    if (alt && key.key == 'L') {
        ToggleLock();
        return;
    }
    if (!alt && key.key == key::F1) {
        if (state == Running)
            ports_.prompts.ShowHelp(mode_);
        return;
    }
    if (locked_)
        return;
    // Comes before the other keys: while an operation waits for its lane, even ESC or SPACE is
    // used up there and does not reach the switches below.
    if (OperationKey(key))
        return;
    if (alt) {
        switch (key.key) {
        case 'A': ports_.prompts.ToggleOverlay(Overlay::ImageTop, mode_); break;
        case 'B': ports_.prompts.ToggleOverlay(Overlay::ImageBottom, mode_); break;
        case 'C': ports_.prompts.ToggleOverlay(Overlay::VideoTop, mode_); break;
        case 'D': ports_.prompts.ToggleOverlay(Overlay::VideoBottom, mode_); break;
        case 'P':
            if (state == Running)
                ProgrammedEnd();
            break;
        default: break;
        }
        return;
    }
    switch (key.key) {
    case key::Escape:
        if (state == Running || state == Paused)
            AskAbandon(StateSet::Range(Running, Continuing), StopRequested);
        else if (state == AfterSession) {
            // Speech still under way is cut off before the loop ends.
            ports_.announcer.StopSpeech();
            EndLoop();
        }
        break;
    case key::Space:
        if (state == Running) {
            clock_.manualPause = true;
            EnterState(PauseRequested);
        } else if (state == Paused) {
            EnterState(Continuing);
        }
        break;
    default: break;
    }
}

// Returns whether the key was used up. With nothing pending, an operation key becomes pending_;
// with one pending, the next key replaces it or picks lanes. While a pick waits for the practice
// to run, all keys pass through to HandleKey.
bool PracticeEngine::OperationKey(const KeyPress& key)
{
    const char op = OperationOf(key);
    if (pending_ == 0 || waitingSelection_) {
        if (op == 0 || waitingSelection_)
            return false;
        pending_ = op;
        return true;
    }
    // A key at the same or an earlier place in kOperationOrder takes over. With 'C' pending (place
    // 4), 'A' (place 2) replaces it; with 'A' pending, 'C' does not and is read as a lane key.
    if (op != 0 && kOperationOrder.find(op) <= kOperationOrder.find(pending_)) {
        pending_ = op;
        return true;
    }
    // The key after an operation picks its lanes and is used up.
    std::vector<int> lanes;
    const bool alt = (key.shift & shift::Alt) != 0;
    // 'X' picks all active lanes, but not for 'T', since laps are spoken for a single lane.
    if (!alt && key.key == 'X' && pending_ != 'T') {
        for (int l = 1; l <= 8; ++l)
            if (track_.Active(l))
                lanes.push_back(l);
    } else if (!alt) {
        int l = track_.OfKey(key.key);
        if (l >= 1 && track_.Active(l))
            lanes.push_back(l);
    }
    // A key that names no active lane leaves the list empty, so the pending operation ends without
    // changing a lane's time or laps.
    if (State() == SessionState::Running) {
        ApplyOperation(pending_, lanes);
        pending_ = 0;
    } else {
        waitingSelection_ = lanes;
    }
    return true;
}

void PracticeEngine::ApplyOperation(char op, const std::vector<int>& lanes)
{
    if (op == 'T') {
        // Choosing the speaking lane again turns it off, and so does a pick without a lane: 3 and
        // then 3 gives 0, while 3 and then 5 gives 5.
        speechLane_ = lanes.size() == 1 && lanes.front() != speechLane_ ? lanes.front() : 0;
        return;
    }
    for (int l : lanes) {
        Lane& lane = lanes_[l - 1];
        switch (op) {
        case '+': AddBlock(l, usage::kPracticePlus); break;
        case 'A': AddBlock(l, usage::kPracticePlus + 1); break;
        case 'B': AddBlock(l, usage::kPracticePlus + 2); break;
        case 'C': AddBlock(l, usage::kPracticePlus + 3); break;
        // Takes off the '+' block, blocks_[0], whichever kind of block the lane has rented.
        case '-':
            // Taking away more than is left ends the time at once (and not
            // never, as a limit at or below 0 would).
            if (lane.timeLimit > 0)
                lane.timeLimit = std::max<SessionTime>(lane.timeLimit - blocks_[0], 1);
            break;
        case 'Z': timers_[l - 1].ClearData(); break;
        case 'F':
            // Set to 1 and not 0, so that EndTimes still finds the lane, cuts its relay and
            // records the stint.
            if (lane.timeLimit > 0)
                lane.timeLimit = 1;
            break;
        case 'M':
            timers_[l - 1].ClearBest();
            // The next best_.Update finds the best again among the times the lanes still hold.
            best_.Clear();
            break;
        default: break;
        }
    }
}

void PracticeEngine::AddBlock(int l, int kind)
{
    Lane& lane = lanes_[l - 1];
    // The first block fixes the kind for the whole stint, as EndStint records all its seconds
    // under one kind. Blocks of another kind are ignored until the time has ended.
    if (lane.timeKind == 0)
        lane.timeKind = kind;
    if (lane.timeKind != kind)
        return;
    const SessionTime block = blocks_[kind - usage::kPracticePlus];
    if (lane.timeLimit <= 0) {
        // Time starts now for a lane without any and is added to the end otherwise. With a block
        // of 6000000 units (ten minutes) rented at 5000, the limit is 6005000; a second block
        // makes it 12005000.
        lane.timeLimit = Now() + block;
        console_.RelayOnLane(l);
    } else {
        lane.timeLimit += block;
    }
    // Set by the first block alone, so blocks added later lengthen the same stint.
    if (UsageStart(l) == 0)
        UsageStart(l) = Now();
    ports_.usage.AppendUsageRecord(ports_.clock.ShortDate(), usage::PracticeOn(kind), 1, l);
}

void PracticeEngine::ProgrammedEnd()
{
    const BoxRequest request = BoxRequest::Input(UpperCase(Word("word_hour")) + " (HH:MM)");
    Ask(request, {SessionState::Running}, [this](const BoxAnswer& answer) {
        if (answer.accepted)
            ApplyProgrammedEnd(answer.text);
    });
}

void PracticeEngine::ApplyProgrammedEnd(const std::string& answer)
{
    const std::string text = UpperCase(Trim(answer));
    // Exactly five characters, so that digits can read places 0, 1, 3 and 4. The one between them
    // is not looked at: 15.30 is taken like 15:30.
    if (text.size() != 5)
        return;
    auto digits = [&](std::size_t at) {
        return std::isdigit(static_cast<unsigned char>(text[at])) &&
               std::isdigit(static_cast<unsigned char>(text[at + 1]));
    };
    if (!digits(0) || !digits(3))
        return;
    const SessionTime hours = ParseWholeNumber(text.substr(0, 2)).value_or(0);
    const SessionTime minutes = ParseWholeNumber(text.substr(3, 2)).value_or(0);
    const SessionTime target = minutes * 600000 + hours * 36000000;
    const LocalTime pc = ports_.clock.Now();
    // The PC's time of day only gives the distance to the end, which is then added to the
    // console's time. At 14:30 an answer of 15:00 is 540000000 - 522000000 = 18000000 units ahead,
    // or thirty minutes.
    const SessionTime current = SessionTime{pc.minute} * 600000 + SessionTime{pc.hour} * 36000000;
    // An hour already past may lie before the console's time origin; a
    // limit at or below 0 would read as "no time" and leave the lanes
    // powered for good, so it becomes "end now".
    const SessionTime end = std::max<SessionTime>(target + Now() - current, 1);
    for (int l = 1; l <= 8; ++l) {
        if (!track_.Active(l))
            continue;
        Lane& lane = lanes_[l - 1];
        // Every active lane gets the same end, replacing any time it had rented; a lane without
        // time is powered first.
        if (lane.timeLimit == 0)
            console_.RelayOnLane(l);
        lane.timeLimit = end;
        // A lane with a stint under way keeps its start and kind; the others begin a stint of the
        // '+' kind.
        if (UsageStart(l) == 0) {
            UsageStart(l) = Now();
            lane.timeKind = usage::kPracticePlus;
        }
        ports_.usage.AppendUsageRecord(ports_.clock.ShortDate(), usage::kOnPlus, 1, l);
    }
}

void PracticeEngine::ToggleLock()
{
    // Locking asks for nothing, while unlocking needs the password; a refused answer leaves the
    // screen locked. The title is set again each time because TitleB shows the lock.
    if (!locked_) {
        locked_ = true;
        view_.SetTitleB(TitleB(State()));
        return;
    }
    Ask(BoxRequest::Password(), StateSet::All(), [this](const BoxAnswer& answer) {
        if (answer.accepted)
            locked_ = false;
        view_.SetTitleB(TitleB(State()));
    });
}

// --- frame texts ---

// The keys that rent a lane, in sight on the message line (not while the
// screen is locked, when they do nothing).
std::string PracticeEngine::RentalKeys() const
{
    return locked_ ? std::string() : "  [A] [B] [C] [+] " + Word("frase_then_slot") + " 1-8";
}

std::string PracticeEngine::MessageLine(SessionState state) const
{
    auto w = [this](const char* key) { return Word(key); };
    if (state == SessionState::AfterSession)
        return "[ESC] " + w("word_close");
    // Before the practice has run there is nothing to abandon or pause, so ESC is shown as close.
    if (!running_)
        return "[ESC] " + w("word_close") + RentalKeys() + "  [F1] " + w("word_help");
    return "[ESC] " + w("word_abandon") + "  [SPACE] " +
           w(state == SessionState::Paused ? "word_continue" : "word_pause") + RentalKeys() + "  [F1] " +
           w("word_help");
}

std::string PracticeEngine::TitleB(SessionState) const
{
    std::string text = Word("word_practice");
    if (locked_)
        text += " - " + UpperCase(Word("frase_screen_locked"));
    return text;
}

} // namespace quen
