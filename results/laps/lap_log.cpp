/*
 * Turns laps into CSV lines and back, and owns the file those lines go to. LapLogLine quotes its
 * text through Field; ReadLapLog undoes that with SplitFields and accepts a lap only when its
 * numbers pass ToNumber. LapLogFile claims an unused name in Make, then takes bytes through
 * Append, which tells only success or failure, or through WriteSome, which tells how far it got.
 * Both refuse to write until Make or Create has opened a file, and again after Close.
 */
#include "results/laps/lap_log.h"

#include "foundation/atomic_file.h"
#include "foundation/formats.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"
#include "results/reports/report_files.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace quen {
namespace {

// RFC 4180: a field holding a separator, a quote or a line end is quoted,
// its quotes doubled.
std::string Field(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // A driver entered as Al "Ace", Jr goes out as "Al ""Ace"", Jr".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Splits one line, already without its line end; quoted decides whether a comma is text or a
// separator. The list starts with one empty field, so even an empty line gives one, and ReadLapLog
// relies on that when it takes f[0].
std::vector<std::string> SplitFields(std::string_view line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one; the extra step of i skips
            // the second, so "a""b" reads as a"b.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The limits come from the type of value, so a number too large for it is refused instead of
// wrapped. On refusal value keeps what it had.
template<class Number>
bool ToNumber(const std::string& text, Number& value)
{
    const auto number = ParseWholeNumberIn(text, std::numeric_limits<Number>::min(),
                                           std::numeric_limits<Number>::max());
    if (number)
        value = static_cast<Number>(*number);
    return number.has_value();
}

} // namespace

std::string LapLogHeader()
{
    return "kind,gp_file,race,session,lane,driver,lap,lap_time,lap_time_text,crossing,penalty,best\r\n";
}

std::string LapLogLine(const LapLogSession& session, const LapLogLap& lap)
{
    // The session is repeated on each line, so a line can be read without the ones before it. The
    // order must match LapLogHeader and the field numbers in ReadLapLog. The lap time goes out
    // twice, as a number and as text; the reader takes only the number.
    return Field(session.kind) + "," + Field(session.gpFile) + "," + Field(session.race) + "," +
           std::to_string(session.session) + "," + std::to_string(lap.lane) + "," + Field(lap.driver) + "," +
           std::to_string(lap.lap) + "," + std::to_string(lap.lapTime) + "," +
           Field(FormatLapTime(static_cast<std::int32_t>(lap.lapTime))) + "," + std::to_string(lap.crossing) + "," +
           (lap.penalty ? "1" : "0") + "," + (lap.best ? "1" : "0") + "\r\n";
}

LapLogContents ReadLapLog(std::string_view text)
{
    LapLogContents contents;
    bool first = true;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        // A last line without its line end was cut while being written.
        if (end == std::string_view::npos)
            break;
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::vector<std::string> f = SplitFields(line);
        LapLogLap lap;
        // The number of fields is checked only below, so here just f[0] is sure to exist and the
        // other two fall back to empty.
        LapLogSession session{f[0], f.size() > 1 ? f[1] : "", f.size() > 2 ? f[2] : "", 0};
        auto flag = [](const std::string& field) { return field == "0" || field == "1"; };
        // The count comes first because the tests after it index up to f[9] and f[10]. The header
        // has 12 fields too, but falls out because the word "session" is not a number.
        if ((f.size() != 11 && f.size() != 12) || !ToNumber(f[3], session.session) || !ToNumber(f[4], lap.lane) ||
            !ToNumber(f[6], lap.lap) || !ToNumber(f[7], lap.lapTime) || !ToNumber(f[9], lap.crossing) || !flag(f[10]) ||
            (f.size() == 12 && !flag(f[11])))
            continue;
        lap.driver = f[5];
        lap.penalty = f[10] == "1";
        lap.best = f.size() == 12 && f[11] == "1";
        // The session is taken from the first accepted lap; a log with only a header gives an
        // empty session and no laps.
        if (first)
            contents.session = session;
        first = false;
        contents.laps.push_back(std::move(lap));
    }
    return contents;
}

bool LapLogFile::Create(const std::filesystem::path& folder, const std::string& stem, std::string* error)
{
    return Make(folder, stem, error) && Append(LapLogHeader(), error);
}

bool LapLogFile::Make(const std::filesystem::path& folder, const std::string& stem, std::string* error)
{
    // Lets go of the file of an earlier Make, so one object can serve several logs in turn.
    Close();
    std::error_code ec;
    if (!CreateFolders(folder, ec)) {
        *error = folder.string() + ": " + MessageText("frase_file_cannot_be_created") + ": " + ErrnoText(ec.value());
        return false;
    }
    // With the stem "A" the names tried are A.CSV, A_2.CSV and so on up to A_999.CSV.
    for (int n = 1; n < 1000; ++n) {
        std::string name = stem + (n == 1 ? "" : "_" + std::to_string(n)) + ".CSV";
        path_ = folder / FittingFileName(name, 255);
        // O_EXCL: two sessions started within the same second keep two files.
        // O_APPEND: every line lands at the end whatever else wrote there.
        fd_.Reset(OpenFile(path_, O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644));
        if (fd_.Valid())
            break;
        // Only a taken name is a reason to try the next number; any other failure ends the search
        // at once with its own reason.
        if (errno != EEXIST) {
            *error = FileErrorText(path_, "frase_file_cannot_be_created");
            return false;
        }
    }
    if (!fd_.Valid()) {
        *error = FileErrorText(path_, "frase_file_cannot_be_created");
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool LapLogFile::Append(std::string_view line, std::string* error)
{
    if (!fd_.Valid()) {
        *error = path_.string() + ": " + MessageText("frase_file_not_open");
        return false;
    }
    // One write per line: the line is in the file as soon as this returns,
    // whatever happens to the program afterwards.
    if (!WriteAll(fd_.Get(), line)) {
        *error = FileErrorText(path_, "frase_file_cannot_be_written");
        return false;
    }
    return true;
}

// The count returned is exact even on failure, so the caller can drop that many bytes and offer
// the rest later without a gap or a repeat.
std::size_t LapLogFile::WriteSome(std::string_view bytes, std::string* error)
{
    if (!fd_.Valid()) {
        *error = path_.string() + ": not open";
        return 0;
    }
    std::size_t done = 0;
    // A write may take less than it was given: if 60 of 100 bytes go in, the next round offers the
    // 40 from byte 60 on.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is given here for the message.
            if (n == 0)
                errno = EIO;
            *error = FileErrorText(path_, "frase_file_cannot_be_written");
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// path_ is kept, so Path still names the file after closing.
void LapLogFile::Close() { fd_.Reset(); }

} // namespace quen
