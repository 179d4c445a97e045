// The console on a serial port (a character device with termios).
#pragma once

#include "console/console_link.h"
#include "foundation/unique_fd.h"

#include <mutex>
#include <string>
#include <string_view>

namespace quen {

// "COMn" is /dev/ttyS(n-1), a name beginning with "/" stands as it is, any
// other name is looked up under /dev/ ("ttyUSB0" -> "/dev/ttyUSB0").
std::string SerialDevicePath(std::string_view portName);

class SerialTransport final : public ConsoleTransport {
public:
    SerialTransport() = default;
    SerialTransport(const SerialTransport&) = delete;
    SerialTransport& operator=(const SerialTransport&) = delete;
    ~SerialTransport() override;

    // Opens the port for this program alone, raw 8N1 at the baud rate. Any port
    // held before is closed first. On failure the transport is closed and
    // *error (when given) says why.
    bool Open(std::string_view portName, int baudRate, std::string* error = nullptr);
    void Close();
    // Opens again the port of the last Open (after the line hung up).
    bool Reopen(std::string* error = nullptr);
    // False once an exchange brought no whole reply (a silent console, a
    // line that failed or hung up), until one does again.
    bool Answering() const;

    bool IsOpen() const override;
    // Each exchange holds the serial lock, drops input left from earlier
    // exchanges, writes the command and reads up to six bytes within 100 ms.
    ConsoleReply Exchange(std::uint8_t command) override;
    CountedReply ExchangeCounted(std::uint8_t command) override;
    std::uint8_t Exchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2) override;

private:
    CountedReply Transfer(const std::uint8_t* bytes, std::size_t count);

    mutable std::mutex lock_;
    UniqueFd fd_;
    std::string portName_;
    int baudRate_ = 0;
    bool answering_ = true;
};

// Opens the serial console and installs it as the process-wide link (a failed
// open leaves the closed link installed, and *error says why).
bool OpenSerial(std::string_view portName, int baudRate, std::string* error = nullptr);

} // namespace quen
