// The results pages a GP session shows over itself when the operator asks
// for them in its waiting state (F5, F8): shown with their own clock held,
// the session's countdown written into it. The championship screens provide
// them; a stand-alone session has none.
#pragma once

#include "sessions/session_prompts.h"

#include <functional>
#include <string>

namespace quen {

struct ResultsWindows {
    std::function<void(const ResultsWindowRequest&)> show;
    std::function<bool()> visible;
    std::function<void()> hide;
    std::function<void(const std::string&)> setClock;

    explicit operator bool() const { return show && visible && hide && setClock; }
};

} // namespace quen
