// Program entry: the start-up sequence, then (until the menus take over) the
// shutdown sequence.
#include "foundation/machine_actions.h"
#include "foundation/startup.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path ExecutableFolder()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

void Usage()
{
    std::fprintf(stderr, "usage: quenvarith [--folder DIR] [--version]\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path folder = ExecutableFolder();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--version") {
            std::printf("quenvarith %s\n", quen::kVersionText);
            return 0;
        } else if (arg == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "quenvarith: %s: program folder cannot be created: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    folder = std::filesystem::absolute(folder);

    quen::NoMachineActions machine;
    std::string error;
    if (!quen::RunStartup(folder, machine, {}, &error)) {
        std::fprintf(stderr, "quenvarith: start-up failed: %s\n", error.c_str());
        return 1;
    }
    quen::RunShutdown(machine);
    return 0;
}
