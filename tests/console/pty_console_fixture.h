// A simulated console served on a real pseudo-terminal by a thread of the test.
#pragma once

#include "console/sim/pty_console_server.h"

#include <gtest/gtest.h>
#include <thread>

namespace quen::test {

class PtyConsoleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(server.Open(&error)) << error;
        thread = std::thread([this] { server.Run(); });
    }
    void TearDown() override
    {
        server.Stop();
        thread.join();
    }
    const std::string& Path() const { return server.TerminalPath(); }

    sim::ManualClock clock;
    sim::SimulatedConsole console{clock, sim::SimOptions{}};
    sim::PtyConsoleServer server{console};
    std::thread thread;
};

} // namespace quen::test
