// A session of a championship read from its GP file into the setup its
// engine is loaded from, and the record of a session that ran to its end
// written back: race_{r}_{s} with the race's carried times, pass flags and
// zones, qualifying_{n} with its bye. The file is read when the session is
// loaded and written when it ends, never held open.
#pragma once

#include "foundation/ini_store.h"
#include "gp/gp_qualifying.h"
#include "sessions/session_record.h"
#include "sessions/session_setup.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quen::gp {

// A setup read from the GP file; the error says why the file could not be
// read (the setup is then the one given).
template<class Setup>
struct Loaded {
    Setup setup;
    std::string error;
    bool Ok() const { return error.empty(); }
};

// A [config] key, when present, replaces a setting (unit: time units per
// stored unit).
void ReplaceFromGp(const IniStore& gp, std::string_view key, SessionTime& setting, SessionTime unit);
// The championship's times of a race or a qualifying run, and its lap limit,
// replace the parameters.
void ReplaceRaceSettingsFromGp(const IniStore& gp, SessionSettings& settings);
void ReplaceQualifyingSettingsFromGp(const IniStore& gp, SessionSettings& settings);

// The session race_{r}_session_run of race r over `base` (the configured
// race): its settings, drivers, carried times, pass flags and zones, and the
// next session's drivers. gpTitle is title line A when [config] has no name.
Loaded<RaceSetup> LoadRaceSession(const std::filesystem::path& file, const std::string& race,
                                  const std::string& gpTitle, const std::string& raceTitle, RaceSetup base);
// Qualifying run `run` over `base` (the configured qualifying): its lane,
// driver, best before a bye, bye run, and the runs listed as next.
Loaded<QualifyingSetup> LoadQualifyingRun(const std::filesystem::path& file, const QualifyingRun& run,
                                          const std::string& gpTitle, QualifyingSetup base);

// Opens the GP file a session's results go into. A file gone since the
// session began is not made anew from this one session: false, and the log
// says why ("<what> not saved : ...").
bool LoadGpForSave(const std::filesystem::path& file, IniStore& gp, const std::string& what);
// The record of a race session or a qualifying run into its GP file; a
// file that cannot be written is logged.
void SaveRaceSession(const SessionRecord& record);
void SaveQualifyingRun(const SessionRecord& record);

// Keeps the record of every championship session that ran to its end in its
// GP file; the other records are not the GP file's.
class GpSessionRecords final : public SessionRecordSink {
public:
    void Keep(const SessionRecord& record) override;
};

} // namespace quen::gp
