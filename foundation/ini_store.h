// An INI file held whole in memory: "[section]" headers and key=value lines,
// Windows-1252 bytes, names matched without regard to case, file order kept.
// Lines that are neither (comments, blank lines) are kept and written back.
// Sections and the keys of each section are found through hash indexes, so a
// large GP file read or written key by key costs time in step with its size.
#pragma once

#include "foundation/name_index.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quen {

class IniStore {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // Replaces the content by the parsed bytes (LF or CRLF line ends).
    void Parse(std::string_view bytes);
    // Reads a file; a missing file gives an empty store and true.
    bool Load(const std::filesystem::path& file, std::string* error);
    // CRLF line ends; written through a temporary file and a rename.
    bool Save(const std::filesystem::path& file, std::string* error) const;
    std::string Serialize() const;

    std::string Read(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    // Sets the first key of that name, or appends the key (and the section).
    // CR, LF and NUL in the value or the names become blanks, so no text can
    // add a line or a section to the file. A key that would not read back as
    // itself (empty, blanks around it, "=" in it, or starting with ";", "#"
    // or "[") is refused: false, nothing written.
    bool Write(std::string_view section, std::string_view key, std::string_view value);
    static bool KeyReadsBack(std::string_view key);
    void EraseKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;
    Pairs SectionPairs(std::string_view section) const;
    // Calls visit(key, value) for each pair of the section in file order,
    // without copying them.
    template<typename Visit>
    void ForEachPair(std::string_view section, Visit visit) const
    {
        if (const Section* s = Find(section))
            for (const auto& line : s->lines)
                if (!line.key.empty())
                    visit(line.key, line.value);
    }
    void Clear();

private:
    struct Line {
        std::string key;   // empty for a kept line that is not key=value
        std::string value; // the kept line itself when key is empty
    };
    struct Section {
        std::string name;
        bool header = false; // from a "[name]" line; "[]" is a section too
        std::vector<Line> lines;
        NameIndex keys; // the first line of each key name

        std::size_t LineOf(std::string_view key) const; // NameIndex::kNone when absent
        void Append(std::string key, std::string value);
        void Reindex();
    };
    Section* Find(std::string_view section);
    const Section* Find(std::string_view section) const;
    Section& AddSection(std::string name, bool header);
    void Reindex();

    std::vector<Section> sections_; // a nameless first section holds lines before any header
    NameIndex named_;               // the named sections; the first of two equal names wins
};

} // namespace quen
