// Key codes as the screens hand them to the logic: 16-bit virtual-key codes
// (letters and digits are their upper-case ASCII codes) and a modifier byte.
#pragma once

#include <cstdint>
#include <mutex>

namespace quen {

namespace key {
inline constexpr std::uint16_t Back = 0x08, Tab = 0x09, Enter = 0x0D, Escape = 0x1B, Space = 0x20;
inline constexpr std::uint16_t PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24;
inline constexpr std::uint16_t Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
inline constexpr std::uint16_t Insert = 0x2D, Delete = 0x2E;
inline constexpr std::uint16_t F1 = 0x70, F2 = 0x71, F3 = 0x72, F4 = 0x73, F5 = 0x74, F6 = 0x75, F7 = 0x76, F8 = 0x77,
                               F9 = 0x78, F10 = 0x79, F11 = 0x7A, F12 = 0x7B;
inline constexpr std::uint16_t NumPlus = 107, NumMinus = 109, Plus = 187, Minus = 189;
} // namespace key

namespace shift {
inline constexpr std::uint8_t Shift = 1, Alt = 2, Ctrl = 4;
} // namespace shift

struct KeyPress {
    std::uint16_t key = 0; // 0: no key
    std::uint8_t shift = 0;
};

// A one-slot mailbox: a newer key overwrites one not yet taken.
class KeyMailbox {
public:
    void PostKey(std::uint16_t key, std::uint8_t shiftState)
    {
        std::lock_guard lock(mutex_);
        if (key != 0)
            slot_ = {key, shiftState};
    }
    KeyPress TakeKey()
    {
        std::lock_guard lock(mutex_);
        KeyPress taken = slot_;
        slot_ = {};
        return taken;
    }

private:
    std::mutex mutex_;
    KeyPress slot_;
};

} // namespace quen
