/*
 * Works the X server through one connection of its own: reads the screen size, switches the
 * display mode through RandR, and turns the screen saver and DPMS off and on. Open hands out an
 * object only once the connection stands, so the other methods use it unchecked. To get the old
 * saver back, a caller takes SaverSettings before SaverOff and passes that copy to SaverOn. The
 * changes end in XSync, so the server has handled them before the method returns.
 */
#include "screens/desktop/x11_display.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

namespace quen {

struct X11Display::Connection {
    Display* display = nullptr;
    // The display is still null when Open gives up on a failed connection, and XCloseDisplay must
    // not be given null.
    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }
};

std::unique_ptr<X11Display> X11Display::Open()
{
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(nullptr);
    if (!connection->display)
        return nullptr;
    return std::unique_ptr<X11Display>(new X11Display(std::move(connection)));
}

X11Display::X11Display(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}
X11Display::~X11Display() = default;

int X11Display::Width() const { return DisplayWidth(x_->display, DefaultScreen(x_->display)); }
int X11Display::Height() const { return DisplayHeight(x_->display, DefaultScreen(x_->display)); }

bool X11Display::SetSize(int width, int height)
{
    Display* d = x_->display;
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(d, &eventBase, &errorBase))
        return false;
    const Window root = DefaultRootWindow(d);
    XRRScreenConfiguration* config = XRRGetScreenInfo(d, root);
    if (!config)
        return false;
    int count = 0;
    XRRScreenSize* sizes = XRRConfigSizes(config, &count);
    // Stays -1 when no size matches exactly, and the mode is then left alone; with several matches
    // the last one wins.
    int chosen = -1;
    for (int i = 0; i < count; ++i)
        if (sizes[i].width == width && sizes[i].height == height)
            chosen = i;
    bool done = false;
    if (chosen >= 0) {
        // The current rotation is read and passed back, so that only the size changes.
        Rotation rotation = 0;
        XRRConfigCurrentConfiguration(config, &rotation);
        done = XRRSetScreenConfig(d, config, root, chosen, rotation, CurrentTime) == Success;
    }
    // Reached with or without a match; it also releases the sizes array, which belongs to config.
    XRRFreeScreenConfigInfo(config);
    XSync(d, False);
    return done;
}

ScreenSaverSettings X11Display::SaverSettings() const
{
    ScreenSaverSettings s;
    XGetScreenSaver(x_->display, &s.timeout, &s.interval, &s.preferBlanking, &s.allowExposures);
    int dummy = 0;
    if (DPMSQueryExtension(x_->display, &dummy, &dummy) && DPMSCapable(x_->display)) {
        CARD16 level = 0;
        BOOL enabled = False;
        DPMSInfo(x_->display, &level, &enabled);
        s.dpmsEnabled = enabled;
    }
    return s;
}

void X11Display::SaverOff()
{
    Display* d = x_->display;
    // Read first so that only the timeout changes: 0 disables the saver, the other three values go
    // back as they were.
    const ScreenSaverSettings s = SaverSettings();
    XSetScreenSaver(d, 0, s.interval, s.preferBlanking, s.allowExposures);
    int dummy = 0;
    if (XScreenSaverQueryExtension(d, &dummy, &dummy))
        XScreenSaverSuspend(d, True);
    if (DPMSQueryExtension(d, &dummy, &dummy) && DPMSCapable(d))
        DPMSDisable(d);
    XSync(d, False);
}

void X11Display::SaverOn(const ScreenSaverSettings& before)
{
    Display* d = x_->display;
    int dummy = 0;
    // Pairs with the suspend in SaverOff. The server counts suspends per client, so each one needs
    // its own release.
    if (XScreenSaverQueryExtension(d, &dummy, &dummy))
        XScreenSaverSuspend(d, False);
    // A timeout of 600 goes back as 600; 0 becomes -1, which asks for the server's default,
    // because 0 would keep the saver disabled.
    XSetScreenSaver(d, before.timeout > 0 ? before.timeout : -1, before.interval, before.preferBlanking,
                    before.allowExposures);
    if (DPMSQueryExtension(d, &dummy, &dummy) && DPMSCapable(d))
        DPMSEnable(d);
    XSync(d, False);
}

} // namespace quen
