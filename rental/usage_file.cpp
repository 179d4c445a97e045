#include "rental/usage_file.h"

#include "foundation/atomic_file.h"
#include "foundation/event_log.h"
#include "foundation/message_texts.h"
#include "foundation/startup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quen {
namespace {

// Writes the low byte first whatever the machine's byte order: 300 is 0x12C and becomes 2C 01 00
// 00. Shifting an unsigned copy keeps negative values well defined.
void PutInt32(char* bytes, std::size_t at, std::int32_t value)
{
    auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t GetInt32(std::string_view bytes, std::size_t at)
{
    std::uint32_t u = 0;
    // The step through unsigned char keeps a byte such as 0xFF from sign-extending over the higher
    // bits.
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

} // namespace

void EncodeUsageRecordInto(const UsageRecord& record, char* bytes)
{
    // Byte 0 holds the date's length and the text follows it; zeroing first leaves no stray bytes
    // after a short date.
    std::memset(bytes, 0, kUsageRecordSize);
    std::size_t length = std::min(record.date.size(), kUsageDateBytes);
    bytes[0] = static_cast<char>(length);
    std::memcpy(bytes + 1, record.date.data(), length);
    PutInt32(bytes, 12, record.kind);
    PutInt32(bytes, 16, record.amount);
    PutInt32(bytes, 20, record.lane);
}

std::string EncodeUsageRecord(const UsageRecord& record)
{
    std::string bytes(kUsageRecordSize, '\0');
    EncodeUsageRecordInto(record, bytes.data());
    return bytes;
}

UsageRecord DecodeUsageRecord(std::string_view bytes)
{
    UsageRecord record;
    if (bytes.size() < kUsageRecordSize)
        return record;
    // The stored length is capped because a damaged byte could claim up to 255 characters, far
    // past the record.
    std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[0]), kUsageDateBytes);
    record.date.assign(bytes.data() + 1, length);
    record.kind = GetInt32(bytes, 12);
    record.amount = GetInt32(bytes, 16);
    record.lane = GetInt32(bytes, 20);
    return record;
}

UsageFile::~UsageFile() { Close(); }

bool UsageFile::Open(const std::filesystem::path& file, std::string* error)
{
    Close();
    fd_.Reset(OpenFile(file, O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!fd_.Valid()) {
        if (error)
            *error = FileErrorText(file, "frase_file_cannot_open");
        return false;
    }
    file_ = file;
    position_ = 0;
    return true;
}

void UsageFile::Close()
{
    fd_.Reset();
    position_ = 0;
}

std::size_t UsageFile::RecordCount() const
{
    struct stat info {};
    if (!fd_.Valid() || ::fstat(fd_.Get(), &info) != 0)
        return 0;
    return static_cast<std::size_t>(info.st_size) / kUsageRecordSize;
}

bool UsageFile::Append(const UsageRecord& record, std::string* error) { return AppendAll({record}, error); }

bool UsageFile::AppendAll(const std::vector<UsageRecord>& records, std::string* error)
{
    if (!fd_.Valid()) {
        if (error)
            *error = MessageText("frase_usage_file_not_open");
        return false;
    }
    // A torn record left by a crash is overwritten: records stay aligned.
    std::string bytes;
    for (const UsageRecord& record : records)
        bytes += EncodeUsageRecord(record);
    auto at = static_cast<off_t>(RecordCount() * kUsageRecordSize);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd_.Get(), bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (error)
                *error = FileErrorText(file_, "frase_file_cannot_write");
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fdatasync(fd_.Get()) != 0) {
        if (error)
            *error = FileErrorText(file_, "frase_file_cannot_flush");
        return false;
    }
    return true;
}

bool UsageFile::Read(UsageRecord& record)
{
    if (!ReadAt(position_, record))
        return false;
    ++position_;
    return true;
}

bool UsageFile::ReadAt(std::size_t index, UsageRecord& record) const
{
    if (!fd_.Valid() || index >= RecordCount())
        return false;
    std::string bytes(kUsageRecordSize, '\0');
    auto at = static_cast<off_t>(index * kUsageRecordSize);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pread(fd_.Get(), bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    record = DecodeUsageRecord(bytes);
    return true;
}

std::size_t UsageFile::ReadBlock(std::string& bytes, std::size_t count)
{
    const std::size_t records = RecordCount();
    if (!fd_.Valid() || position_ >= records) {
        bytes.clear();
        return 0;
    }
    count = std::min(count, records - position_);
    bytes.resize(count * kUsageRecordSize);
    auto at = static_cast<off_t>(position_ * kUsageRecordSize);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pread(fd_.Get(), bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // Whole records only: a short read leaves the rest for AtEnd() to report.
    count = done / kUsageRecordSize;
    bytes.resize(count * kUsageRecordSize);
    position_ += count;
    return count;
}

bool UsageFile::AtEnd() const { return !fd_.Valid() || position_ >= RecordCount(); }

UsageFile& Usage()
{
    // Built on first use; its destructor closes a file still open at program exit.
    static UsageFile file;
    return file;
}

std::filesystem::path UsageFilePath() { return Program().folder / "rental.dat"; }

bool OpenUsageFile(std::string* error)
{
    std::string reason;
    bool ok = Usage().Open(UsageFilePath(), &reason);
    if (!ok) {
        LogEvent(reason);
        if (error)
            *error = reason;
    }
    return ok;
}

void CloseUsageFile() { Usage().Close(); }

bool AppendUsageRecord(std::string_view dateText, std::int32_t kind, std::int32_t amount, std::int32_t lane,
                       std::string* error)
{
    std::string reason;
    bool ok = Usage().Append({std::string(dateText.substr(0, kUsageDateBytes)), kind, amount, lane}, &reason);
    if (!ok) {
        LogEvent("usage record : " + reason);
        if (error)
            *error = reason;
    }
    return ok;
}

void RewindUsageFile() { Usage().Rewind(); }
bool ReadUsageRecord(UsageRecord& record) { return Usage().Read(record); }
bool UsageFileAtEnd() { return Usage().AtEnd(); }

} // namespace quen
