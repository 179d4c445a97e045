// The option box of the championship's own menus: the steel-blue heading
// upper(word_options) at left 350, 323 wide, then one row 39 pixels further
// down per option, a yellow key cell (left 350, 60 wide) and a silver option
// cell with white text (left 416, 257 wide). Keys are named as given, so a
// menu may skip function keys.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace quen {

struct KeyedOption {
    std::string key;     // "F2"
    std::string caption; // shown upper-cased
};

void BuildKeyedOptionBox(QWidget* page, int headTop, const std::vector<KeyedOption>& options);

} // namespace quen
