// The GP menu: the hub of one championship. The GP list hands it the GP
// name and file; each option (F2 to F8) opens a screen or produces the
// standings for that championship. What an option does is plugged in by
// whoever builds its screen; an option not plugged in says so.
#pragma once

#include "screens/frame_page.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quen {

class GpMenuPage final : public FramePage {
public:
    explicit GpMenuPage(QWidget* parent = nullptr);

    // Title line A shows the name; then the menu is shown.
    void Open(const std::string& gpName, const std::filesystem::path& gpFile);
    void SetOption(std::uint16_t key, std::function<void()> action);

    const std::string& GpName() const { return name_; }
    const std::filesystem::path& GpFile() const { return file_; }

protected:
    bool KeyDown(const KeyPress& key) override;

private:
    struct Option {
        std::uint16_t key;
        std::string caption;
        std::function<void()> action;
    };
    std::vector<Option> options_;
    std::string name_;
    std::filesystem::path file_;
};

} // namespace quen
