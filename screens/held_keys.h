// Keys typed while the screen's thread works with the screen kept painted (a
// publication waiting on a server) are held rather than acted on, and handed
// over once the work ended, one at a time, to the window that then has the
// keyboard (the outcome box that follows), as if typed just after.
//
//     HeldKeys held;          // from here keys are held
//     ... work, processing events meanwhile ...
//     held.Release();         // taken in order from the next event loop pass
#pragma once

#include <QObject>

#include <deque>
#include <memory>

class QKeyEvent;

namespace quen {

class HeldKeys final : public QObject {
public:
    HeldKeys();
    ~HeldKeys() override; // releases what it still holds
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    void Release();
    std::size_t Held() const { return keys_ ? keys_->size() : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<std::deque<std::unique_ptr<QKeyEvent>>> keys_;
    bool holding_ = true;
};

} // namespace quen
