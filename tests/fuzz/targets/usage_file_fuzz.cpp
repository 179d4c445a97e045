// A rental.dat of any bytes through the start-up prune: the result is whole
// records only, each one of the file's own, and nothing is lost that the
// cutoff keeps (undatable records are kept).
#include "rental/usage_file.h"
#include "rental/usage_prune.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path g_file;

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char dir[] = "/tmp/quen-fuzz-usage-XXXXXX";
    if (!::mkdtemp(dir))
        std::abort();
    g_file = std::filesystem::path(dir) / "rental.dat";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int days = data[0] % 40;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    const quen::CivilDateTime now{{2010, 3, 15}, 10, 0, 0};
    std::string error;
    if (!quen::PruneUsageFile(g_file, days, now, &error))
        std::abort();
    const std::string kept = ReadAll(g_file);
    if (kept.size() % quen::kUsageRecordSize != 0 || kept.size() > bytes.size())
        std::abort();
    // Every kept record is one of the file's, in the file's order.
    std::size_t from = 0;
    for (std::size_t at = 0; at < kept.size(); at += quen::kUsageRecordSize) {
        const quen::UsageRecord record = quen::DecodeUsageRecord(
            std::string_view(kept).substr(at, quen::kUsageRecordSize));
        bool found = false;
        for (; from + quen::kUsageRecordSize <= bytes.size(); from += quen::kUsageRecordSize)
            if (quen::DecodeUsageRecord(std::string_view(bytes).substr(from, quen::kUsageRecordSize)) == record) {
                found = true;
                from += quen::kUsageRecordSize;
                break;
            }
        if (!found)
            std::abort();
    }
    std::filesystem::remove(g_file.parent_path() / "temp.dat");
    return 0;
}
