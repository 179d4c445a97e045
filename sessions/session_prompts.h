// The windows a session opens over its screen. The modal ones block the pass
// that opened them (the loop polls nothing meanwhile, and keys go to the
// window); the others are shown without waiting. Texts are Windows-1252.
#pragma once

#include "sessions/session_view.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quen {

enum class Overlay { ImageTop, ImageBottom, VideoTop, VideoBottom };
enum class GraphicBars { Vertical, Horizontal };

// What a results window shows: the race of a GP, the GP standings or the
// GP qualifying.
struct ResultsWindowRequest {
    enum class Kind { Race, Gp, Qualifying } kind = Kind::Race;
    std::string gpFile;
    std::string race;      // race number text (Race)
    std::string gpTitle;
    std::string raceTitle; // (Race)
};

// A name box of the names window.
struct NameEntry {
    int lane = 0;
    std::string name;
};

class SessionPrompts {
public:
    virtual ~SessionPrompts() = default;

    // --- modal ---
    // Yes/no box; true for yes.
    virtual bool Confirm(const std::string& text) = 0;
    // Names window with one box per entry (race: the active lanes;
    // qualifying: one). On OK returns true with the typed names (already
    // upper-cased by the boxes).
    virtual bool EditNames(std::vector<NameEntry>& entries) = 0;
    // Zone dialog for a driver on a lane; the zone typed (a whole number) or
    // nothing when cancelled.
    virtual std::optional<int> AskZone(const std::string& driver, int lane) = 0;
    // The operator password prompt; true when the right password was given.
    virtual bool AskPassword() = 0;
    // One-line text input under a prompt; nothing when cancelled.
    virtual std::optional<std::string> InputText(const std::string& prompt) = 0;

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
