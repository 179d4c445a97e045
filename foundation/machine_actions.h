// The machine-wide changes a race display makes at start and undoes at exit:
// display mode, screen saving and power saving, the program's font file.
#pragma once

#include <filesystem>

namespace quen {

class MachineActions {
public:
    virtual ~MachineActions() = default;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    virtual void SetDisplayMode(int width, int height) = 0;
    // Screen saver, then monitor power-off, then low-power mode.
    virtual void SetScreenSaving(bool on) = 0;
    virtual void RegisterFont(const std::filesystem::path& file) = 0;
    virtual void UnregisterFont(const std::filesystem::path& file) = 0;
};

// Changes nothing: for tests, and where no display may be touched.
class NoMachineActions final : public MachineActions {
public:
    int ScreenWidth() override { return 1024; }
    int ScreenHeight() override { return 768; }
    void SetDisplayMode(int, int) override {}
    void SetScreenSaving(bool) override {}
    void RegisterFont(const std::filesystem::path&) override {}
    void UnregisterFont(const std::filesystem::path&) override {}
};

} // namespace quen
