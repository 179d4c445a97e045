// The console as a USB HID device (hidapi). One device table entry holds the
// console; the link installed by OpenUsb always exchanges through it, so the
// link monitor can forget and reopen the device under the installed link.
#pragma once

#include "console/console_link.h"

#include <cstdint>
#include <string>

namespace quen {

// hid_init, once before the first OpenUsb. False when the library failed,
// with its reason in *why when it gives one.
bool InitUsbLibrary(std::string* why = nullptr);

// Installs the USB link as the process-wide console (if it is not already),
// then opens the device into the table entry unless it holds one already.
// True when the entry holds a device; otherwise *why holds the library's
// reason (no such device, no right to open it) when it gives one.
bool OpenUsb(std::uint16_t vendorId, std::uint16_t productId, std::string* why = nullptr);

// Empties the table entry (the device is closed: a dead handle kept open
// would leak one descriptor per reconnection).
void ForgetUsbDevice();

bool UsbDeviceHeld();

// The link over the table entry: 11-byte output report (report number 0,
// command, arg1, arg2, seven zeros), 10-byte input report read within 100 ms,
// the reply is its first six bytes. A short write or read gives zeros.
class UsbTransport final : public ConsoleTransport {
public:
    bool IsOpen() const override;
    ConsoleReply Exchange(std::uint8_t command) override;
    std::uint8_t Exchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2) override;
};

} // namespace quen
