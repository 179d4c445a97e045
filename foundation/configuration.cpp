#include "foundation/configuration.h"

#include "foundation/builtin_tables.h"
#include "foundation/event_log.h"
#include "foundation/text_codec.h"

#include "foundation/atomic_file.h"
#include "foundation/unique_fd.h"

#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>
#include <utility>

namespace quen {
namespace {

constexpr std::string_view kParameters = "parameters";
// Given on creation and again on each save, because a save puts a new file in place of the old
// one.
constexpr mode_t kConfigMode = 0600;

bool HasLangPrefix(std::string_view value) { return value.size() >= 6 && LowerCase(value.substr(0, 6)) == "%lang%"; }

auto NameIn(const IniStore::Pairs& list)
{
    // The lambda refers to the list, so it must not outlive it.
    return [&list](std::size_t i) -> std::string_view { return list[i].first; };
}

void Index(const IniStore::Pairs& list, NameIndex& at)
{
    // Positions are what the index stores, so it is rebuilt whenever entries move.
    at.Clear();
    for (std::size_t i = 0; i < list.size(); ++i)
        at.Add(i, NameIn(list));
}

const std::string* Lookup(const IniStore::Pairs& list, const NameIndex& at, std::string_view key)
{
    // The pointer returned leads into the list and holds only until the list changes.
    const std::size_t i = at.Find(key, NameIn(list));
    return i == NameIndex::kNone ? nullptr : &list[i].second;
}

} // namespace

bool Configuration::Open(const std::filesystem::path& file, std::string* error)
{
    file_ = file;
    // The file holds the password's digest: only its owner reads it.
    if (!UniqueFd(OpenFile(file, O_RDONLY | O_CREAT | O_CLOEXEC, kConfigMode)).Valid()) {
        if (error)
            *error = FileErrorText(file, "frase_file_cannot_be_created");
        return false;
    }
    return store_.Load(file, error);
}

void Configuration::OpenInMemory(std::string_view bytes)
{
    // An empty path is what makes Save succeed without touching the disk. Both lists stay empty
    // until the Load methods run, even when bytes has content.
    file_.clear();
    store_.Parse(bytes);
    parameters_.clear();
    parameterAt_.Clear();
    language_.clear();
    languageAt_.Clear();
    languageSection_ = "language_pt";
}

void Configuration::SetSaveFailureHandler(std::function<void(const std::string&)> handler)
{
    onSaveFailure_ = std::move(handler);
}

bool Configuration::Save(std::string* error, bool tellHandler)
{
    if (file_.empty())
        return true;
    std::string reason;
    if (WriteFileAtomically(file_, store_.Serialize(), &reason, kConfigMode))
        return true;
    LogEvent("configurations not saved : " + reason);
    if (onSaveFailure_ && tellHandler)
        onSaveFailure_(reason);
    if (error)
        *error = reason;
    return false;
}

void Configuration::WriteDefault(std::string_view section, std::string_view key, std::string_view value)
{
    // An operator's cleared value counts as missing, so it gets its default back at the next
    // start.
    if (store_.Read(section, key).empty())
        store_.Write(section, key, value);
}

void Configuration::WriteAllDefaults()
{
    WriteDefault("misc", "password", DefaultPasswordDigest());

    std::string language = store_.Read(kParameters, "language");
    if (language.empty()) {
        language = "language_pt";
        store_.Write(kParameters, "language", language);
    }
    languageSection_ = language;

    for (const auto& text : BuiltinLanguageTexts()) {
        WriteDefault("language_pt", text.key, Utf8ToCp1252(text.portuguese));
        WriteDefault("language_us", text.key, Utf8ToCp1252(text.english));
    }
    LoadLanguage();

    for (std::size_t i = 0; i < kBuiltinColors.size(); ++i)
        WriteDefault("colors_values", std::to_string(i), kBuiltinColors[i].value);
    for (std::size_t i = 0; i < kBuiltinColors.size(); ++i)
        WriteDefault("colors_names", std::to_string(i), kBuiltinColors[i].name);

    for (int n = 1; n <= 8; ++n)
        WriteDefault("slots", "active_" + std::to_string(n), "1");
    for (int n = 1; n <= 8; ++n)
        WriteDefault("slots", "color_" + std::to_string(n), std::to_string(n));
    for (int n = 1; n <= 8; ++n)
        WriteDefault("slots", "next_" + std::to_string(n), std::to_string(kBuiltinNextLane[n - 1]));
    for (int n = 1; n <= 8; ++n)
        WriteDefault("slots", "sensor_" + std::to_string(n), std::to_string(n));
    for (int n = 1; n <= 8; ++n)
        WriteDefault("slots", "relay_" + std::to_string(n), std::to_string(n));

    for (const auto& p : BuiltinParameters())
        if (p.key != "language")
            WriteDefault(kParameters, p.key, Utf8ToCp1252(p.value));

    // The live-timing server's section comes after every other one, so a
    // file written before it existed keeps its bytes up to there.
    WriteDefault("live_timing", "enabled", "1");
    WriteDefault("live_timing", "port", "8080");
    WriteDefault("live_timing", "address", "0.0.0.0");
    // The league's section after it, for the same reason (off by default).
    for (const auto& [key, value] :
         std::initializer_list<std::pair<const char*, const char*>>{{"enabled", "0"},
                                                                    {"broker", "mqtt://127.0.0.1:1883"},
                                                                    {"track", ""},
                                                                    {"user", ""},
                                                                    {"password", ""},
                                                                    {"ca_file", ""},
                                                                    {"topic_prefix", ""},
                                                                    {"page_broker", ""}})
        WriteDefault("league", key, value);
}

std::string Configuration::GetParameter(std::string_view key) const
{
    // An absent key and an empty one both come back as an empty string.
    const std::string* value = Lookup(parameters_, parameterAt_, key);
    return value ? *value : std::string();
}

bool Configuration::SetParameter(std::string_view key, std::string_view value)
{
    const std::size_t at = parameterAt_.Find(key, NameIn(parameters_));
    // An empty value leaves the list, but the store below still records the key with empty text.
    // Erasing shifts later entries, so the index is rebuilt.
    if (value.empty()) {
        if (at != NameIndex::kNone) {
            parameters_.erase(parameters_.begin() + static_cast<std::ptrdiff_t>(at));
            Index(parameters_, parameterAt_);
        }
    } else if (at != NameIndex::kNone) {
        parameters_[at].second = std::string(value);
    } else {
        parameters_.emplace_back(std::string(key), std::string(value));
        // Added after the entry, because the index reads the name back through the list.
        parameterAt_.Add(parameters_.size() - 1, NameIn(parameters_));
    }
    store_.Write(kParameters, key, value);
    return Save();
}

void Configuration::LoadParameters()
{
    parameters_ = store_.SectionPairs(kParameters);
    // A key k whose value starts with %lang% takes the text of frase_k, or an empty string when
    // the language has none. The marker itself stays in the store.
    for (auto& [name, value] : parameters_)
        if (HasLangPrefix(value))
            value = LanguageText("frase_" + name);
    Index(parameters_, parameterAt_);
}

bool Configuration::EditParameter(std::string_view key, std::string_view text)
{
    // Asks the store, not the list, where LoadParameters has already replaced the marker. The
    // lists keep the old text until LoadLanguage and then LoadParameters run again.
    if (HasLangPrefix(store_.Read(kParameters, key)))
        store_.Write(languageSection_, "frase_" + std::string(key), text);
    else
        store_.Write(kParameters, key, text);
    return Save();
}

std::string Configuration::LanguageText(std::string_view key) const
{
    const std::string* text = Lookup(language_, languageAt_, key);
    return text ? *text : std::string();
}

void Configuration::LoadLanguage()
{
    language_ = store_.SectionPairs(languageSection_);
    Index(language_, languageAt_);
}

Configuration& Config()
{
    static Configuration instance;
    return instance;
}

std::string GetParameter(std::string_view key) { return Config().GetParameter(key); }
bool SetParameter(std::string_view key, std::string_view value) { return Config().SetParameter(key, value); }
void LoadParameters() { Config().LoadParameters(); }
std::string LanguageText(std::string_view key) { return Config().LanguageText(key); }
std::string UpperText(std::string_view key) { return UpperCase(LanguageText(key)); }
void LoadLanguage() { Config().LoadLanguage(); }

// A missing key reads as empty, so here it means off, while for PasswordAsked it means the prompt
// is shown.
bool FlagOn(std::string_view key) { return GetParameter(key) == "1"; }
bool PasswordAsked(std::string_view key) { return GetParameter(key) != "0"; }

std::string ClubWebAddress()
{
    const std::string address = Trim(LanguageText("word_url"));
    for (const LanguageDefault& text : BuiltinLanguageTexts())
        if (text.key == "word_url" &&
            (LowerCase(address) == LowerCase(text.english) || LowerCase(address) == LowerCase(text.portuguese)))
            return {};
    return address;
}

} // namespace quen
