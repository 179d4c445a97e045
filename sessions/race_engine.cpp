/*
 * Runs a race on lanes 1 to 8, alone or as one session of a GP, on top of the session sequence it
 * inherits. Loading fills the lanes and renews one timer per lane; during the run, sensor replies
 * go into the timers first, and a second step then reorders and redraws. Order is kept as a sorted
 * list of text keys, walked backwards so that the leader comes first. At the end one record is
 * built from the same timers, after a question about zones where one is due. Arrays are indexed by
 * lane - 1, while lists and arguments carry the lane number.
 */
#include "sessions/race_engine.h"

#include "announce/time_to_speech.h"
#include "foundation/event_log.h"
#include "foundation/formats.h"
#include "foundation/text_codec.h"

#include <algorithm>
#include <cmath>

namespace quen {

// The ports parameter is moved into the base class, so code here must use ports_ afterwards. The
// eight timers are created once and later replaced in place, which keeps index lane - 1 valid
// throughout.
RaceEngine::RaceEngine(RaceView& view, SessionPorts ports)
    : SessionCore(SessionMode::Race, view, std::move(ports)), view_(view), timers_(8, LaneLapTimer(TimerKind::Race))
{
    names_ = RaceModeNames();
}

// A lane counts when it is switched on and has a driver. Powering, sensor passes and the record's
// lane list go by this test, while ranking and display ask only whether the lane is active. The
// lane must be 1 to 8.
bool RaceEngine::Counts(int lane) const { return track_.Active(lane) && !lanes_[lane - 1].name.empty(); }

void RaceEngine::Load(const RaceSetup& setup)
{
    // The setup is kept as a whole because a restart loads from it again, and the names and zone
    // of the next session are read from it later.
    setup_ = setup;
    LoadKeeping(nullptr);
}

void RaceEngine::LoadKeeping(const std::array<std::string, 8>* names)
{
    // Common settings come first, since the minimal lap is copied from settings_ into each timer
    // below. The lanes are then emptied before either loader fills them, so no zone or flag of the
    // race before survives.
    LoadSetup(setup_.common);
    askZone_ = setup_.askZone;
    lanes_ = {};
    isGp_ = !setup_.gpFile.empty();
    if (isGp_)
        LoadGp();
    else
        LoadStandAlone(names);
    for (int l = 1; l <= 8; ++l) {
        LaneLapTimer& t = timers_[l - 1];
        // A fresh timer drops the laps and flags of the last race, so the minimal lap has to be
        // set again after it. The reference counts as set only when the lane brings a carried time
        // other than 0.
        t = LaneLapTimer(TimerKind::Race);
        t.SetMinimalLap(settings_.minimalLap);
        t.SetReferenceSet(lanes_[l - 1].carried != 0);
        t.SetPassFlag(lanes_[l - 1].passFlag); // shown until the start
    }
    best_.Clear();
    // Lanes and timers must be filled by now, because the display reads both. Drivers are called
    // here for a GP only; a stand-alone load stays silent.
    ResetDisplay();
    if (isGp_)
        CallDrivers();
}

void RaceEngine::LoadStandAlone(const std::array<std::string, 8>* names)
{
    // Session 0 of 0 marks a race outside a GP. The last-race announcement tests for a session
    // above 0, so it does not take 0 == 0 for the final session.
    session_ = sessionCount_ = 0;
    for (int l = 1; l <= 8; ++l) {
        lanes_[l - 1].number = std::to_string(l);
        // All eight lanes get a name, even those switched off. Without given names it is the
        // colour in capitals, which lets the driver call recognise a lane nobody has renamed.
        lanes_[l - 1].name = names ? (*names)[l - 1] : UpperCase(track_.ColorName(l));
    }
}

void RaceEngine::LoadGp()
{
    session_ = setup_.session;
    sessionCount_ = setup_.sessionCount;
    for (int l = 1; l <= 8; ++l) {
        const RaceDriver& driver = setup_.drivers[l - 1];
        Lane& lane = lanes_[l - 1];
        lane.number = driver.number;
        lane.name = driver.name;
        lane.next = driver.next;
        lane.carried = driver.carried;
        lane.passFlag = driver.passFlag;
        lane.loadedZone = driver.zone;
    }
}

void RaceEngine::Prepare() { view_.ShowLaneRows(Rows()); }

// --- display ---

std::vector<RaceLaneRow> RaceEngine::Rows() const
{
    std::vector<RaceLaneRow> rows;
    rows.reserve(8);
    // Walked in place: the rows are the only thing a redraw allocates.
    for (auto it = classification_.rbegin(); it != classification_.rend(); ++it) {
        const int l = RankedLane(*it);
        const LaneLapTimer& t = timers_[l - 1];
        RaceLaneRow row;
        row.lane = l;
        row.laps = std::to_string(t.Laps());
        row.lastLap = LapText(t.LastLap());
        row.best = LapText(t.BestLap());
        row.mean = LapText(t.Mean());
        row.driver = lanes_[l - 1].name;
        // Only lane 1 of a GP shows a zone, and both an empty text and "0" mean there is none. A
        // zone of "5" turns the name ANNA into ANNA/5.
        if (isGp_ && l == 1 && lanes_[0].loadedZone != "0" && !lanes_[0].loadedZone.empty())
            row.driver += "/" + lanes_[0].loadedZone;
        row.passFlag = t.PassFlag();
        // Without the test for a positive time, a lane with no lap would match a best that is
        // still 0. Lanes with equal best times are all marked.
        row.holdsBest = t.BestLap() > 0 && t.BestLap() == best_.best;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<NextPanelRow> RaceEngine::NextRows() const
{
    std::vector<NextPanelRow> rows;
    // Nobody follows the last session: with session 3 of 3 the list stays empty, and so it does
    // for a stand-alone race.
    if (!isGp_ || session_ >= sessionCount_)
        return rows;
    for (int l = 1; l <= 8; ++l) {
        if (!track_.Active(l))
            continue;
        NextPanelRow row;
        row.number = std::to_string(l);
        row.lane = l;
        row.driver = setup_.nextNames[l - 1];
        row.colorName = UpperCase(track_.ColorName(l));
        if (l == 1 && !setup_.nextZone.empty() && setup_.nextZone != "0")
            row.colorName += "/" + setup_.nextZone;
        rows.push_back(row);
    }
    return rows;
}

void RaceEngine::ResetDisplay()
{
    // The keys must exist before the rows are drawn at the end, since a lane without a key gets no
    // row.
    OrderByLane();
    view_.ShowStandings({});
    view_.ShowNexts({});
    if (isGp_) {
        view_.SetTitleA(setup_.gpName);
        view_.SetTitleB(setup_.raceTitle + " - " + Word("word_session") + " - " + std::to_string(session_) + "/" +
                        std::to_string(sessionCount_));
        std::vector<NextPanelRow> nexts = NextRows();
        view_.ShowNexts(nexts);
        // The results are computed before the standings are read from them. Both lists go to the
        // view first and are moved into the live panels last, because they are not to be used
        // after the move.
        ports_.results.ComputeRaceResults(setup_.gpFile, setup_.race);
        std::vector<StandingPanelRow> standings = ports_.results.RaceStandings();
        view_.ShowStandings(standings);
        SetLiveSubject(setup_.gpName, setup_.raceTitle, session_, sessionCount_);
        SetLivePanels(std::move(standings), std::move(nexts));
    } else {
        view_.SetTitleA(owner_);
        view_.SetTitleB(Word("word_race"));
        SetLiveSubject();
        SetLivePanels({}, {});
    }
    view_.ShowLaneRows(Rows());
}

std::array<int, 8> RaceEngine::LapCounts() const
{
    std::array<int, 8> laps{};
    for (int l = 1; l <= 8; ++l)
        laps[l - 1] = timers_[l - 1].Laps();
    return laps;
}

int RaceEngine::BarScale() const
{
    // Returning 0 here also keeps the division below from dividing by zero. Otherwise the scale is
    // about the number of minimal laps that fit into the duration: a ratio of 2.5 gives 2, and 3.5
    // gives 4.
    if (settings_.minimalLap <= 0)
        return 0;
    // Nearest whole number with halves to the even one, as the bars round.
    return static_cast<int>(
        std::nearbyint(static_cast<double>(settings_.duration) / static_cast<double>(settings_.minimalLap)));
}

void RaceEngine::Redraw()
{
    // In a GP the standings are fetched anew, so laps reported to the results in FeedLanes show up
    // in the same redraw. The view gets the list before it is moved to the live side.
    if (isGp_) {
        std::vector<StandingPanelRow> standings = ports_.results.RaceStandings();
        view_.ShowStandings(standings);
        SetLiveStandings(std::move(standings));
    }
    view_.ShowLaneRows(Rows());
    ports_.prompts.UpdateBars(LapCounts(), BarScale());
}

// --- classification ---

// Laps, then the earlier arrival, as key texts compared in order. The keys
// hold digits, '-' and '=' only, so they compare as they are, without case;
// the strings are kept from one rebuild to the next.
void RaceEngine::RebuildClassification()
{
    std::size_t count = 0;
    for (int l = 1; l <= 8; ++l) {
        if (!track_.Active(l))
            continue;
        // Strings are reused from the front and a new one is added only when more lanes are active
        // than before. Their old order does not matter, as each is cleared before it is filled.
        if (classification_.size() <= count)
            classification_.emplace_back();
        std::string& key = classification_[count++];
        const LaneLapTimer& t = timers_[l - 1];
        key.clear();
        AppendLastDigits(key, t.Laps(), 6);
        // Elapsed time is subtracted so that, with equal laps, the earlier arrival has the larger
        // number and ranks higher: 61500 gives 2147422147 and 62000 gives 2147421647. If laps and
        // time are both equal, the digit after '=' decides, and the higher lane is read first.
        AppendLastDigits(key, 2147483647 - t.Elapsed(), 9);
        key += '=';
        key += static_cast<char>('0' + l);
    }
    // Keys left over from a rebuild with more active lanes are cut off before sorting, or those
    // lanes would still be ranked.
    classification_.resize(count);
    std::sort(classification_.begin(), classification_.end());
    classificationStale_ = false;
}

void RaceEngine::OrderByLane()
{
    classificationStale_ = true; // lane order until the first running pass orders by laps
    classification_.clear();
    // The number before '=' falls as the lane rises: lane 1 gets "7=1" and lane 8 gets "0=8". Read
    // backwards like the race keys, the list therefore starts with lane 1.
    for (int l = 1; l <= 8; ++l)
        if (track_.Active(l))
            classification_.push_back(std::to_string(8 - l) + "=" + std::to_string(l));
    std::sort(classification_.begin(), classification_.end());
}

int RaceEngine::RankedLane(const std::string& key) { return key.back() - '0'; } // the lane after '=', one digit

// Gives the order of the last rebuild without checking whether it is stale, and includes active
// lanes that have no driver.
std::vector<int> RaceEngine::Ranking() const
{
    std::vector<int> lanes;
    for (auto it = classification_.rbegin(); it != classification_.rend(); ++it)
        lanes.push_back(RankedLane(*it));
    return lanes;
}

// --- lanes ---

// The lanes that count: a lane switched off on the lanes page (broken, or
// taken out by the operator) is never powered, although every lane of a
// stand-alone race has a name.
SessionFacts RaceEngine::Facts() const
{
    SessionFacts facts;
    // Three rules pick the lanes: power needs an active lane with a driver, usage needs an active
    // lane, and pause and stop cover all eight. Stopping thus reaches a lane that was switched off
    // after it had been powered.
    for (int l = 1; l <= 8; ++l) {
        if (Counts(l))
            facts.powerLanes.push_back(l);
        facts.pauseLanes.push_back(l);
        if (track_.Active(l))
            facts.usageLanes.push_back(l);
    }
    facts.stopLanes = facts.pauseLanes;
    facts.usageKind = usage::kRace;
    facts.runDuration = settings_.duration;
    // Only the first session of a GP waits for F2. Restarting is left to stand-alone races, in
    // step with the [R] hint in MessageLine.
    facts.waitsForF2 = isGp_ && session_ == 1;
    facts.canRestart = !isGp_;
    return facts;
}

void RaceEngine::PrepareSession() { ports_.prompts.ResetBars(); }

void RaceEngine::StartTimers(SessionTime start)
{
    for (int l = 1; l <= 8; ++l) {
        // All eight timers restart from the same moment, each with its own carried time. Lanes
        // without a driver are reset too, since ranking reads the timer of any active lane.
        timers_[l - 1].Reset(start, lanes_[l - 1].carried);
        UsageStart(l) = start;
    }
    classificationStale_ = true;
    best_.Clear();
    FeedSessionStart(Identity());
}

void RaceEngine::ShiftTimers(SessionTime d)
{
    // Each timer is moved by the same amount, so differences between lanes are kept over a pause.
    // The keys hold elapsed times and are therefore marked for a rebuild.
    for (auto& t : timers_)
        t.ShiftForPause(d);
    classificationStale_ = true;
}

void RaceEngine::FeedLanes(const ConsoleReply& reply)
{
    // This flag describes one reply only, so it is cleared first. The stale and best flags gather
    // instead, and stay set until AfterLanes has dealt with them.
    passed_ = false;
    for (int l = 1; l <= 8; ++l) {
        if (!Counts(l) || !LoopConsole::LaneSensorHit(reply, l))
            continue;
        passed_ = true;
        LaneLapTimer& t = timers_[l - 1];
        // One reply can report several lanes, and each is timed and passed on before the next.
        // Penalty and counted lap are tested separately, and a hit that is neither still sets
        // passed_, so the row is redrawn.
        PassResult r = t.Pass(Now(), Phase());
        FeedPass(l, lanes_[l - 1].name, t, r);
        if (r.penalty) {
            Sound(names_.soundLapMinimal, &Announcer::AlertBeep);
            if (switches_.Flag(names_.voiceLapMinimal))
                ports_.announcer.SpeakNormal(
                    switches_.Text("voice_text_lap_minimal") + ". " + track_.ColorName(l) + ".", false);
        }
        if (r.lapCounted) {
            Sound(names_.soundSensorPass, &Announcer::LapBeep);
            // One lap is reported together with the timer's whole elapsed time, not the time of
            // that lap. Redraw relies on this having been done when it reads the standings.
            if (isGp_)
                ports_.results.UpdateRaceLaps(lanes_[l - 1].number, lanes_[l - 1].name, 1, t.Elapsed());
        }
    }
    classificationStale_ = classificationStale_ || passed_;
    // Update stands on the left so that it runs every time; with the operands swapped, a change
    // still waiting would skip it.
    bestChanged_ = best_.Update(timers_) || bestChanged_;
}

void RaceEngine::AfterLanes()
{
    // The order changes only with a sensor pass, a start or a continue.
    if (classificationStale_)
        RebuildClassification();
    if (passed_)
        Redraw();
    // Clearing the flag at the end makes each change of the best time shown and spoken once, even
    // if several lanes passed in the same reply.
    if (bestChanged_) {
        view_.ShowBestCells(Rows());
        if (switches_.Voice("enable_voice_best_race"))
            ports_.announcer.SpeakFast(switches_.Text("voice_text_best_time") + " " +
                                           TimeToSpeech(LapText(best_.best), false) + ", " +
                                           track_.ColorName(best_.lane),
                                       false);
        bestChanged_ = false;
    }
}

int RaceEngine::LeadingLaps() const
{
    int most = 0;
    for (int l = 1; l <= 8; ++l)
        if (track_.Active(l))
            most = std::max(most, timers_[l - 1].Laps());
    return most;
}

bool RaceEngine::LapLimitReached() const
{
    // A limit of 0 or less means the race ends by other means. One active lane reaching the limit
    // is enough; lanes switched off are left out.
    if (settings_.lapLimit <= 0)
        return false;
    for (int l = 1; l <= 8; ++l)
        if (track_.Active(l) && timers_[l - 1].Laps() == settings_.lapLimit)
            return true;
    return false;
}

// --- keys ---

bool RaceEngine::EngineKey(const KeyPress& key)
{
    const bool alt = (key.shift & shift::Alt) != 0;
    // These keys are reported as handled even when the state gives them nothing to do, so true
    // does not mean that something happened.
    if (alt && key.key == 'N') {
        if (State() == SessionState::WaitingForStart)
            EditNames();
        return true;
    }
    if (alt && (key.key == 'E' || key.key == 'F')) {
        ToggleBars(key.key == 'E' ? GraphicBars::Vertical : GraphicBars::Horizontal);
        return true;
    }
    if (!alt && (key.key == key::F5 || key.key == key::F8)) {
        if (State() == SessionState::WaitingForStart && isGp_) {
            ResultsWindowRequest request{ResultsWindowRequest::Kind::Race, setup_.gpFile.string(), setup_.race,
                                         setup_.gpName, setup_.raceTitle};
            // F5 shows the race results as they are. F8 computes and saves the GP results first,
            // so the window opens on results that are already up to date.
            if (key.key == key::F8) {
                ports_.results.ComputeAndSaveGpResults(setup_.gpFile);
                request.kind = ResultsWindowRequest::Kind::Gp;
            }
            ports_.prompts.ShowResults(request);
        }
        return true;
    }
    return false;
}

void RaceEngine::EditNames()
{
    BoxRequest request = BoxRequest::Names({});
    for (int l = 1; l <= 8; ++l)
        if (track_.Active(l))
            request.names.push_back({l, lanes_[l - 1].name});
    // The countdown goes on under the window; when it starts the session
    // first, the window closes and the names stay as they were.
    Ask(request, {SessionState::WaitingForStart}, [this](const BoxAnswer& answer) {
        if (!answer.accepted)
            return;
        // Answers for lanes out of range or switched off since the window opened are ignored. A
        // name left empty makes the lane stop counting, so it would be neither powered nor timed.
        for (const NameEntry& e : answer.names)
            if (e.lane >= 1 && e.lane <= 8 && track_.Active(e.lane))
                lanes_[e.lane - 1].name = UpperCase(e.name);
        OrderByLane();
        Redraw();
    });
}

void RaceEngine::ToggleBars(GraphicBars bars)
{
    // A visible bar window can be hidden in any state, but one is opened only while running or
    // waiting. Before the start there are no lap counts to give, hence the empty value and a scale
    // of 0.
    if (ports_.prompts.BarsVisible(bars)) {
        ports_.prompts.HideBars(bars);
        return;
    }
    if (State() == SessionState::Running)
        ports_.prompts.ShowBars(bars, LapCounts(), BarScale());
    else if (State() == SessionState::WaitingForStart)
        ports_.prompts.ShowBars(bars, std::nullopt, 0);
}

// --- drivers ---

void RaceEngine::CallDrivers()
{
    if (switches_.Voice("enable_voice_call_pilots"))
        ports_.announcer.SpeakNormal(switches_.Text("voice_text_call_pilots") + ".", false);
    for (int l = 1; l <= 8; ++l) {
        const Lane& lane = lanes_[l - 1];
        if (lane.name.empty())
            continue;
        const std::string color = track_.ColorName(l);
        if (isGp_) {
            if (l == 1 && !lane.loadedZone.empty() && lane.loadedZone != "0")
                ports_.announcer.SpeakNormal(
                    lane.name + ". " + color + ". " + Word("word_zone") + ". " + lane.loadedZone + ".", false);
            else
                ports_.announcer.SpeakNormal(lane.name + ". " + color + ".", false);
        } else if (UpperCase(lane.name) != UpperCase(color)) {
            ports_.announcer.SpeakNormal(lane.name + ". " + color + ".", false);
        }
    }
}

// The same race again: the names typed for the race just ended stay (a race
// from the menu starts from the colour names).
void RaceEngine::Restart()
{
    // The names are copied out first because LoadKeeping empties the lanes before it reads the
    // names it was given.
    std::array<std::string, 8> names;
    for (int l = 1; l <= 8; ++l)
        names[l - 1] = lanes_[l - 1].name;
    LoadKeeping(&names);
    Prepare();
}

// --- end of the session ---

void RaceEngine::EndWork()
{
    std::vector<int> ranking = Ranking();
    // With no active lane the ranking is empty, so its front must not be read; "0" then also keeps
    // the result announcement silent.
    const std::string leaderLaps = ranking.empty() ? "0" : std::to_string(timers_[ranking.front() - 1].Laps());
    if (leaderLaps != "0" && switches_.Voice("enable_voice_result_race"))
        ports_.announcer.SpeakNormal(switches_.Text("voice_text_result_race") + " " + leaderLaps + ".", false);
    if (switches_.Voice("enable_voice_last_race") && session_ > 0 && session_ == sessionCount_)
        ports_.announcer.SpeakNormal(switches_.Text("voice_text_last_race"), false);
    // Only a GP session with a result asks for zones, and the record then waits for that window.
    // In all other cases it goes out at once.
    if (isGp_ && result_) {
        AskZones();
        return;
    }
    HandOutRecord();
}

// The zones of every driver who ends his race in this session, asked in one
// window; the record is handed out once it is closed (ESC, or a loop that
// must stop, leaves every zone 0 and none written to the race's zones).
void RaceEngine::AskZones()
{
    BoxRequest request = BoxRequest::Zones({});
    if (askZone_)
        for (int l = 1; l <= 8; ++l)
            if (Counts(l) && lanes_[l - 1].next == 0)
                request.names.push_back({l, UpperCase(lanes_[l - 1].name)});
    if (request.names.empty()) {
        HandOutRecord();
        return;
    }
    Ask(
        request, {SessionState::Ended},
        [this, asked = request.names](const BoxAnswer& answer) {
            // Zones are matched to lanes by position, so the list that was asked is copied into
            // the callback and the sizes must agree. If lanes 2 and 5 were asked, the second zone
            // goes to lane 5.
            if (answer.accepted && answer.zones.size() == asked.size())
                for (std::size_t i = 0; i < asked.size(); ++i) {
                    lanes_[asked[i].lane - 1].zone = answer.zones[i];
                    lanes_[asked[i].lane - 1].zoneTyped = true;
                }
            HandOutRecord();
        },
        [this] { HandOutRecord(); });
}

// The record goes out once: into the GP file, the result tables, the
// report and the club database, whoever is wired to take it.
void RaceEngine::HandOutRecord()
{
    // The record is built at this moment from lanes and timers, so typed zones must already be
    // stored in the lanes.
    ports_.records.Keep(Record());
    FeedSessionEnd();
}

void RaceEngine::LiveLanesInto(std::vector<LiveLane>& lanes) const
{
    // Assigned over the last pass's lanes: the same names need no new strings.
    lanes.resize(classification_.size());
    auto lane = lanes.begin();
    for (auto it = classification_.rbegin(); it != classification_.rend(); ++it, ++lane) {
        const int l = it->back() - '0';
        const LaneLapTimer& t = timers_[l - 1];
        lane->lane = l;
        lane->color = 0;
        lane->driver = lanes_[l - 1].name;
        lane->laps = t.Laps();
        lane->lastLap = t.LastLap();
        lane->best = t.BestLap();
        lane->penalties = t.Penalties();
    }
}

SessionRecord RaceEngine::Record() const
{
    SessionRecord record;
    record.identity = Identity();
    record.completed = result_;
    record.duration = settings_.duration;
    if (isGp_)
        record.title = setup_.raceTitle;
    // The two lists can differ in length: lanes holds those that count, in lane order, while
    // classification holds each ranked lane, leader first. With four active lanes and one without
    // a driver, they have three and four entries.
    for (int l = 1; l <= 8; ++l)
        if (Counts(l))
            record.lanes.push_back(LaneRecordOf(l));
    for (int l : Ranking())
        record.classification.push_back(LaneRecordOf(l));
    return record;
}

LaneRecord RaceEngine::LaneRecordOf(int l) const
{
    const Lane& lane = lanes_[l - 1];
    const LaneLapTimer& t = timers_[l - 1];
    LaneRecord record = TimedLaneRecord(l, t, Now());
    record.number = lane.number;
    record.driver = lane.name;
    record.zone = lane.zone;
    record.zoneTyped = lane.zoneTyped;
    record.colorName = track_.ColorName(l);
    return record;
}

LapSession RaceEngine::Identity() const
{
    // A stand-alone race is identified by an empty path, empty names and session 0.
    return {SessionMode::Race, isGp_ ? setup_.gpFile : std::filesystem::path(), isGp_ ? setup_.race : "", session_,
            isGp_ ? setup_.gpName : ""};
}

// --- frame texts ---

std::string RaceEngine::MessageLine(SessionState state) const
{
    using enum SessionState;
    auto w = [this](const char* key) { return Word(key); };
    // The hints have to match the keys that work in each state: F5 and F8 are offered only before
    // the start of a GP, and R only after a stand-alone race. States not named here share the line
    // of a running session.
    switch (state) {
    case WarmupReady:
        return "[ESC] " + w("word_close") + "  [F2] " + w("word_start") + "  [F11] " + w("word_race") + " [F10] " +
               w("word_call") + "  [F1] " + w("word_help");
    case WaitingForStart:
        return "[ESC] " + w("word_close") + "  [F2] " + w("word_start") + "  [F11] " + w("word_warmup") +
               (isGp_ ? " [F5] " + w("word_partial") + " [F8] " + w("word_general") : std::string()) + " [F10] " +
               w("word_call") + "  [F1] " + w("word_help");
    case WarmupPaused:
    case Paused:
        return "[ESC] " + w("word_abandon") + "  [SPACE] " + w("word_continue") + "  [F9] " + w("word_finalize") +
               "  [F1] " + w("word_help");
    case AfterSession: return "[ESC] " + w("word_close") + (isGp_ ? std::string() : " [R] " + w("word_restart"));
    default:
        return "[ESC] " + w("word_abandon") + "  [SPACE] " + w("word_pause") + "  [F9] " + w("word_finalize") +
               "  [F1] " + w("word_help");
    }
}

std::string RaceEngine::TitleB(SessionState state) const
{
    // Only the state ready for warm-up is titled as warm-up. Session 2 of 5 in a GP ends in "2/5",
    // and a stand-alone race has no number.
    const std::string part = Word(state == SessionState::WarmupReady ? "word_warmup" : "word_session");
    if (isGp_)
        return setup_.raceTitle + " - " + part + " - " + std::to_string(session_) + "/" + std::to_string(sessionCount_);
    return Word("word_race") + " - " + part;
}

} // namespace quen
