/*
 * Owns the one link behind Console() and lets SetConsole swap it at run time. The slot is never
 * empty: it starts with a link that answers zeros, and a null link puts such a one back.
 * SetConsole destroys the link it replaces, so a reference from Console() holds only until the
 * next call, while ProcessConsole() looks the slot up anew each time.
 */
#include "console/console_link.h"

namespace quen {
namespace {

class ClosedLink final : public ConsoleTransport {
public:
    bool IsOpen() const override { return false; }
    ConsoleReply Exchange(std::uint8_t) override { return {}; }
    std::uint8_t Exchange3(std::uint8_t, std::uint8_t, std::uint8_t) override { return 0; }
};

// Every call goes to the link set at the time of the call.
class ProcessLink final : public ConsoleTransport {
public:
    bool IsOpen() const override { return Console().IsOpen(); }
    ConsoleReply Exchange(std::uint8_t command) override { return Console().Exchange(command); }
    // Forwarded as well, since the inherited version would guess the count from the bytes.
    CountedReply ExchangeCounted(std::uint8_t command) override { return Console().ExchangeCounted(command); }
    std::uint8_t Exchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2) override
    {
        return Console().Exchange3(command, arg1, arg2);
    }
};

std::unique_ptr<ConsoleTransport>& Slot()
{
    static std::unique_ptr<ConsoleTransport> link = std::make_unique<ClosedLink>();
    return link;
}

} // namespace

CountedReply ConsoleTransport::ExchangeCounted(std::uint8_t command)
{
    CountedReply counted{Exchange(command), 0};
    for (std::uint8_t b : counted.bytes)
        if (b != 0)
            counted.received = counted.bytes.size();
    return counted;
}

ConsoleTransport& Console() { return *Slot(); }

ConsoleTransport& ProcessConsole()
{
    static ProcessLink link;
    return link;
}

void SetConsole(std::unique_ptr<ConsoleTransport> link)
{
    Slot() = link ? std::move(link) : std::make_unique<ClosedLink>();
}

} // namespace quen
