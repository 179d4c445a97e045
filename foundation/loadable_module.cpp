#include "foundation/loadable_module.h"

#include "foundation/event_log.h"

#include <cstdlib>
#include <dlfcn.h>
#include <system_error>

namespace quen {
namespace {

std::filesystem::path ExecutableFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::string LoaderError()
{
    const char* error = dlerror();
    return error ? error : "unknown reason";
}

} // namespace

std::vector<std::filesystem::path> ModuleFolders()
{
    std::vector<std::filesystem::path> folders;
    if (const char* named = std::getenv("QUEN_MODULE_DIR"); named && *named)
        folders.emplace_back(named);
    if (const std::filesystem::path exe = ExecutableFolder(); !exe.empty()) {
        folders.push_back(exe);
        folders.push_back((exe / ".." / "lib" / "quenvarith").lexically_normal());
    }
    return folders;
}

LoadableModule::LoadableModule(std::string name, std::string factory)
    : name_(std::move(name)), factoryName_(std::move(factory))
{}

void* LoadableModule::Factory()
{
    std::call_once(once_, [this] { Load(); });
    return factory_;
}

std::string LoadableModule::Reason()
{
    Factory();
    return reason_;
}

std::filesystem::path LoadableModule::File()
{
    Factory();
    return factory_ ? file_ : std::filesystem::path();
}

void LoadableModule::Load()
{
    const std::string fileName = name_ + ".so";
    std::string looked;
    for (const std::filesystem::path& folder : ModuleFolders()) {
        const std::filesystem::path file = folder / fileName;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            looked += (looked.empty() ? "" : ", ") + folder.string();
            continue;
        }
        // The first copy found is the one meant: a broken one is reported,
        // not passed over for an older one further on.
        file_ = file;
        // RTLD_NOW: a module that lacks a library fails here, not halfway
        // through a print job; RTLD_LOCAL: its libraries stay its own.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            reason_ = LoaderError();
            // The loader names the file itself unless a library it needs is what is missing.
            if (!reason_.starts_with(file.string()))
                reason_ = file.string() + ": " + reason_;
        } else if (dlerror(), factory_ = dlsym(handle, factoryName_.c_str()); !factory_) {
            reason_ = file.string() + ": no " + factoryName_ + " in it (" + LoaderError() + ")";
            dlclose(handle);
        }
        break;
    }
    if (file_.empty())
        reason_ = fileName + ": not found in " + (looked.empty() ? std::string("any folder") : looked);
    if (!factory_)
        LogEvent("module " + name_ + " not loaded: " + reason_);
}

const void* CheckedTable(LoadableModule& module, void* factory, std::size_t size, std::string* reason)
{
    const void* table = reinterpret_cast<const void* (*)()>(factory)();
    if (table && *static_cast<const std::size_t*>(table) == size)
        return table;
    *reason = module.File().string() + ": made for another version of the program";
    LogEvent("module not used: " + *reason);
    return nullptr;
}

} // namespace quen
