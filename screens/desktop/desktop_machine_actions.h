// The machine-wide changes on the operator's desktop: under X11 the display
// mode, the screen saver and monitor power management; on any desktop the
// program's font for this session. A guard process puts the display back if
// the program dies without its shutdown.
#pragma once

#include "foundation/machine_actions.h"
#include "foundation/unique_fd.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quen {

class X11Display;
struct ScreenSaverSettings;

class DesktopMachineActions final : public MachineActions {
public:
    // touchDisplay false (asked to keep the display, or no X11 session): the
    // display and its saver are left as they are; fonts still register.
    explicit DesktopMachineActions(bool touchDisplay);
    ~DesktopMachineActions() override;

    int ScreenWidth() override;
    int ScreenHeight() override;
    void SetDisplayMode(int width, int height) override;
    void SetScreenSaving(bool on) override;
    void RegisterFont(const std::filesystem::path& file) override;
    void UnregisterFont(const std::filesystem::path& file) override;

    // Undoes what is still changed; safe to call more than once.
    void RestoreDisplay();

private:
    void TellGuard(const std::string& line);
    void StartGuard();

    std::unique_ptr<X11Display> x_;
    std::optional<std::pair<int, int>> sizeBefore_;
    std::unique_ptr<ScreenSaverSettings> saverBefore_;
    std::map<std::string, int> fonts_;
    UniqueFd guardPipe_;
};

// True when the session's display server is X11 (the toolkit's platform).
bool RunningOnX11();

// The guard: started by the program as "--display-guard FD". Reads what to
// restore from FD; when FD closes with something left, restores it.
int RunDisplayGuard(int fd);

} // namespace quen
