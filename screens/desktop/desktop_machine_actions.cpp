/*
 * Changes the X display's size and screen saver for the session, and keeps a second process ready
 * to undo it. The first change of each kind records the state before it and sends it down a pipe
 * as a text line; undoing the change drops the record and sends a matching "clear" line. The guard
 * at the other end keeps only the latest state, and acts when the pipe closes with something still
 * recorded. Without an X connection the display setters do nothing, while sizes come from Qt and
 * fonts still register.
 */
#include "screens/desktop/desktop_machine_actions.h"

#include "foundation/event_log.h"
#include "screens/desktop/x11_display.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace quen {
namespace {

// The guard gets this number as text in the execl arguments, so the two must change together.
constexpr int kGuardFd = 3;

} // namespace

bool RunningOnX11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

DesktopMachineActions::DesktopMachineActions(bool touchDisplay)
{
    if (touchDisplay)
        x_ = X11Display::Open();
    if (x_)
        StartGuard();
}

DesktopMachineActions::~DesktopMachineActions() { RestoreDisplay(); }

// If the pipe or the fork fails, guardPipe_ stays invalid: display changes still work, only
// without a guard behind them.
void DesktopMachineActions::StartGuard()
{
    int fds[2];
    // O_CLOEXEC makes the child's copy of the write end vanish at exec. If the guard kept one, its
    // own read would never reach end of file after this process died.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    UniqueFd readEnd(fds[0]), writeEnd(fds[1]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        ::dup2(fds[0], kGuardFd); // the copy stays open across exec
        ::setsid();               // a Ctrl+C at the terminal is not for the guard
        ::execl("/proc/self/exe", "quenvarith", "--display-guard", "3", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Only the guard may hold a read end, so that a write after its death fails instead of filling
    // a pipe nobody reads.
    readEnd.Reset();
    if (pid < 0)
        return;
    guardPipe_ = std::move(writeEnd);
    // A guard that is gone must not kill us with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

void DesktopMachineActions::TellGuard(const std::string& line)
{
    if (!guardPipe_.Valid())
        return;
    const std::string text = line + "\n";
    // After a failed write the pipe is dropped, and later calls return at the check above.
    if (::write(guardPipe_.Get(), text.data(), text.size()) < 0)
        guardPipe_.Reset();
}

int DesktopMachineActions::ScreenWidth()
{
    if (x_)
        return x_->Width();
    // In the screen's own pixels, whatever scaling the desktop asks for.
    QScreen* screen = QGuiApplication::primaryScreen();
    // Qt's size is in logical pixels: 1280 at a ratio of 1.5 gives 1920.
    return screen ? qRound(screen->size().width() * screen->devicePixelRatio()) : 1024;
}

int DesktopMachineActions::ScreenHeight()
{
    if (x_)
        return x_->Height();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->size().height() * screen->devicePixelRatio()) : 768;
}

void DesktopMachineActions::SetDisplayMode(int width, int height)
{
    if (!x_)
        return;
    // Read before the switch, as this is the size to go back to.
    const int oldWidth = x_->Width(), oldHeight = x_->Height();
    if (!x_->SetSize(width, height)) {
        LogEvent("display " + std::to_string(width) + "x" + std::to_string(height) + " : not offered, kept " +
                 std::to_string(oldWidth) + "x" + std::to_string(oldHeight));
        return;
    }
    // Only the first change records a size. From 1920x1080 to 1024x768 stores 1920x1080; going on
    // to 800x600 takes neither branch; returning to 1920x1080 clears the record here and in the
    // guard.
    if (!sizeBefore_) {
        sizeBefore_ = std::make_pair(oldWidth, oldHeight);
        TellGuard("size " + std::to_string(oldWidth) + " " + std::to_string(oldHeight));
    } else if (sizeBefore_->first == width && sizeBefore_->second == height) {
        sizeBefore_.reset();
        TellGuard("clear size");
    }
}

void DesktopMachineActions::SetScreenSaving(bool on)
{
    if (!x_)
        return;
    if (!on) {
        // A second "off" must not take a new snapshot, or the switched-off settings would replace
        // the operator's own.
        if (!saverBefore_) {
            saverBefore_ = std::make_unique<ScreenSaverSettings>(x_->SaverSettings());
            const ScreenSaverSettings& s = *saverBefore_;
            std::ostringstream line;
            // RunDisplayGuard reads these five numbers back in this order; change both together.
            line << "saver " << s.timeout << ' ' << s.interval << ' ' << s.preferBlanking << ' ' << s.allowExposures
                 << ' ' << (s.dpmsEnabled ? 1 : 0);
            TellGuard(line.str());
        }
        x_->SaverOff();
        return;
    }
    x_->SaverOn(saverBefore_ ? *saverBefore_ : ScreenSaverSettings{});
    saverBefore_.reset();
    TellGuard("clear saver");
}

void DesktopMachineActions::RestoreDisplay()
{
    if (!x_)
        return;
    // Each restore clears its own record when it succeeds, which makes a second call find nothing
    // to do. A refused size stays recorded, and the guard still has it too.
    if (sizeBefore_)
        SetDisplayMode(sizeBefore_->first, sizeBefore_->second);
    if (saverBefore_)
        SetScreenSaving(true);
}

void DesktopMachineActions::RegisterFont(const std::filesystem::path& file)
{
    // The absolute path is the key, so a relative and a full path to one file find the same entry.
    // Registrations are not counted: one UnregisterFont undoes any number of them.
    const std::string key = std::filesystem::absolute(file).string();
    if (fonts_.count(key))
        return;
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(key));
    // Qt returns -1 for a font it cannot load; that is not stored, so a later call tries again.
    if (id >= 0)
        fonts_[key] = id;
    else
        LogEvent("font " + file.string() + " : cannot be loaded");
}

void DesktopMachineActions::UnregisterFont(const std::filesystem::path& file)
{
    const auto it = fonts_.find(std::filesystem::absolute(file).string());
    if (it == fonts_.end())
        return;
    QFontDatabase::removeApplicationFont(it->second);
    fonts_.erase(it);
}

// Returns 0 when nothing was left to restore or the restore was carried out, and 1 when no X
// server could be reached.
int RunDisplayGuard(int fd)
{
    bool restoreSize = false, restoreSaver = false;
    int width = 0, height = 0;
    ScreenSaverSettings saver;
    std::string pending;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file means that the program has gone, however it ended; a read error other than
        // EINTR is treated the same.
        if (n <= 0)
            break;
        // A read may end in the middle of a line: "size 1920 10" waits in pending until "80\n"
        // completes it.
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::istringstream line(pending.substr(0, end));
            pending.erase(0, end + 1);
            std::string word;
            line >> word;
            if (word == "size") {
                int w = 0, h = 0;
                // Parsed into locals first, so an incomplete line leaves the last good values in
                // place.
                if (line >> w >> h) {
                    width = w;
                    height = h;
                    restoreSize = true;
                }
            } else if (word == "saver") {
                ScreenSaverSettings s;
                int dpms = 0;
                if (line >> s.timeout >> s.interval >> s.preferBlanking >> s.allowExposures >> dpms) {
                    s.dpmsEnabled = dpms != 0;
                    saver = s;
                    restoreSaver = true;
                }
            } else if (word == "clear") {
                line >> word;
                if (word == "size")
                    restoreSize = false;
                else if (word == "saver")
                    restoreSaver = false;
            }
        }
    }
    if (!restoreSize && !restoreSaver)
        return 0;
    auto x = X11Display::Open();
    if (!x)
        return 1;
    if (restoreSize)
        x->SetSize(width, height);
    if (restoreSaver)
        x->SaverOn(saver);
    return 0;
}

} // namespace quen
