// The lap log: every counted lap of a session as one CSV line in a file of
// its own under laps/ of the program folder, written as the lap happens so
// that a crash of the program loses no lap. Text is Windows-1252, lines end
// in CR LF, a header line names the columns:
//
//   kind,gp_file,race,session,lane,driver,lap,lap_time,lap_time_text,crossing,penalty,best
//
// kind is race, qualifying or practice; gp_file, race and session are empty
// (and 0) outside a GP; lap_time and crossing are console units (1/10000 s);
// penalty is 1 when a pass under the minimal lap was seen during the lap;
// best is 1 when the lap became the lane's best lap as the session's report
// counts it (files written before that column read as 0).
#pragma once

#include "foundation/unique_fd.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quen {

// The session every line of a file belongs to.
struct LapLogSession {
    std::string kind;   // "race", "qualifying", "practice"
    std::string gpFile; // the GP file's name; empty stand-alone
    std::string race;   // GP race number text
    int session = 0;    // GP race session or qualifying run
};

struct LapLogLap {
    int lane = 0;
    std::string driver;
    int lap = 0;
    std::int64_t lapTime = 0;
    std::int64_t crossing = 0;
    bool penalty = false;
    bool best = false; // the lane's best lap from this lap on, until a later one
};

// A lap log read back: its session and its laps in file order.
struct LapLogContents {
    LapLogSession session;
    std::vector<LapLogLap> laps;
};

std::string LapLogHeader();
std::string LapLogLine(const LapLogSession& session, const LapLogLap& lap);
// Lines that are not lap lines (the header, a line cut by a crash) are skipped.
LapLogContents ReadLapLog(std::string_view text);

// One session's file, open from its first line to Close. Every line is one
// write to the file, so what was written is in the file even when the
// program is killed right after.
class LapLogFile {
public:
    LapLogFile() = default;
    ~LapLogFile() { Close(); }
    LapLogFile(const LapLogFile&) = delete;
    LapLogFile& operator=(const LapLogFile&) = delete;

    // Makes folder and a new file stem + ".CSV" in it (stem + "_2.CSV" and so
    // on when that name is taken: an earlier log is never replaced), with the
    // header line; Make leaves it empty.
    bool Create(const std::filesystem::path& folder, const std::string& stem, std::string* error);
    bool Make(const std::filesystem::path& folder, const std::string& stem, std::string* error);
    bool Append(std::string_view line, std::string* error);
    // Writes what the disk takes of 'bytes', in order; how many went in
    // (fewer than all, with the reason, on a failure).
    std::size_t WriteSome(std::string_view bytes, std::string* error);
    void Close();
    bool IsOpen() const { return fd_.Valid(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    UniqueFd fd_;
    std::filesystem::path path_;
};

} // namespace quen
