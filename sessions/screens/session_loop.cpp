#include "sessions/screens/session_loop.h"

#include "sessions/session_core.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace quen {

void BetweenPasses()
{
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool RunSessionLoop(SessionCore& engine, const std::function<void()>& afterPass)
{
    if (!afterPass)
        return engine.Run(BetweenPasses);
    return engine.Run([&] {
        QCoreApplication::processEvents();
        afterPass();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

} // namespace quen
