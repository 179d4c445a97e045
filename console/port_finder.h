// The consoles an operator can pick: the serial ports present on this
// machine and the USB consoles of the configured vendor and product ids, and
// why a serial port cannot be opened by this user (the group to join).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quen {

// Where the devices are looked for: "/dev" and "/sys", a scratch folder in tests.
struct DeviceRoots {
    std::filesystem::path dev = "/dev";
    std::filesystem::path sys = "/sys";
};

struct FoundSerialPort {
    std::string name;   // what goes into comm_port: the stable by-id path, else the device's
    std::string device; // the terminal it leads to
};

// The links of dev/serial/by-id whose terminal exists, by name; when there
// are none, the ttyUSB*, ttyACM* and ttyS* terminals present. A ttyS node is
// a port only when the kernel found a UART behind it (not the placeholders of
// the platform's legacy ports).
std::vector<FoundSerialPort> FindSerialPorts(const DeviceRoots& roots = {});

// Whether the port that comm_port names (as SerialDevicePath reads it) is there.
bool SerialPortPresent(std::string_view portName, const DeviceRoots& roots = {});

struct FoundUsbConsole {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string product; // the device's own name, UTF-8, may be empty
};

// The USB HID devices with these ids (hidapi's enumeration; one console per
// device, whatever its interfaces). Needs InitUsbLibrary.
std::vector<FoundUsbConsole> FindUsbConsoles(std::uint16_t vendorId, std::uint16_t productId);

// "USB 1234:1020" and the product's name when it has one.
std::string UsbConsoleLabel(const FoundUsbConsole& console);

// Every console an operator may pick, serial ports first: the comm_port
// value or the USB label of each (UTF-8). The USB consoles are looked for
// only when the ids could be read.
struct ConsoleChoice {
    std::string value; // a serial port's name, or the USB console's label
    bool usb = false;
};
std::vector<ConsoleChoice> FindConsoleChoices(bool usbIdsValid, std::uint16_t vendorId, std::uint16_t productId,
                                              const DeviceRoots& roots = {});

// "Ports found: a, b" in the program's language (Windows-1252), or that
// none was found.
std::string FoundConsolesText(const std::vector<ConsoleChoice>& choices);

// After an open refused for want of permission: the group owning the device
// when this process is not in it, else empty.
std::string GroupToJoin(const std::filesystem::path& device);

} // namespace quen
