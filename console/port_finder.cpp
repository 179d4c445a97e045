/*
 * Gathers the selectable consoles from two searches: a walk through the device folder, backed by
 * sysfs, and hidapi's enumeration. FindConsoleChoices joins both into one list, which
 * FoundConsolesText turns into a message. SerialPortPresent applies the same terminal and UART
 * tests to a single configured name. File system errors are not reported: they end a walk or rule
 * a port out, so the result is a shorter list.
 */
#include "console/port_finder.h"

#include "console/serial_transport.h"
#include "console/usb_transport.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"

#include <hidapi.h>

#include <algorithm>
#include <cstdio>
#include <grp.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace quen {
namespace {

namespace fs = std::filesystem;

bool IsTerminal(const fs::path& path)
{
    // stat follows symbolic links, so a by-id link is judged by its target and a dangling one
    // fails.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// A ttyS node is always there; the kernel's tty class says whether a UART
// answered behind it: the legacy placeholders sit on the platform bus.
bool UartBehind(const std::string& name, const DeviceRoots& roots)
{
    std::error_code ec;
    const fs::path subsystem = fs::read_symlink(roots.sys / "class" / "tty" / name / "device" / "subsystem", ec);
    // A missing or unreadable link also counts as no UART. The last path component is the bus
    // name, so a target ending in "bus/pnp" passes.
    return !ec && subsystem.filename() != "platform";
}

bool StartsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Takes each wchar_t as one code point: 0xE9 becomes the bytes 0xC3 0xA9. Null gives an empty
// string, and code points from 0x10000 up are left out.
std::string Utf8OfWide(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text) {
        const auto c = static_cast<std::uint32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

std::vector<FoundSerialPort> FindSerialPorts(const DeviceRoots& roots)
{
    std::vector<FoundSerialPort> ports;
    std::error_code ec;
    const fs::path byId = roots.dev / "serial" / "by-id";
    // Without a by-id folder the constructor sets ec and the loop body never runs, which leads to
    // the fallback below.
    for (fs::directory_iterator entry(byId, ec); !ec && entry != fs::directory_iterator(); entry.increment(ec)) {
        if (!IsTerminal(entry->path()))
            continue; // a link left by a device that went away
        std::error_code resolved;
        const fs::path device = fs::canonical(entry->path(), resolved);
        // The link's own path is kept as the name, because the ttyUSB number behind it can change
        // when the device is plugged in again.
        ports.push_back({entry->path().string(), resolved ? entry->path().string() : device.string()});
    }
    if (ports.empty()) {
        // The constructor sets ec afresh, so a failure in the by-id folder does not stop this
        // walk.
        for (fs::directory_iterator entry(roots.dev, ec); !ec && entry != fs::directory_iterator();
             entry.increment(ec)) {
            const std::string name = entry->path().filename().string();
            const bool usb = StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM");
            if (!(usb || (StartsWith(name, "ttyS") && UartBehind(name, roots))) || !IsTerminal(entry->path()))
                continue;
            ports.push_back({entry->path().string(), entry->path().string()});
        }
    }
    // Directory order is unspecified; sorting keeps the list the same from call to call.
    std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return ports;
}

bool SerialPortPresent(std::string_view portName, const DeviceRoots& roots)
{
    std::string path = SerialDevicePath(portName);
    // Names under /dev are looked for under the roots' dev folder.
    if (StartsWith(path, "/dev/"))
        path = (roots.dev / path.substr(5)).string();
    if (!IsTerminal(path))
        return false;
    const std::string name = fs::path(path).filename().string();
    return !StartsWith(name, "ttyS") || UartBehind(name, roots);
}

std::vector<FoundUsbConsole> FindUsbConsoles(std::uint16_t vendorId, std::uint16_t productId)
{
    std::vector<FoundUsbConsole> found;
    hid_device_info* devices = hid_enumerate(vendorId, productId);
    std::set<std::string> seen; // a device shows one entry per HID interface
    for (const hid_device_info* d = devices; d; d = d->next) {
        const std::string serial = Utf8OfWide(d->serial_number);
        // insert reports false for a key already present, so the first entry of a serial number
        // wins.
        if (!seen.insert(serial.empty() ? std::string(d->path ? d->path : "") : serial).second)
            continue;
        found.push_back({d->vendor_id, d->product_id, Utf8OfWide(d->product_string)});
    }
    // The list belongs to hidapi until freed here; the strings kept in found are copies.
    hid_free_enumeration(devices);
    return found;
}

std::string UsbConsoleLabel(const FoundUsbConsole& console)
{
    char ids[16];
    std::snprintf(ids, sizeof ids, "%04X:%04X", console.vendorId, console.productId);
    return std::string("USB ") + ids + (console.product.empty() ? "" : " " + console.product);
}

std::vector<ConsoleChoice> FindConsoleChoices(bool usbIdsValid, std::uint16_t vendorId, std::uint16_t productId,
                                              const DeviceRoots& roots)
{
    std::vector<ConsoleChoice> choices;
    for (const FoundSerialPort& port : FindSerialPorts(roots))
        choices.push_back({port.name, false});
    // The ids are tested first, so the USB library is not started when they could not be read.
    if (usbIdsValid && InitUsbLibrary())
        for (const FoundUsbConsole& console : FindUsbConsoles(vendorId, productId))
            choices.push_back({UsbConsoleLabel(console), true});
    return choices;
}

std::string FoundConsolesText(const std::vector<ConsoleChoice>& choices)
{
    if (choices.empty())
        return MessageText("frase_no_port_found");
    std::string text = MessageText("frase_ports_found") + ":";
    for (std::size_t i = 0; i < choices.size(); ++i)
        text += (i ? ", " : " ") + Utf8ToCp1252(choices[i].value);
    return text;
}

std::string GroupToJoin(const fs::path& device)
{
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0 || info.st_gid == ::getegid())
        return {};
    // The first getgroups call only counts, the second fills the vector. A result of -1 is clamped
    // to 0, and the second resize drops slots that were not filled.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    if (std::find(groups.begin(), groups.end(), info.st_gid) != groups.end())
        return {};
    // getgrgid returns static storage, which the returned string copies. A group without an entry
    // is given by its number.
    if (const group* owner = ::getgrgid(info.st_gid))
        return owner->gr_name;
    return std::to_string(info.st_gid);
}

} // namespace quen
