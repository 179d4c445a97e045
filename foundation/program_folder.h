// Which program folder a start without --folder uses: the executable's own
// folder when it can be written (a copy on a USB stick, a build), else the
// user's folder under the XDG data folder (an installed program), made at its
// first start with the signal sounds copied in.
#pragma once

#include <filesystem>
#include <string>

namespace quen {

struct ExecutableFolder {
    std::filesystem::path folder;
    bool writable = false;
    // An installed copy (its data folder share/quenvarith beside its bin
    // folder): its bin folder is the system's, even to a user who may write it.
    bool installed = false;
};

struct ProgramFolderChoice {
    std::filesystem::path folder; // empty when none can be chosen
    bool perUser = false;         // the user's folder under the XDG data folder
    std::string problem;          // why none could be chosen
};

// XDG_DATA_HOME and HOME as the environment gives them (null when unset). An
// empty or relative XDG_DATA_HOME is ignored, as the XDG base directory rules
// say, for HOME/.local/share.
ProgramFolderChoice ChooseProgramFolder(const ExecutableFolder& executable, const char* xdgDataHome, const char* home);

// The facts of this machine about the executable's folder.
ExecutableFolder ExamineExecutableFolder(const std::filesystem::path& folder);

// The installed data folder beside an executable's bin folder (the signal
// sounds as installed), or empty when there is none.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& executableFolder);

// Makes the per-user folder when missing. Until its first start is through
// (no config.ini yet), the sound files (*.wav) of `soundsFrom` that it lacks
// are copied in. False with the folder and the reason in *problem.
bool PreparePerUserFolder(const std::filesystem::path& folder, const std::filesystem::path& soundsFrom,
                          std::string* problem);

} // namespace quen
