/*
 * Decides where the program keeps its own files and prepares that folder. ExamineExecutableFolder
 * gathers the facts from the disk, ChooseProgramFolder decides from them and the given environment
 * values without touching the disk, and PreparePerUserFolder creates a folder and copies sounds
 * into it.
 */
#include "foundation/program_folder.h"

#include "foundation/atomic_file.h"

#include <unistd.h>

namespace quen {
namespace {

bool Absolute(const char* path) { return path && path[0] == '/'; }

} // namespace

ProgramFolderChoice ChooseProgramFolder(const ExecutableFolder& executable, const char* xdgDataHome, const char* home)
{
    ProgramFolderChoice choice;
    // An installed program uses the per-user folder even when its own folder can be written, as it
    // can for root.
    if (executable.writable && !executable.installed) {
        choice.folder = executable.folder;
        return choice;
    }
    std::filesystem::path data;
    // A relative path counts as unset. With only home given, as "/home/club", the folder becomes
    // "/home/club/.local/share/quenvarith".
    if (Absolute(xdgDataHome))
        data = xdgDataHome;
    else if (Absolute(home))
        data = std::filesystem::path(home) / ".local" / "share";
    if (data.empty()) {
        choice.problem = executable.folder.string() +
                         " cannot be written and HOME names no folder for the program's own: use --folder";
        return choice;
    }
    choice.folder = data.lexically_normal() / "quenvarith";
    choice.perUser = true;
    return choice;
}

ExecutableFolder ExamineExecutableFolder(const std::filesystem::path& folder)
{
    ExecutableFolder facts;
    facts.folder = folder;
    // Creating a file in a folder takes both write and search permission.
    facts.writable = ::access(folder.c_str(), W_OK | X_OK) == 0;
    facts.installed = !InstalledDataFolder(folder).empty();
    return facts;
}

std::filesystem::path InstalledDataFolder(const std::filesystem::path& executableFolder)
{
    std::error_code ec;
    const std::filesystem::path data = (executableFolder / ".." / "share" / "quenvarith").lexically_normal();
    // For "/usr/bin" the data folder is "/usr/share/quenvarith"; both the name "bin" and that
    // folder must be there.
    if (executableFolder.filename() != "bin" || !std::filesystem::is_directory(data, ec))
        return {};
    return data;
}

bool PreparePerUserFolder(const std::filesystem::path& folder, const std::filesystem::path& soundsFrom,
                          std::string* problem)
{
    std::error_code ec;
    if (!CreateFolders(folder, ec)) {
        *problem = folder.string() +
                   ": program folder cannot be made: " + (ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    // A config.ini marks a folder already in use, so a sound deleted from it later does not come
    // back.
    if (std::filesystem::exists(folder / "config.ini", ec))
        return true;
    // A source that cannot be opened sets ec: the loop is skipped and the folder still counts as
    // prepared.
    std::filesystem::directory_iterator entry(soundsFrom, ec);
    for (; !ec && entry != std::filesystem::directory_iterator(); entry.increment(ec)) {
        const std::filesystem::path& source = entry->path();
        // Files already there are kept, so a copy that broke off halfway is completed by the next
        // call.
        if (source.extension() != ".wav" || std::filesystem::exists(folder / source.filename(), ec))
            continue;
        std::string bytes;
        if (!ReadWholeFile(source, bytes)) {
            *problem = FileErrorText(source, "cannot be read");
            return false;
        }
        if (!WriteFileAtomically(folder / source.filename(), bytes, problem))
            return false;
    }
    return true;
}

} // namespace quen
