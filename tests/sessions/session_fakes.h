// Recording fakes of the session seams and a harness that runs an engine on
// the simulated console in virtual time.
#pragma once

#include "app/session_adapters.h"
#include "app/session_setups.h"
#include "console/sim/simulated_console.h"
#include "foundation/lanes.h"
#include "results/reports/session_report_of.h"
#include "sessions/session_ports.h"
#include "sessions/session_view.h"
#include "tests/support/test_configuration.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quen::testing {

// Announcer calls as texts: "say:", "say-wait:", "fast:", "stop-speech",
// "start-signal", "alert", "stop-signal", "pause-beep", "lap-beep".
class RecordingAnnouncer final : public Announcer {
public:
    // The call is noted before the hook runs, so a hook that looks at calls finds this text
    // already there. Nothing really waits: the hook stands for the time in which the speech would
    // hold the loop.
    void SpeakNormal(const std::string& text, bool wait) override
    {
        calls.push_back((wait ? "say-wait:" : "say:") + text);
        if (wait && whileWaiting)
            whileWaiting();
    }
    // The wait flag is dropped and the hook is not run, so a test cannot tell from calls whether a
    // fast text was waited for.
    void SpeakFast(const std::string& text, bool) override { calls.push_back("fast:" + text); }
    void StopSpeech() override { calls.push_back("stop-speech"); }
    void StartSignal() override { calls.push_back("start-signal"); }
    void AlertBeep() override { calls.push_back("alert"); }
    void StopSignal() override { calls.push_back("stop-signal"); }
    void PauseBeep() override { calls.push_back("pause-beep"); }
    void LapBeep() override { calls.push_back("lap-beep"); }

    // Compares whole entries, so a spoken text is counted only with its prefix, as in "say:"
    // followed by the exact words.
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
    std::vector<std::string> calls;
    std::function<void()> whileWaiting; // runs while a waited-for text is spoken
};

// Holds what the race, qualifying and practice views have in common. Each setter overwrites the
// last value, so a test sees the state after the latest pass and not how it got there.
template<class View>
class RecordingFrame : public View {
public:
    void SetTitleA(const std::string& t) override { titleA = t; }
    void SetTitleB(const std::string& t) override { titleB = t; }
    void SetMessages(const std::string& t) override { messages = t; }
    void SetMessagesAlert(bool a) override { alert = a; }
    void SetClockText(const std::string& t) override { clock = t; }
    void SetClockColor(ClockColor c) override { color = c; }
    void SetWallClockRunning(bool r) override { wallClock = r; }
    std::string titleA, titleB, messages, clock;
    ClockColor color = ClockColor::Red;
    bool wallClock = true;
    bool alert = false;
};

class FakeRaceView final : public RecordingFrame<RaceView> {
public:
    void ShowLaneRows(const std::vector<RaceLaneRow>& r) override
    {
        rows = r;
        ++redraws;
    }
    // Kept apart from rows and not counted in redraws, so a test can tell an update of the best
    // cells from a full redraw.
    void ShowBestCells(const std::vector<RaceLaneRow>& r) override { bestRows = r; }
    void ShowStandings(const std::vector<StandingPanelRow>& r) override { standings = r; }
    void ShowNexts(const std::vector<NextPanelRow>& r) override { nexts = r; }
    std::vector<RaceLaneRow> rows, bestRows;
    std::vector<StandingPanelRow> standings;
    std::vector<NextPanelRow> nexts;
    int redraws = 0;
};

class FakeQualifyingView final : public RecordingFrame<QualifyingView> {
public:
    void ShowRun(const QualifyingRunDisplay& r) override { run = r; }
    void ShowLapColumn(const std::vector<LapColumnRow>& r) override { lapColumn = r; }
    void ShowStandings(const std::vector<StandingPanelRow>& r) override { standings = r; }
    void ShowNexts(const std::vector<NextPanelRow>& r) override { nexts = r; }
    QualifyingRunDisplay run;
    std::vector<LapColumnRow> lapColumn;
    std::vector<StandingPanelRow> standings;
    std::vector<NextPanelRow> nexts;
};

class FakePracticeView final : public RecordingFrame<PracticeView> {
public:
    void ShowPracticeRows(const std::vector<PracticeRow>& r) override { rows = r; }
    // Null when the lane is not among the rows last shown. The pointer goes into rows, so it must
    // not be kept across a pass that may show new rows.
    const PracticeRow* Row(int lane) const
    {
        for (const auto& r : rows)
            if (r.lane == lane)
                return &r;
        return nullptr;
    }
    std::vector<PracticeRow> rows;
};

// A box goes through three states held by two fields: no box (both empty), shown (open set, answer
// empty) and answered but not yet collected (both set). Opening, answering, taking and closing are
// the only moves between them, and the engine polls with TakeAnswer() instead of waiting inside
// OpenBox().
class FakePrompts final : public SessionPrompts {
public:
    // Each box is answered at once with the scripted answer below, unless
    // holdBoxes keeps it open until AnswerOpenBox().
    void OpenBox(const BoxRequest& r) override
    {
        switch (r.kind) {
        case BoxRequest::Kind::Confirm: confirmTexts.push_back(r.text); break;
        case BoxRequest::Kind::Names: namesShown.push_back(r.names); break;
        case BoxRequest::Kind::Zones: zonesAsked.push_back(r.names); break;
        case BoxRequest::Kind::Password: ++passwordAsked; break;
        case BoxRequest::Kind::Input: inputPrompts.push_back(r.text); break;
        }
        // The request is copied, because the answer may come many passes after this call. An old
        // answer is dropped before the new one can be made, or the engine would take it for this
        // box's.
        open = r;
        answer.reset();
        if (!holdBoxes)
            AnswerOpenBox();
    }
    // Hands an answer over once and closes the box with it; a second call gets nothing. While the
    // box is held open it returns nothing and leaves the box as it is.
    std::optional<BoxAnswer> TakeAnswer() override
    {
        if (answer)
            open.reset();
        return std::exchange(answer, std::nullopt);
    }
    void CloseBox() override
    {
        // Only a box still waiting counts; one answered but not yet collected is closed without
        // being counted.
        if (open && !answer)
            ++closedUnanswered;
        open.reset();
        answer.reset();
    }
    // Reads the scripted answers now and not when the box opened, so a test may change them while
    // it is held open. Does nothing without a box, and leaves open set until the engine takes the
    // answer.
    void AnswerOpenBox()
    {
        if (!open)
            return;
        BoxAnswer a;
        switch (open->kind) {
        case BoxRequest::Kind::Confirm: a.accepted = confirmAnswer; break;
        case BoxRequest::Kind::Names:
            // Without an editor the box counts as cancelled, though the names it was opened with
            // are still handed back.
            a.accepted = static_cast<bool>(editNames);
            a.names = open->names;
            if (editNames)
                editNames(a.names);
            break;
        case BoxRequest::Kind::Zones:
            // An empty optional is a cancelled box, while an empty list inside it is an accepted
            // answer with no zones; the input text below works the same way.
            a.accepted = zonesAnswer.has_value();
            a.zones = zonesAnswer.value_or(std::vector<int>{});
            break;
        case BoxRequest::Kind::Password: a.accepted = passwordAnswer; break;
        case BoxRequest::Kind::Input:
            a.accepted = inputAnswer.has_value();
            a.text = inputAnswer.value_or("");
            break;
        }
        answer = a;
    }
    bool BoxShown() const { return open && !answer; }
    void ShowHelp(SessionMode) override { ++helpShown; }
    void ShowResults(const ResultsWindowRequest& r) override
    {
        resultsShown.push_back(r);
        resultsVisible = true;
    }
    bool ResultsVisible() const override { return resultsVisible; }
    void HideResults() override { resultsVisible = false; }
    void SetResultsClock(const std::string& t) override { resultsClock = t; }
    void ToggleOverlay(Overlay o, SessionMode) override { overlays.push_back(o); }
    // The count comes first because at() throws for bars never shown or hidden, and operator[]
    // would insert an entry, which a const method cannot do.
    bool BarsVisible(GraphicBars b) const override { return barsVisible.count(b) && barsVisible.at(b); }
    void HideBars(GraphicBars b) override { barsVisible[b] = false; }
    void ShowBars(GraphicBars b, const std::optional<std::array<int, 8>>& laps, int scale) override
    {
        barsVisible[b] = true;
        barsLaps = laps;
        barsScale = scale;
    }
    void ResetBars() override { ++barsReset; }
    // Figures for hidden bars are dropped, so barsLaps and barsScale keep what was last on show.
    // Both assignments hang on the one if through the comma.
    void UpdateBars(const std::array<int, 8>& laps, int scale) override
    {
        if (BarsVisible(GraphicBars::Vertical) || BarsVisible(GraphicBars::Horizontal))
            barsLaps = laps, barsScale = scale;
    }
    // Only counts, so a test can check that the engine let the window paint before something held
    // the loop.
    void ProcessMessages() override { ++processed; }

    bool holdBoxes = false;
    std::optional<BoxRequest> open;
    std::optional<BoxAnswer> answer;
    int closedUnanswered = 0;

    bool confirmAnswer = true;
    std::function<void(std::vector<NameEntry>&)> editNames;
    std::optional<std::vector<int>> zonesAnswer; // nothing: ESC
    bool passwordAnswer = true;
    std::optional<std::string> inputAnswer;

    std::vector<std::string> confirmTexts, inputPrompts;
    std::vector<std::vector<NameEntry>> namesShown, zonesAsked;
    int passwordAsked = 0, helpShown = 0, barsReset = 0, processed = 0;
    std::vector<ResultsWindowRequest> resultsShown;
    bool resultsVisible = false;
    std::string resultsClock;
    std::vector<Overlay> overlays;
    std::map<GraphicBars, bool> barsVisible;
    std::optional<std::array<int, 8>> barsLaps;
    int barsScale = 0;
};

// The defaulted comparison covers all four fields, so a test can compare a whole record at once.
struct UsageEntry {
    std::string date;
    int kind, amount, lane;
    bool operator==(const UsageEntry&) const = default;
};

class FakeUsage final : public UsageRecorder {
public:
    void AppendUsageRecord(const std::string& date, int kind, int amount, int lane) override
    {
        records.push_back({date, kind, amount, lane});
    }
    void JournalStints(const std::string&, const std::vector<UsageStint>& stints) override
    {
        journals.push_back(stints);
    }
    std::vector<UsageEntry> records;
    std::vector<std::vector<UsageStint>> journals; // every journal written, in turn
};

// One lane of a race report as a test reads it, in classification order.
struct RaceReportLine {
    int lane = 0;
    std::string name, colorName;
    // lapsBehind is counted from the first line of the report: with a leader on 20 laps, a lane on
    // 17 has 3.
    int laps = 0, lapsBehind = 0;
    SessionTime best = 0, mean = 0;
};

// Calculates no real classification. Table calls go into calls as text in the order they came,
// while lap counts and bests go into maps by driver, from which the standings are made.
class FakeResults final : public SessionResultsSink {
public:
    void ComputeRaceResults(const std::filesystem::path&, const std::string& race) override
    {
        calls.push_back("compute-race " + race);
    }
    // Adds to the driver's total, which starts from 0: updates of 5 and then 3 laps leave 8. The
    // qualifying update below replaces the value instead, even with a slower time.
    void UpdateRaceLaps(const std::string& pilot, const std::string&, int laps, SessionTime) override
    {
        raceLaps[pilot] += laps;
    }
    void SaveRaceResults(const std::filesystem::path&, const std::string& race) override
    {
        calls.push_back("save-race " + race);
    }
    // One row per driver with laps, in driver-number order.
    std::vector<StandingPanelRow> RaceStandings() const override
    {
        std::vector<StandingPanelRow> rows;
        // The position is the row's place in the map and not a ranking by laps, and the gap is a
        // fixed text; a test should not read an order of merit from it.
        for (const auto& [pilot, laps] : raceLaps)
            rows.push_back({std::to_string(rows.size() + 1), pilot, std::to_string(laps), "+0", false});
        return rows;
    }
    void ComputeQualifyingResults(const std::filesystem::path&) override { calls.push_back("compute-qualifying"); }
    void UpdateQualifyingBest(const std::string& pilot, const std::string&, SessionTime best) override
    {
        qualifyingBest[pilot] = best;
    }
    void SaveQualifyingResults(const std::filesystem::path&) override { calls.push_back("save-qualifying"); }
    // One row per driver with a best, in driver-number order; pilot's is current.
    std::vector<StandingPanelRow> QualifyingStandings(const std::string& pilot) const override
    {
        std::vector<StandingPanelRow> rows;
        for (const auto& [number, best] : qualifyingBest)
            rows.push_back({std::to_string(rows.size() + 1), number, std::to_string(best), "+0", number == pilot});
        return rows;
    }
    void ComputeAndSaveGpResults(const std::filesystem::path&) override { calls.push_back("gp-results"); }
    std::vector<std::string> calls; // the table calls and, in turn, the reports written
    std::map<std::string, int> raceLaps;
    std::map<std::string, SessionTime> qualifyingBest;
    // This and the report fields below are filled by FakeReports, not by the methods of this
    // class.
    SessionTime reportDuration = 0;
    std::vector<RaceReportLine> raceReport;
    ReportSubject raceReportSubject;
    QualifyingReport qualifyingReport;
    PracticeReport practiceReport{};
};

// The reports a session's record makes, noted in the results' calls in the
// order the program writes them (after the result tables).
class FakeReports final : public SessionRecordSink {
public:
    // Keeps a reference, so the results must outlive this object; the harness declares them first.
    explicit FakeReports(FakeResults& results) : results_(results) {}
    void Keep(const SessionRecord& record) override
    {
        switch (record.identity.mode) {
        case SessionMode::Race: {
            // Runs the program's own conversion from record to report, so a test that reads the
            // lines checks that conversion too.
            const RaceReport report = RaceReportOf(record);
            results_.calls.push_back("race-report");
            results_.reportDuration = report.sessionLength;
            results_.raceReportSubject = report.subject;
            // A later race replaces the lines of the one before, while calls goes on growing.
            results_.raceReport.clear();
            // The first in the ranking is the leader. An empty ranking has no front to read, and
            // the loop below then adds no lines.
            const int leader = report.ranking.empty() ? 0 : static_cast<int>(report.ranking.front().laps);
            for (std::size_t i = 0; i < report.ranking.size(); ++i) {
                const RaceReportLane& lane = report.ranking[i];
                // The colour name comes from the record and the rest from the report, joined by
                // index, so the classification must have the same order as the ranking and be at
                // least as long.
                results_.raceReport.push_back({lane.lane, lane.driverName, record.classification[i].colorName,
                                               static_cast<int>(lane.laps), leader - static_cast<int>(lane.laps),
                                               lane.best, lane.mean});
            }
            break;
        }
        case SessionMode::Qualifying:
            results_.calls.push_back("qualifying-report");
            results_.qualifyingReport = QualifyingReportOf(record);
            break;
        case SessionMode::Practice:
            results_.calls.push_back("practice-report");
            results_.practiceReport = PracticeReportOf(record);
            break;
        }
    }

private:
    FakeResults& results_;
};

// Keeps every record; hands each on to `forward` when there is one (the GP
// file's writer, where a test reads the file back).
class FakeRecords final : public SessionRecordSink {
public:
    void Keep(const SessionRecord& record) override
    {
        // Kept before it is forwarded, so the record is already here when the next sink runs.
        kept.push_back(record);
        if (forward)
            forward->Keep(record);
    }
    std::vector<SessionRecord> kept;
    // Not owned: the test that sets it keeps the sink alive.
    SessionRecordSink* forward = nullptr;
};

// Keeps the live state last handed over.
class LastLiveFeed final : public LiveFeed {
public:
    void Changed(const LiveSnapshot& s) override { last = s; }
    LiveSnapshot last;
};

// The ports come in by value, so the caller's own set keeps its old feed. Only the pointer is
// stored, and the feed has to live as long as the engine uses it.
inline SessionPorts WithLive(SessionPorts ports, LiveFeed* live)
{
    ports.live = live;
    return ports;
}

class FakePcClock final : public PcClock {
public:
    LocalTime Now() const override { return now; }
    // Milliseconds of the console's clock when it follows one (the PC's time
    // runs on while the console is silent).
    std::uint32_t TickMs() const override { return follow ? static_cast<std::uint32_t>(follow->NowUnits() / 10) : 0; }
    // Without a clock to follow, TickMs() stays 0. With ten units to the millisecond, the
    // harness's starting 1000000 units read as 100000 ms.
    const sim::SimClock* follow = nullptr;
    std::string ShortDate() const override { return "20/12/2026"; }
    // A fixed time that does not run with the followed clock; ShortDate() is a text of its own, so
    // a test that changes this does not change the date given there.
    LocalTime now{2026, 12, 20, 18, 10, 40};
};

// A default configuration in memory, the simulated console as the link and
// every fake; an engine built on Ports() runs in virtual time.
class SessionHarness {
public:
    SessionHarness()
    {
        OpenDefaultConfiguration();
        LoadColors();
        LoadLanes();
        // The link works on the console member of this harness, so tests can act on that member
        // directly and the engine sees it through the link.
        SetConsole(std::make_unique<sim::SimulatedConsoleLink>(console));
        clock.Set(1'000'000); // the console has been on for 100 s
        pcClock.follow = &clock;
    }
    // Runs before the members are destroyed, so the process's link is gone before the console it
    // refers to.
    ~SessionHarness() { SetConsole(nullptr); }

    // Static because the value goes into the process's configuration and not into this object.
    // Call it after a harness exists, since the constructor opens a default configuration, and
    // before the engine's setup is built.
    static void Set(const std::string& key, const std::string& value) { StoreParameter(key, value); }

    // The ports refer to this harness's fakes, so it must outlive an engine built on them. The lap
    // and live feeds are not set here; a test that wants them adds them to the returned value.
    SessionPorts Ports()
    {
        return SessionPorts{keys, announcer, prompts, usage, results, sessionEnd, pcClock, ProcessConsole(), [] {}};
    }

    // The console's time in seconds since the harness started it.
    double Seconds() const { return (static_cast<double>(clock.NowUnits()) - 1'000'000) / 10000.0; }

    // The order of the members matters: the console is built on the clock, the tables and reports
    // on the results, and the fan-out on the three sinks before it.
    sim::ManualClock clock;
    sim::SimulatedConsole console{clock};
    KeyMailbox keys;
    RecordingAnnouncer announcer;
    FakePrompts prompts;
    FakeUsage usage;
    FakeResults results;
    FakeRecords records;
    // A session's record as the program hands it on: kept (and into the GP
    // file where a test forwards it), the result tables, the reports.
    GpResultTables resultTables{results};
    FakeReports reports{results};
    // The order of this list is the order seen in results.calls, with the tables ahead of the
    // reports; tests rely on the report coming last.
    SessionRecordFanOut sessionEnd{{&records, &resultTables, &reports}};
    FakePcClock pcClock;
};

// Runs passes, 10 ms of console time apart, until done() or the loop ends;
// false when it ran out of steps first.
template<class Engine>
bool RunUntil(SessionHarness& h, Engine& engine, const std::function<bool()>& done, int maxSteps = 2'000'000)
{
    // The condition is tried before each pass, so one that already holds returns true without a
    // pass. The default limit is 20000 s of virtual time.
    for (int i = 0; i < maxSteps; ++i) {
        if (done())
            return true;
        // When the loop ends, the condition gets one last try, since this final pass may have
        // fulfilled it; the clock is not advanced any more.
        if (!engine.Pass())
            return done();
        h.clock.Advance(100);
    }
    return false;
}

} // namespace quen::testing
