// An INI file held whole in memory: "[section]" headers and key=value lines,
// Windows-1252 bytes, names matched without regard to case, file order kept.
// Lines that are neither (comments, blank lines) are kept and written back.
#pragma once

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

    std::string Read(std::string_view section, std::string_view key,
                     std::string_view fallback = {}) const;
    bool HasKey(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    // Sets the first key of that name, or appends the key (and the section).
    void Write(std::string_view section, std::string_view key, std::string_view value);
    void EraseKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;
    Pairs SectionPairs(std::string_view section) const;
    // Every named section with its pairs, in file order, in one pass (for
    // readers that index a large file once instead of searching it per key).
    std::vector<std::pair<std::string, Pairs>> AllSections() const;
    void Clear() { sections_.clear(); }

private:
    struct Line {
        std::string key;   // empty for a kept line that is not key=value
        std::string value; // the kept line itself when key is empty
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };
    Section* Find(std::string_view section);
    const Section* Find(std::string_view section) const;

    std::vector<Section> sections_; // a nameless first section holds lines before any header
};

} // namespace quen
