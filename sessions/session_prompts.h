// The windows a session opens over its screen. None of them holds the loop:
// a box (a question the loop waits for) takes the keys while the passes go on
// reading the console, and its answer is taken on a later pass; the other
// windows are shown and left. Texts are Windows-1252.
#pragma once

#include "sessions/session_view.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quen {

enum class Overlay { ImageTop, ImageBottom, VideoTop, VideoBottom };
enum class GraphicBars { Vertical, Horizontal };

// What a results window shows: the race of a GP, the GP standings or the
// GP qualifying.
struct ResultsWindowRequest {
    enum class Kind { Race, Gp, Qualifying } kind = Kind::Race;
    std::string gpFile;
    std::string race; // race number text (Race)
    std::string gpTitle;
    std::string raceTitle; // (Race)
};

// A name box of the names window.
struct NameEntry {
    int lane = 0;
    std::string name;
};

// A box the loop waits for.
struct BoxRequest {
    enum class Kind {
        Confirm,  // yes/no question (text)
        Names,    // names window with one box per entry (race: the active lanes; qualifying: one)
        Zones,    // zone window: one row per entry (a driver ending his race, on his lane)
        Password, // the operator password prompt
        Input,    // one-line text input under a prompt (text)
    };
    Kind kind = Kind::Confirm;
    std::string text;
    int lane = 0;
    std::vector<NameEntry> names;

    static BoxRequest Confirm(std::string question) { return {Kind::Confirm, std::move(question), 0, {}}; }
    static BoxRequest Names(std::vector<NameEntry> entries) { return {Kind::Names, {}, 0, std::move(entries)}; }
    static BoxRequest Zones(std::vector<NameEntry> drivers) { return {Kind::Zones, {}, 0, std::move(drivers)}; }
    static BoxRequest Password() { return {Kind::Password, {}, 0, {}}; }
    static BoxRequest Input(std::string prompt) { return {Kind::Input, std::move(prompt), 0, {}}; }
};

// How the operator closed a box.
struct BoxAnswer {
    bool accepted = false;        // yes, OK, the right password
    std::vector<NameEntry> names; // Names on OK: the typed names (upper-cased by the boxes)
    std::vector<int> zones;       // Zones on OK: the whole number typed in each row, in order
    std::string text;             // Input on OK: the text typed
};

class SessionPrompts {
public:
    virtual ~SessionPrompts() = default;

    // --- boxes, one at a time ---
    // Shows the box and returns at once; the keys go to it until it closes.
    virtual void OpenBox(const BoxRequest& request) = 0;
    // The answer once the operator closed the box, given once; nothing while
    // it is still open.
    virtual std::optional<BoxAnswer> TakeAnswer() = 0;
    // Closes an open box without an answer (its question no longer applies).
    virtual void CloseBox() = 0;

    // --- not modal ---
    virtual void ShowHelp(SessionMode mode) = 0;
    // Results window: filled and shown, its own wall clock stopped.
    virtual void ShowResults(const ResultsWindowRequest& request) = 0;
    virtual bool ResultsVisible() const = 0;
    virtual void HideResults() = 0;
    // The clock of the visible results window.
    virtual void SetResultsClock(const std::string& text) = 0;
    // Hides the overlay when visible, else loads it for the mode and shows it;
    // the keyboard stays with the session screen.
    virtual void ToggleOverlay(Overlay overlay, SessionMode mode) = 0;
    virtual bool BarsVisible(GraphicBars bars) const = 0;
    virtual void HideBars(GraphicBars bars) = 0;
    // Shows the bars window: with lap counts (lanes 1..8) and the scale, or
    // reset (no counts) when laps is empty.
    virtual void ShowBars(GraphicBars bars, const std::optional<std::array<int, 8>>& laps, int scale) = 0;
    // Session preparation: both bar windows reset, the visible ones redrawn.
    virtual void ResetBars() = 0;
    // Lane table redrawn: the visible bar windows get the new counts.
    virtual void UpdateBars(const std::array<int, 8>& laps, int scale) = 0;
    // Lets the toolkit paint (a window just hidden) before a blocking sound.
    virtual void ProcessMessages() = 0;
};

} // namespace quen
