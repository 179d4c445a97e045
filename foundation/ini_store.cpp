#include "foundation/ini_store.h"

#include "foundation/atomic_file.h"
#include "foundation/text_codec.h"

#include <algorithm>

namespace quen {

void IniStore::Parse(std::string_view bytes)
{
    sections_.clear();
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view raw = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        std::string line = Trim(raw);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections_.push_back({Trim(std::string_view(line).substr(1, line.size() - 2)), {}});
            current = &sections_.back();
            continue;
        }
        if (!current) {
            sections_.push_back({"", {}});
            current = &sections_.back();
        }
        std::size_t eq = line.find('=');
        bool comment = !line.empty() && (line[0] == ';' || line[0] == '#');
        if (eq == std::string::npos || eq == 0 || comment) {
            if (!line.empty())
                current->lines.push_back({"", std::string(raw)});
            continue;
        }
        current->lines.push_back({Trim(std::string_view(line).substr(0, eq)),
                                  Trim(std::string_view(line).substr(eq + 1))});
    }
}

bool IniStore::Load(const std::filesystem::path& file, std::string* error)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        sections_.clear();
        return true;
    }
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) {
        if (error)
            *error = file.string() + ": cannot be read";
        return false;
    }
    Parse(bytes);
    return true;
}

std::string IniStore::Serialize() const
{
    std::string out;
    bool first = true;
    for (const auto& section : sections_) {
        if (section.name.empty() && section.lines.empty())
            continue;
        if (!first)
            out += "\r\n";
        first = false;
        if (!section.name.empty())
            out += "[" + section.name + "]\r\n";
        for (const auto& line : section.lines) {
            if (line.key.empty())
                out += line.value;
            else
                out += line.key + "=" + line.value;
            out += "\r\n";
        }
    }
    return out;
}

bool IniStore::Save(const std::filesystem::path& file, std::string* error) const
{
    return WriteFileAtomically(file, Serialize(), error);
}

IniStore::Section* IniStore::Find(std::string_view section)
{
    for (auto& s : sections_)
        if (!s.name.empty() && EqualsNoCase(s.name, section))
            return &s;
    return nullptr;
}

const IniStore::Section* IniStore::Find(std::string_view section) const
{
    return const_cast<IniStore*>(this)->Find(section);
}

std::string IniStore::Read(std::string_view section, std::string_view key,
                           std::string_view fallback) const
{
    if (const Section* s = Find(section))
        for (const auto& line : s->lines)
            if (!line.key.empty() && EqualsNoCase(line.key, key))
                return line.value;
    return std::string(fallback);
}

bool IniStore::HasKey(std::string_view section, std::string_view key) const
{
    if (const Section* s = Find(section))
        for (const auto& line : s->lines)
            if (!line.key.empty() && EqualsNoCase(line.key, key))
                return true;
    return false;
}

bool IniStore::HasSection(std::string_view section) const
{
    return Find(section) != nullptr;
}

void IniStore::Write(std::string_view section, std::string_view key, std::string_view value)
{
    Section* s = Find(section);
    if (!s) {
        sections_.push_back({std::string(section), {}});
        s = &sections_.back();
    }
    for (auto& line : s->lines)
        if (!line.key.empty() && EqualsNoCase(line.key, key)) {
            line.value = std::string(value);
            return;
        }
    s->lines.push_back({std::string(key), std::string(value)});
}

void IniStore::EraseKey(std::string_view section, std::string_view key)
{
    if (Section* s = Find(section))
        std::erase_if(s->lines, [&](const Line& l) { return !l.key.empty() && EqualsNoCase(l.key, key); });
}

void IniStore::EraseSection(std::string_view section)
{
    std::erase_if(sections_, [&](const Section& s) { return !s.name.empty() && EqualsNoCase(s.name, section); });
}

std::vector<std::string> IniStore::Sections() const
{
    std::vector<std::string> names;
    for (const auto& s : sections_)
        if (!s.name.empty())
            names.push_back(s.name);
    return names;
}

std::vector<std::string> IniStore::Keys(std::string_view section) const
{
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

std::vector<std::pair<std::string, IniStore::Pairs>> IniStore::AllSections() const
{
    std::vector<std::pair<std::string, Pairs>> all;
    for (const auto& s : sections_) {
        if (s.name.empty())
            continue;
        Pairs pairs;
        for (const auto& line : s.lines)
            if (!line.key.empty())
                pairs.emplace_back(line.key, line.value);
        all.emplace_back(s.name, std::move(pairs));
    }
    return all;
}

} // namespace quen
