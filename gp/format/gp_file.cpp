/*
 * Loads and saves championship files, letting a loaded store through to the caller only after
 * GpFileProblem finds nothing in it.
 */
#include "gp/format/gp_file.h"

#include "foundation/event_log.h"
#include "foundation/message_texts.h"
#include "gp/format/gp_check.h"

namespace quen::gp {

bool OpenGp(const std::filesystem::path& file, IniStore& store, std::string* error)
{
    if (!store.Load(file, error))
        return false;
    const std::string problem = GpFileProblem(store);
    if (problem.empty())
        return true;
    // LoadGpList reads on without testing the result, so nothing of a refused file may stay in the
    // store.
    store.Clear();
    const std::string reason = file.string() + ": " + MessageText("frase_file_refused") + ": " + problem;
    LogEvent(reason);
    if (error)
        *error = reason;
    return false;
}

bool SaveGp(const std::filesystem::path& file, const IniStore& store, std::string* error)
{
    return store.Save(file, error);
}

} // namespace quen::gp
