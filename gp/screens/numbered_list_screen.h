// The list screens over a number -> name section of the GP file ([pilots],
// [races]): the number and name columns, the one-field name editor, Insert
// adding an entry (the name preset with word_name, the number given out by
// the file operation) and Enter renaming the selected one in place. Each
// screen sets its own key table with Add and Rename in it.
#pragma once

#include "gp/gp_outcome.h"
#include "gp/screens/list_editor.h"
#include "gp/screens/list_screen.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quen {

struct NumberedSection {
    std::string_view section;
    // Adds the name; done with the number it got, failed when the file was not written.
    std::function<gp::Outcome(const std::filesystem::path&, std::string_view name)> add;
    std::function<gp::Outcome(const std::filesystem::path&, std::string_view number, std::string_view name)> rename;
};

class NumberedListScreen : public ListScreen {
public:
    void Open(const std::filesystem::path& gpFile, const std::string& gpName);
    void Reload();
    ListEditor& Editor() { return editor_; }

protected:
    // The name field is upper-case, at fieldTop in an editor of that layout.
    NumberedListScreen(NumberedSection section, const EditorLayout& editor, int fieldTop, QWidget* parent);

    void Add();
    void Rename();
    const std::filesystem::path& File() const { return file_; }
    const std::string& GpName() const { return gpName_; }

private:
    NumberedSection section_;
    ListEditor editor_;
    std::filesystem::path file_;
    std::string gpName_;
};

} // namespace quen
