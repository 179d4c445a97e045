// The league's outbox: every lap, session start and result not yet
// acknowledged by the broker, kept where a kill or a power cut cannot lose
// it, and handed out again in order after a reconnect or a restart.
//
// The file is a journal of lines, each written whole and appended:
//   A<TAB>id<TAB>topic<TAB>retain<TAB>payload   a message to send (synced)
//   K<TAB>id                                    its acknowledgement
// A line cut by a crash is ignored. When enough acknowledgements piled up
// the file is rewritten with what is still pending (temporary file, sync,
// rename), so it stays small.
#pragma once

#include "foundation/unique_fd.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

namespace quen {

struct OutboxEntry {
    std::string id, topic, payload;
    bool retain = false;
    friend bool operator==(const OutboxEntry&, const OutboxEntry&) = default;
};

class LeagueOutbox {
public:
    static constexpr std::size_t kCompactAfter = 256; // acknowledgements

    LeagueOutbox() = default;
    ~LeagueOutbox();
    LeagueOutbox(const LeagueOutbox&) = delete;
    LeagueOutbox& operator=(const LeagueOutbox&) = delete;

    // Reads what a former run left pending and opens the file for appending.
    bool Open(const std::filesystem::path& file, std::string* error);
    void Close();
    // On disk (synced) before it returns true; in memory even when false.
    bool Add(OutboxEntry entry, std::string* error);
    // The entry of id is done; unknown ids are ignored.
    void Acknowledge(const std::string& id);
    const std::deque<OutboxEntry>& Pending() const { return pending_; }
    const std::filesystem::path& File() const { return file_; }

private:
    bool Compact(std::string* error);
    bool Append(const std::string& line, bool sync, std::string* error);

    std::filesystem::path file_;
    UniqueFd fd_;
    std::deque<OutboxEntry> pending_;
    std::size_t acknowledged_ = 0; // in the file since the last rewrite
};

} // namespace quen
