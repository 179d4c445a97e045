// The machine's clock behind the sessions' PcClock port: the local time of
// day, the monotonic millisecond tick and the machine's short date.
#pragma once

#include "sessions/pc_clock.h"

namespace quen {

class SystemPcClock final : public PcClock {
public:
    LocalTime Now() const override;
    std::uint32_t TickMs() const override;
    std::string ShortDate() const override; // the machine's short date format
};

} // namespace quen
