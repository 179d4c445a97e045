#include "league/league_outbox.h"

#include "foundation/atomic_file.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace quen {
namespace {

constexpr mode_t kOutboxMode = 0600;

std::string AddLine(const OutboxEntry& e)
{
    return "A\t" + e.id + "\t" + e.topic + "\t" + (e.retain ? "1" : "0") + "\t" + e.payload + "\n";
}

// Splits a line into at most n fields at tabs, the last keeping the rest.
std::vector<std::string_view> Fields(std::string_view line, std::size_t n)
{
    std::vector<std::string_view> out;
    while (out.size() + 1 < n) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos)
            break;
        out.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    out.push_back(line);
    return out;
}

} // namespace

LeagueOutbox::~LeagueOutbox() { Close(); }

void LeagueOutbox::Close() { fd_.Reset(); }

bool LeagueOutbox::Open(const std::filesystem::path& file, std::string* error)
{
    Close();
    file_ = file;
    pending_.clear();
    std::string bytes;
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !ReadWholeFile(file, bytes)) {
        *error = FileErrorText(file, "frase_league_outbox");
        return false;
    }
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        if (end == std::string_view::npos)
            break; // cut by a crash: never synced, never acknowledged either
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (line.starts_with("A\t")) {
            const auto f = Fields(line.substr(2), 4);
            if (f.size() == 4 && !f[0].empty() && !f[3].empty())
                pending_.push_back({std::string(f[0]), std::string(f[1]), std::string(f[3]), f[2] == "1"});
        } else if (line.starts_with("K\t")) {
            const std::string id(line.substr(2));
            std::erase_if(pending_, [&](const OutboxEntry& e) { return e.id == id; });
        }
    }
    return Compact(error);
}

bool LeagueOutbox::Compact(std::string* error)
{
    std::string bytes;
    for (const OutboxEntry& e : pending_)
        bytes += AddLine(e);
    Close();
    if (!WriteFileAtomically(file_, bytes, error, kOutboxMode))
        return false;
    fd_.Reset(OpenFile(file_, O_WRONLY | O_APPEND | O_CLOEXEC, kOutboxMode));
    if (!fd_.Valid()) {
        *error = FileErrorText(file_, "frase_league_outbox");
        return false;
    }
    acknowledged_ = 0;
    return true;
}

bool LeagueOutbox::Append(const std::string& line, bool sync, std::string* error)
{
    if (!fd_.Valid() && !Compact(error))
        return false;
    if (!WriteAll(fd_.Get(), line) || (sync && ::fdatasync(fd_.Get()) != 0)) {
        if (error)
            *error = FileErrorText(file_, "frase_league_outbox");
        // A line cut short must not swallow the next: the next write starts afresh.
        Close();
        return false;
    }
    return true;
}

bool LeagueOutbox::Add(OutboxEntry entry, std::string* error)
{
    const std::string line = AddLine(entry);
    pending_.push_back(std::move(entry));
    return Append(line, true, error);
}

void LeagueOutbox::Acknowledge(const std::string& id)
{
    // Acknowledgements come in order, mostly for the oldest entry.
    auto at = std::find_if(pending_.begin(), pending_.end(), [&](const OutboxEntry& e) { return e.id == id; });
    if (at == pending_.end())
        return;
    pending_.erase(at);
    // Not synced: an acknowledgement lost to a power cut only sends the
    // message once more, and subscribers drop the repeat.
    std::string ignored;
    Append("K\t" + id + "\n", false, &ignored);
    if (++acknowledged_ >= kCompactAfter)
        Compact(&ignored);
}

} // namespace quen
