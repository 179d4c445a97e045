// The console tests page: live sensors and relays, relays switched by hand
// (Alt+digit, Alt+X for all), the start and stop signals, the alert beep and
// a spoken test sentence.
#pragma once

#include "screens/frame_page.h"

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;

namespace quen {

class Announcer;

class TestsPage final : public MailboxPage {
public:
    explicit TestsPage(Announcer& announcer, QWidget* parent = nullptr);
    // Polls the console and takes keys until ESC (or the page is hidden).
    void RunTestLoop();
    // One pass of the loop; false when the key ends the loop.
    bool Pass();

    bool SensorOn(int sensor) const { return sensorOn_[static_cast<std::size_t>(sensor - 1)]; }
    bool RelayOn(int relay) const { return relayOn_[static_cast<std::size_t>(relay - 1)]; }
    QLabel* SensorIndicator(int sensor) const { return sensors_[static_cast<std::size_t>(sensor - 1)]; }
    QLineEdit* VoiceText() const { return voice_; }

    // A car's pass sets its sensor bit for a few milliseconds only: the
    // indicator stays lit this long after the last pass seen.
    static constexpr std::uint32_t kSensorHoldMs = 250;
    // The millisecond tick the hold is measured on (tests script it).
    void UseTick(std::function<std::uint32_t()> tick) { tick_ = std::move(tick); }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    void Show(QLabel* indicator, bool& state, bool on);

    Announcer& announcer_;
    std::array<QLabel*, 8> sensors_{};
    std::array<QLabel*, 8> relays_{};
    std::array<bool, 8> sensorOn_{};
    std::array<bool, 8> relayOn_{};
    std::array<std::uint32_t, 8> sensorSeenAt_{};
    std::array<bool, 8> sensorSeen_{};
    std::function<std::uint32_t()> tick_;
    QLineEdit* voice_;
    QLineEdit* command_;
};

} // namespace quen
