// The X11 calls behind the desktop's machine-wide changes, on a connection of
// their own (the screens' toolkit keeps its own).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace quen {

struct ScreenSaverSettings {
    int timeout = 0;
    int interval = 0;
    int preferBlanking = 0;
    int allowExposures = 0;
    bool dpmsEnabled = false;
};

class X11Display {
public:
    // Nothing when no X server can be reached.
    static std::unique_ptr<X11Display> Open();
    ~X11Display();

    int Width() const;
    int Height() const;
    // False when the server offers no such size.
    bool SetSize(int width, int height);

    ScreenSaverSettings SaverSettings() const;
    // Off: no saver timeout, the saver suspended for as long as this
    // connection lives, monitor power management off.
    void SaverOff();
    // On again: the given timeout (the server's default when it was 0), power
    // management on.
    void SaverOn(const ScreenSaverSettings& before);

private:
    struct Connection;
    explicit X11Display(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> x_;
};

} // namespace quen
