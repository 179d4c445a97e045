// What the session engines show. The screens implement these views with Qt;
// tests record the calls. Every text is Windows-1252. The engines call the
// setters in every pass that has something to show: a view writes a text to
// the screen only when it differs from what is there.
#pragma once

#include <string>
#include <vector>

namespace quen {

enum class SessionMode { Race, Qualifying, Practice };
enum class ClockColor { Red, Green, Yellow };

// The screen frame around every session screen.
class FrameView {
public:
    virtual ~FrameView() = default;
    // Title lines and message line; the frame shows them upper-cased.
    virtual void SetTitleA(const std::string& text) = 0;
    virtual void SetTitleB(const std::string& text) = 0;
    virtual void SetMessages(const std::string& text) = 0;
    // The message line in red (a console that does not answer) or as usual.
    virtual void SetMessagesAlert(bool alert) = 0;
    // The clock box.
    virtual void SetClockText(const std::string& text) = 0;
    virtual void SetClockColor(ClockColor color) = 0;
    // The frame's own time-of-day clock: race and qualifying stop it while
    // their loop runs (the clock box then shows session times).
    virtual void SetWallClockRunning(bool running) = 0;
};

// One lane row of the race table, in display order (leader first).
struct RaceLaneRow {
    int lane = 0;
    std::string laps, lastLap, best, mean; // texts as shown
    std::string driver;                    // with "/zone" on lane 1 when it has one
    bool passFlag = false;                 // laps cell inverted
    bool holdsBest = false;                // best cell inverted
};

// A row of a classification panel (race: laps and "+laps behind";
// qualifying: best and "+gap").
struct StandingPanelRow {
    std::string position, driver, value, gap;
    bool current = false; // qualifying: the driver now running (black on yellow)
};

// A row of a "nexts" panel: race — lane, next driver, colour name (with
// "/zone" on row 1); qualifying — run number, driver, colour name.
struct NextPanelRow {
    std::string number, driver, colorName;
    int lane = 0; // the lane whose colour the colour name is written in
};

class RaceView : public FrameView {
public:
    // The whole lane table: exactly one row per active lane, top to bottom.
    virtual void ShowLaneRows(const std::vector<RaceLaneRow>& rows) = 0;
    // Only the best cells of the rows shown (texts and inverted style).
    virtual void ShowBestCells(const std::vector<RaceLaneRow>& rows) = 0;
    // At most eight rows; empty clears the panel.
    virtual void ShowStandings(const std::vector<StandingPanelRow>& rows) = 0;
    virtual void ShowNexts(const std::vector<NextPanelRow>& rows) = 0;
};

// The running driver's block of the qualifying screen.
struct QualifyingRunDisplay {
    int lane = 0;
    std::string driver, lastLap, laps, best;
    bool passFlag = false; // laps tag and cell inverted
};

// One row of the lap column (at most eight, oldest at the top).
struct LapColumnRow {
    std::string number, time;
};

class QualifyingView : public FrameView {
public:
    virtual void ShowRun(const QualifyingRunDisplay& run) = 0;
    virtual void ShowLapColumn(const std::vector<LapColumnRow>& rows) = 0;
    virtual void ShowStandings(const std::vector<StandingPanelRow>& rows) = 0;
    virtual void ShowNexts(const std::vector<NextPanelRow>& rows) = 0;
};

// One lane of the practice table (rows stay in lane order).
struct PracticeRow {
    int lane = 0;
    // Without time only the remaining cell changes ("00:00:00" in the dim
    // colour); the other cells keep their last texts.
    bool hasTime = false;
    std::string laps, lastLap, best, lastFour, remaining;
    bool passFlag = false;   // laps cell inverted
    bool speechLane = false; // last-lap cell inverted
    bool holdsBest = false;  // best cell inverted
};

class PracticeView : public FrameView {
public:
    // One row per active lane, in lane order.
    virtual void ShowPracticeRows(const std::vector<PracticeRow>& rows) = 0;
};

} // namespace quen
