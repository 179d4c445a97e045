// What the qualifying and race menus share: a page of the screen frame with
// the option box and its key table (ESC closes the menu), and the checks in
// front of a run: the console answers, the GP file opens, the order passes
// its check, then the run is prepared.
#pragma once

#include "foundation/ini_store.h"
#include "screens/frame_page.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quen {

struct RunMenuOption {
    std::uint16_t key = 0;
    std::string keyName; // shown in the key cell: "F2"
    std::string caption; // shown upper-cased
    std::function<void()> action;
};

struct RunChecks {
    std::function<bool()> consolePing;
    std::string logName; // logged as logName + " : communication not active"
    std::filesystem::path gpFile;
    std::function<bool(const IniStore&)> orderValid;
    std::function<bool(std::string* error)> prepare;
};

// Each check that fails is told to the operator (console missing, the file's
// failure, the invalid-order message) and nothing is written; a preparation
// that fails is reported. True when the run may start.
bool ReadyToRun(const RunChecks& checks);

class GpRunMenu : public FramePage {
protected:
    // Title line B: word_options + " " + the text of whatKey.
    GpRunMenu(const char* whatKey, QWidget* parent);
    // The option box with its heading at headTop, and the keys it names.
    void SetOptions(int headTop, std::vector<RunMenuOption> options);
    bool KeyDown(const KeyPress& key) override;

private:
    std::vector<RunMenuOption> options_;
};

} // namespace quen
