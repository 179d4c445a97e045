#include "console/usb_transport.h"

#include <hidapi.h>

#include <array>

namespace quen {
namespace {

constexpr int kReadTimeoutMs = 100;
constexpr std::size_t kOutputReport = 11; // report number 0, then the 10-byte command buffer
constexpr std::size_t kInputReport = 10;  // the reply is its first six bytes

// Four entries as the console family defines them; the console is entry 1.
std::array<hid_device*, 5>& DeviceTable()
{
    static std::array<hid_device*, 5> table{};
    return table;
}

hid_device*& ConsoleEntry() { return DeviceTable()[1]; }

// The library's text of its last failure outside a device; empty when it
// has none ("Success"). Its characters beyond one byte become '?'.
std::string LibraryReason()
{
    const wchar_t* text = hid_error(nullptr);
    std::string reason;
    for (; text && *text; ++text)
        reason += *text < 0x100 ? static_cast<char>(*text) : '?';
    return reason == "Success" ? std::string() : reason;
}

void TellReason(std::string* why)
{
    if (why)
        *why = LibraryReason();
}

ConsoleReply UsbExchange(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2)
{
    // Stays all zeros on every early return, so a caller sees a failed exchange as a zero reply.
    ConsoleReply reply{};
    hid_device* device = ConsoleEntry();
    if (!device)
        return reply;
    std::array<unsigned char, kOutputReport> report{};
    report[1] = command;
    report[2] = arg1;
    report[3] = arg2;
    if (hid_write(device, report.data(), report.size()) != static_cast<int>(kOutputReport))
        return reply;
    std::array<unsigned char, kInputReport> input{};
    if (hid_read_timeout(device, input.data(), input.size(), kReadTimeoutMs) != static_cast<int>(kInputReport))
        return reply;
    for (std::size_t i = 0; i < reply.size(); ++i)
        reply[i] = input[i];
    return reply;
}

} // namespace

bool InitUsbLibrary(std::string* why)
{
    if (hid_init() == 0)
        return true;
    TellReason(why);
    return false;
}

bool OpenUsb(std::uint16_t vendorId, std::uint16_t productId, std::string* why)
{
    if (!dynamic_cast<UsbTransport*>(&Console()))
        SetConsole(std::make_unique<UsbTransport>());
    hid_device*& entry = ConsoleEntry();
    if (!entry) {
        entry = hid_open(vendorId, productId, nullptr);
        if (!entry)
            TellReason(why);
    }
    return entry != nullptr;
}

void ForgetUsbDevice()
{
    hid_device*& entry = ConsoleEntry();
    if (entry)
        hid_close(entry);
    // Without this, IsOpen would still report true and OpenUsb would skip reopening.
    entry = nullptr;
}

bool UsbDeviceHeld() { return ConsoleEntry() != nullptr; }

bool UsbTransport::IsOpen() const { return UsbDeviceHeld(); }

ConsoleReply UsbTransport::Exchange(std::uint8_t command) { return UsbExchange(command, 0, 0); }

std::uint8_t UsbTransport::Exchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2)
{
    // The second reply byte, hence 0 on failure too.
    return UsbExchange(command, arg1, arg2)[1];
}

} // namespace quen
