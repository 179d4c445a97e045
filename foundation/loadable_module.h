// The program's own shared modules: the parts that pull in large libraries a
// night may never need (the FTP client, the print spooler, the crypto of the
// password check, the league's MQTT client) are loaded the first time they
// are used, not at start.
//
// A module is looked for in the folder QUEN_MODULE_DIR names (tests), beside
// the running executable (a build, a copy on a USB stick), then in the
// installed module folder ("../lib/quenvarith" from the executable's folder).
// It exports one C function, its factory; what the factory gives is the
// module's business. A module is never unloaded.
//
//     static LoadableModule ftp("quen_ftp_client", "quen_ftp_client_functions");
//     if (void* factory = ftp.Factory()) ... else show(ftp.Reason());
#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace quen {

class LoadableModule {
public:
    // name: the module's file without ".so"; factory: the symbol to look up.
    LoadableModule(std::string name, std::string factory);
    LoadableModule(const LoadableModule&) = delete;
    LoadableModule& operator=(const LoadableModule&) = delete;

    // The factory symbol; the first call (from any thread) loads the module,
    // later calls give the same answer. Null when it could not be loaded or
    // lacks the symbol: Reason() then says why, and the failure was logged.
    void* Factory();

    // Why Factory() is null, in plain words: which module, where it was
    // looked for, and the system loader's own reason. Empty when loaded.
    std::string Reason();

    // The file that was loaded (empty until loaded).
    std::filesystem::path File();

private:
    void Load();

    std::string name_;
    std::string factoryName_;
    std::once_flag once_;
    void* factory_ = nullptr;
    std::string reason_;
    std::filesystem::path file_;
};

// One module as a start with --modules reports it: the file it was loaded
// from, or why it was not.
struct ModuleCheck {
    std::string name;
    std::filesystem::path file; // empty when not loaded
    std::string reason;         // empty when loaded
};

// The table the factory gives when its size is `size`; else null, with the
// reason in *reason, logged.
const void* CheckedTable(LoadableModule& module, void* factory, std::size_t size, std::string* reason);

// A module whose factory, `const void* factory()`, gives a table of the
// library's functions whose first member is the table's size as the module
// was built: a table of another size (a module left from another version of
// the program) is refused rather than called.
//
//     struct PrintFunctions { std::size_t size; int (*print)(const char*); };
//     static ModuleTable<PrintFunctions> printing("quen_print", "quen_print_functions");
//     if (const PrintFunctions* f = printing.Get()) f->print(name); else show(printing.Reason());
template<typename Table>
class ModuleTable {
public:
    ModuleTable(std::string name, std::string factory) : module_(std::move(name), std::move(factory)) {}

    // Null when not loaded, with Reason().
    const Table* Get()
    {
        std::call_once(once_, [this] {
            if (void* factory = module_.Factory())
                table_ = static_cast<const Table*>(CheckedTable(module_, factory, sizeof(Table), &reason_));
        });
        return table_;
    }

    std::string Reason()
    {
        Get();
        return reason_.empty() ? module_.Reason() : reason_;
    }

    // Loads the module if not yet loaded.
    ModuleCheck Check(std::string name)
    {
        return Get() ? ModuleCheck{std::move(name), module_.File(), {}} : ModuleCheck{std::move(name), {}, Reason()};
    }

private:
    LoadableModule module_;
    std::once_flag once_;
    const Table* table_ = nullptr;
    std::string reason_;
};

// The folders a module is looked for in, in order, for this process.
std::vector<std::filesystem::path> ModuleFolders();

} // namespace quen
