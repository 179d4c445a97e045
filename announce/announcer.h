// What the session engines and pages say and play. The screens layer gives
// the real voice and sounds; tests give a recorder.
#pragma once

#include <string>

namespace quen {

class Announcer {
public:
    virtual ~Announcer() = default;
    // Texts are Windows-1252. wait: return after the text was spoken;
    // otherwise queue it behind speech in progress and return at once.
    virtual void SpeakNormal(const std::string& text, bool wait) = 0;
    virtual void SpeakFast(const std::string& text, bool wait) = 0;
    // Drops every sentence queued or being spoken.
    virtual void StopSpeech() = 0;

    // The five effects; starting one stops a sound still playing.
    virtual void StartSignal() = 0; // three short high beeps, 500 ms apart, waits
    virtual void AlertBeep() = 0;   // one short high beep, waits
    virtual void StopSignal() = 0;  // one long low beep, waits
    virtual void PauseBeep() = 0;   // one short low beep, does not wait
    virtual void LapBeep() = 0;     // the lap beep, does not wait
};

// Says nothing; for code paths run without announcements.
class SilentAnnouncer final : public Announcer {
public:
    void SpeakNormal(const std::string&, bool) override {}
    void SpeakFast(const std::string&, bool) override {}
    void StopSpeech() override {}
    void StartSignal() override {}
    void AlertBeep() override {}
    void StopSignal() override {}
    void PauseBeep() override {}
    void LapBeep() override {}
};

} // namespace quen
