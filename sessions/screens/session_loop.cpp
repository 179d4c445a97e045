/*
 * Runs a session engine from Enter to Exit, handling the application's events after each pass that
 * continues the loop.
 */
#include "sessions/screens/session_loop.h"

#include "sessions/session_core.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace quen {

bool RunSessionLoop(SessionCore& engine, const std::function<void()>& afterPass, const std::function<bool()>& stop)
{
    engine.Enter();
    bool stopAsked = false;
    while (engine.Pass()) {
        QCoreApplication::processEvents();
        if (afterPass)
            afterPass();
        // RequestStop is sent once; passes then go on until Pass returns false.
        if (!stopAsked && stop && stop()) {
            stopAsked = true;
            engine.RequestStop();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine.Exit();
    return engine.Result() && !stopAsked;
}

} // namespace quen
