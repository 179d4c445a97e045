/*
 * Keeps the file as a vector of sections, each a vector of lines, with name indexes that hold
 * positions in those vectors. Parse fills the lines first and indexes the keys at the end, while
 * Write goes through Append and AddSection, which index as they add. Erasing shifts positions, so
 * both erase methods rebuild the index they touched. Reads go from section name to section, then
 * from key to line, and Serialize walks the vectors in order.
 */
#include "foundation/ini_store.h"

#include "foundation/atomic_file.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"

#include <algorithm>

namespace quen {

std::size_t IniStore::Section::LineOf(std::string_view key) const
{
    // The index works with positions; the lambda gives it the key text that stands at one.
    return keys.Find(key, [this](std::size_t i) -> std::string_view { return lines[i].key; });
}

void IniStore::Section::Append(std::string key, std::string value)
{
    // The line must be in the vector before Add, because the lambda reads the key back from lines.
    // Lines with an empty key stay out of the index, so no lookup reaches a comment.
    lines.push_back({std::move(key), std::move(value)});
    if (!lines.back().key.empty())
        keys.Add(lines.size() - 1, [this](std::size_t i) -> std::string_view { return lines[i].key; });
}

void IniStore::Section::Reindex()
{
    keys.Reset(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].key.empty())
            keys.Add(i, [this](std::size_t n) -> std::string_view { return lines[n].key; });
}

IniStore::Section& IniStore::AddSection(std::string name, bool header)
{
    // The returned reference holds only until the next section is added or erased, as the vector
    // may move its elements. A section without a header is not indexed, so no name finds it.
    sections_.push_back({std::move(name), header, {}, {}});
    if (header)
        named_.Add(sections_.size() - 1, [this](std::size_t i) -> std::string_view { return sections_[i].name; });
    return sections_.back();
}

// The section index again, after sections went.
void IniStore::Reindex()
{
    named_.Clear();
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].header)
            named_.Add(i, [this](std::size_t n) -> std::string_view { return sections_[n].name; });
}

void IniStore::Clear()
{
    sections_.clear();
    named_.Clear();
}

void IniStore::Parse(std::string_view bytes)
{
    Clear();
    // A position, not a pointer: AddSection may move the sections when the vector grows.
    std::size_t current = 0;
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        // A last line without a line end still counts: pos then becomes size + 1 and the loop
        // stops after it.
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view raw = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        const std::string_view line = TrimView(raw);
        // "[ Main ]" opens the section "Main". The size test also keeps front() and back() off an
        // empty line. A header seen before opens a second section of that name, which is written
        // back in its place though lookups find the first.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            AddSection(std::string(TrimView(line.substr(1, line.size() - 2))), true);
            current = sections_.size() - 1;
            inSection = true;
            continue;
        }
        // Anything before the first header, even a blank line, opens the headerless section;
        // Serialize skips it if it stays empty.
        if (!inSection) {
            AddSection("", false);
            current = sections_.size() - 1;
            inSection = true;
        }
        std::size_t eq = line.find('=');
        bool comment = !line.empty() && (line[0] == ';' || line[0] == '#');
        // Comments, lines without "=" and lines that start with "=" are kept untrimmed under an
        // empty key. Blank lines are not stored, as Serialize puts its own after each section.
        if (eq == std::string_view::npos || eq == 0 || comment) {
            if (!line.empty())
                sections_[current].lines.push_back({"", std::string(raw)});
            continue;
        }
        // Split at the first "=" only: "a = b=c" gives the key "a" and the value "b=c".
        sections_[current].lines.push_back(
            {std::string(TrimView(line.substr(0, eq))), std::string(TrimView(line.substr(eq + 1)))});
    }
    // Each section's keys indexed once its size is known: no index grows.
    for (Section& section : sections_)
        section.Reindex();
}

bool IniStore::Load(const std::filesystem::path& file, std::string* error)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Clear();
        return true;
    }
    std::string bytes;
    // Parse has not run yet, so a failed read leaves the store's earlier content as it was.
    if (!ReadWholeFile(file, bytes)) {
        if (error)
            *error = file.string() + ": " + MessageText("frase_file_cannot_be_read");
        return false;
    }
    Parse(bytes);
    return true;
}

// Every section, the last one too, ends with one empty line.
std::string IniStore::Serialize() const
{
    std::string out;
    for (const auto& section : sections_) {
        if (!section.header && section.lines.empty())
            continue;
        if (section.header)
            out.append("[").append(section.name).append("]\r\n");
        for (const auto& line : section.lines) {
            // The pair "a" and "1" becomes "a=1"; a kept line has no key and goes out as its value
            // alone.
            if (!line.key.empty())
                out.append(line.key).append("=");
            out.append(line.value).append("\r\n");
        }
        out += "\r\n";
    }
    return out;
}

bool IniStore::Save(const std::filesystem::path& file, std::string* error) const
{
    return WriteFileAtomically(file, Serialize(), error);
}

IniStore::Section* IniStore::Find(std::string_view section)
{
    const std::size_t at = named_.Find(section,
                                       [this](std::size_t i) -> std::string_view { return sections_[i].name; });
    return at == NameIndex::kNone ? nullptr : &sections_[at];
}

const IniStore::Section* IniStore::Find(std::string_view section) const
{
    // Shares the lookup of the other Find; the result goes back as a pointer to const.
    return const_cast<IniStore*>(this)->Find(section);
}

// The fallback stands in for a missing section or key only: a key written as "a=" gives the empty
// text.
std::string IniStore::Read(std::string_view section, std::string_view key, std::string_view fallback) const
{
    if (const Section* s = Find(section)) {
        const std::size_t at = s->LineOf(key);
        if (at != NameIndex::kNone)
            return s->lines[at].value;
    }
    return std::string(fallback);
}

bool IniStore::HasKey(std::string_view section, std::string_view key) const
{
    const Section* s = Find(section);
    return s && s->LineOf(key) != NameIndex::kNone;
}

bool IniStore::HasSection(std::string_view section) const { return Find(section) != nullptr; }

namespace {

// A text on one line: CR, LF and NUL would start another line or cut it.
std::string OneLine(std::string_view text)
{
    std::string line(text);
    for (char& c : line)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return line;
}

} // namespace

bool IniStore::KeyReadsBack(std::string_view key)
{
    // Mirrors what Parse does with a line: " a" would come back trimmed, "a=b" would be split at
    // "a", and ";a" would be kept as a comment. "[a" with the value "1]" would make the line
    // "[a=1]", which reads as a header.
    return !key.empty() && TrimView(key).size() == key.size() && key.find('=') == std::string_view::npos &&
           key.front() != ';' && key.front() != '#' && key.front() != '[';
}

bool IniStore::Write(std::string_view section, std::string_view key, std::string_view value)
{
    // Checked after the line ends became blanks, so a key that ends in a line feed now ends in a
    // blank and is refused, while one with a line feed inside is stored with a blank there.
    const std::string name = OneLine(key);
    if (!KeyReadsBack(name))
        return false;
    // A header is read without the blanks around its name.
    const std::string sectionName(TrimView(OneLine(section)));
    Section* s = Find(sectionName);
    if (!s)
        s = &AddSection(sectionName, true);
    const std::size_t at = s->LineOf(name);
    if (at != NameIndex::kNone)
        s->lines[at].value = OneLine(value);
    else
        s->Append(name, OneLine(value));
    return true;
}

void IniStore::EraseKey(std::string_view section, std::string_view key)
{
    Section* s = Find(section);
    if (!s || s->LineOf(key) == NameIndex::kNone)
        return;
    // Goes through all lines, not just the indexed one: with "a=1" and "a=2" in the section,
    // removing the first alone would bring the second to light.
    std::erase_if(s->lines, [&](const Line& l) { return !l.key.empty() && EqualsNoCase(l.key, key); });
    s->Reindex();
}

void IniStore::EraseSection(std::string_view section)
{
    if (!Find(section))
        return;
    // Removes every section of that name for the same reason. The header test spares the lines
    // before any header, even when the name asked for is empty.
    std::erase_if(sections_, [&](const Section& s) { return s.header && EqualsNoCase(s.name, section); });
    Reindex();
}

std::vector<std::string> IniStore::Sections() const
{
    std::vector<std::string> names;
    for (const auto& s : sections_)
        if (s.header)
            names.push_back(s.name);
    return names;
}

std::vector<std::string> IniStore::Keys(std::string_view section) const
{
    // A key that stands twice is listed twice, although Read gives only its first value.
    std::vector<std::string> keys;
    if (const Section* s = Find(section))
        for (const auto& line : s->lines)
            if (!line.key.empty())
                keys.push_back(line.key);
    return keys;
}

IniStore::Pairs IniStore::SectionPairs(std::string_view section) const
{
    Pairs pairs;
    if (const Section* s = Find(section))
        for (const auto& line : s->lines)
            if (!line.key.empty())
                pairs.emplace_back(line.key, line.value);
    return pairs;
}

} // namespace quen
