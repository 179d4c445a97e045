// Termination signals (Ctrl+C, kill, a closed terminal) run the program's
// own shutdown on the screen thread instead of killing it mid-way, so the
// display is put back.
#pragma once

#include <functional>

namespace quen {

// Call once, after the application object exists.
void OnTerminationSignal(std::function<void(int signal)> handler);

} // namespace quen
