// A USB console behind the hidapi calls the transport makes, for the tests of
// this executable: hid_init, hid_open, hid_write, hid_read_timeout, hid_close,
// hid_error and the (always empty) hid_enumerate are defined in
// fake_hidapi.cpp with hidapi's own declarations.
#pragma once

#include "console/sim/simulated_console.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quen::test {

struct FakeHid {
    sim::ManualClock clock;
    sim::SimulatedConsole console{clock, sim::SimOptions{}};

    bool plugged = true; // hid_open finds the device; writes reach it
    std::uint16_t vendorId = 0x1234;
    std::uint16_t productId = 0x1020;
    std::optional<int> readLength;  // forces what hid_read_timeout returns
    std::optional<int> writeResult; // forces what hid_write returns
    int initResult = 0;             // what hid_init returns
    std::wstring openRefusal = L"Failed to open a device with path '/dev/hidraw3': Permission denied";
    std::wstring lastError; // what hid_error(NULL) tells; empty: "Success"

    int initCalls = 0;
    int openCalls = 0;
    int closeCalls = 0;
    int openDevices = 0;                           // opened and not closed
    std::vector<std::vector<std::uint8_t>> writes; // every output report
    std::vector<int> readTimeouts;
};

// Resets the fake to a plugged console with nothing recorded.
FakeHid& ResetFakeHid();
FakeHid& Hid();

} // namespace quen::test
