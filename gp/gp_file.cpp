/*
 * Forwards opening and saving to the store's own Load and Save and returns their result unchanged.
 */
#include "gp/gp_file.h"

namespace quen::gp {

bool OpenGp(const std::filesystem::path& file, IniStore& store, std::string* error)
{
    return store.Load(file, error);
}

bool SaveGp(const std::filesystem::path& file, const IniStore& store, std::string* error)
{
    return store.Save(file, error);
}

} // namespace quen::gp
