/*
 * Stands in for the hidapi library by defining its functions over one shared FakeHid, which holds
 * the simulated console, the settings a test forces and the calls recorded. A write hands the
 * command to the console and parks its reply in the device handle, and the next read takes it from
 * there. Tests steer failures through the FakeHid fields between calls.
 */
#include "tests/console/fake_hidapi.h"

#include <hidapi.h>

#include <algorithm>
#include <memory>

struct hid_device_ {
    std::vector<unsigned char> input; // the input report waiting to be read
    bool unplugged = false;           // the device went away after opening
};

namespace quen::test {
namespace {

std::unique_ptr<FakeHid>& Instance()
{
    static std::unique_ptr<FakeHid> fake = std::make_unique<FakeHid>();
    return fake;
}

} // namespace

// Destroys the previous fake, so references obtained earlier are dead. Handles are not owned by
// it: close them first, or openDevices, which starts again at 0, goes negative.
FakeHid& ResetFakeHid()
{
    Instance() = std::make_unique<FakeHid>();
    return *Instance();
}

FakeHid& Hid() { return *Instance(); }

} // namespace quen::test

using quen::test::Hid;

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    auto& hid = Hid();
    ++hid.initCalls;
    hid.lastError = hid.initResult == 0 ? L"" : L"hid_init: couldn't initialize udev";
    return hid.initResult;
}

// The consoles offered to the operator are not this fake's business: none.
hid_device_info* HID_API_EXPORT HID_API_CALL hid_enumerate(unsigned short, unsigned short) { return nullptr; }

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(hid_device_info*) {}

const wchar_t* HID_API_EXPORT HID_API_CALL hid_error(hid_device* device)
{
    // The pointer leads into lastError and holds only until that text changes.
    return device || Hid().lastError.empty() ? L"Success" : Hid().lastError.c_str();
}

hid_device* HID_API_EXPORT HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t* serial_number)
{
    auto& hid = Hid();
    ++hid.openCalls;
    if (!hid.plugged || vendor_id != hid.vendorId || product_id != hid.productId || serial_number) {
        hid.lastError = hid.openRefusal;
        return nullptr;
    }
    hid.lastError.clear();
    ++hid.openDevices;
    return new hid_device_;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* device)
{
    ++Hid().closeCalls;
    --Hid().openDevices;
    delete device;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* device, const unsigned char* data, size_t length)
{
    auto& hid = Hid();
    hid.writes.emplace_back(data, data + length);
    // A forced result comes after the recording but before the console, which never sees the
    // command.
    if (hid.writeResult)
        return *hid.writeResult;
    // The mark stays on the handle: plugging the console in again does not revive it, only a new
    // hid_open does.
    if (!hid.plugged)
        device->unplugged = true;
    if (device->unplugged)
        return -1;
    // The console answers the command in bytes 1 to 3; the input report is its
    // six-byte reply padded to ten.
    auto reply = hid.console.Command(data[1], data[2], data[3]);
    // A silent console still takes the write; with no input waiting, the read then returns 0, as
    // on a timeout.
    if (reply.empty())
        return static_cast<int>(length);
    device->input.assign(10, 0);
    std::copy(reply.begin(), reply.end(), device->input.begin());
    return static_cast<int>(length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* device, unsigned char* data, size_t length,
                                                 int milliseconds)
{
    auto& hid = Hid();
    hid.readTimeouts.push_back(milliseconds);
    if (device->unplugged)
        return -1;
    int n = static_cast<int>(std::min(length, device->input.size()));
    // The forced length may exceed what is waiting, so the copy below is also limited by the input
    // size.
    if (hid.readLength)
        n = std::min(*hid.readLength, static_cast<int>(length));
    std::copy_n(device->input.begin(), std::min<std::size_t>(static_cast<std::size_t>(n), device->input.size()), data);
    // A report is delivered once.
    device->input.clear();
    return n;
}
