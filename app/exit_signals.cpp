/*
 * Moves termination signals out of the signal handler: NoteSignal only writes the signal's number
 * into a pipe, as write() is allowed there, and a socket notifier reads it in the event loop and
 * calls the handler.
 */
#include "app/exit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quen {
namespace {

int g_pipe[2] = {-1, -1};

extern "C" void NoteSignal(int signal)
{
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void OnTerminationSignal(std::function<void(int)> handler)
{
    // A second call changes nothing; without a pipe the signals keep their former action.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Owned by the application object: it goes with it at exit.
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler = std::move(handler)] {
        unsigned char byte = 0;
        while (::read(g_pipe[0], &byte, 1) == 1)
            handler(byte);
    });
    // Installed last, when the pipe NoteSignal writes to exists.
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(signal, &action, nullptr);
}

} // namespace quen
