#include "console/console_link.h"

namespace quen {
namespace {

class ClosedLink final : public ConsoleTransport {
public:
    bool IsOpen() const override { return false; }
    ConsoleReply Exchange(std::uint8_t) override { return {}; }
    std::uint8_t Exchange3(std::uint8_t, std::uint8_t, std::uint8_t) override { return 0; }
};

std::unique_ptr<ConsoleTransport>& Slot()
{
    static std::unique_ptr<ConsoleTransport> link = std::make_unique<ClosedLink>();
    return link;
}

} // namespace

ConsoleTransport& Console() { return *Slot(); }

void SetConsole(std::unique_ptr<ConsoleTransport> link)
{
    Slot() = link ? std::move(link) : std::make_unique<ClosedLink>();
}

} // namespace quen
