// The configuration store of config.ini with its parameter list and language
// list. One process-wide instance (Config()) is used by the program; tests may
// build their own or reset the shared one with OpenInMemory().
#pragma once

#include "foundation/config_lookups.h"
#include "foundation/ini_store.h"
#include "foundation/name_index.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quen {

class Configuration {
public:
    // Opens the store on a file, creating it empty when missing.
    bool Open(const std::filesystem::path& file, std::string* error);
    // A store with no file behind it (tests); Save() then only keeps memory.
    void OpenInMemory(std::string_view bytes = {});

    IniStore& Store() { return store_; }
    const IniStore& Store() const { return store_; }
    const std::filesystem::path& File() const { return file_; }

    // Writes the whole store to disk. On failure the reason is logged and,
    // unless the caller tells the operator itself, handed to the failure
    // handler; memory keeps the values.
    bool Save(std::string* error = nullptr, bool tellHandler = true);
    void SetSaveFailureHandler(std::function<void(const std::string&)> handler);

    // The default writing rule: a key absent or empty receives its default.
    void WriteDefault(std::string_view section, std::string_view key, std::string_view value);
    // Start-up step 9 in its order: password, language, both language
    // sections, LoadLanguage, colours, lanes, then the other parameters.
    void WriteAllDefaults();

    // Parameters.
    std::string GetParameter(std::string_view key) const;
    bool SetParameter(std::string_view key, std::string_view value);
    void LoadParameters();
    // The parameters screen's edit: "%lang%" values are edited as their
    // frase_ text of the current language. Writes the store to disk.
    bool EditParameter(std::string_view key, std::string_view text);
    const IniStore::Pairs& ParameterList() const { return parameters_; }

    // Language texts.
    std::string LanguageText(std::string_view key) const;
    void LoadLanguage();
    // The texts of the language as LoadLanguage read them, in file order.
    const IniStore::Pairs& LanguageList() const { return language_; }
    const std::string& LanguageSection() const { return languageSection_; }
    void SetLanguageSection(std::string section) { languageSection_ = std::move(section); }

private:
    IniStore store_;
    std::filesystem::path file_;
    // The lists in file order, each with an index by name (first of two equal names).
    IniStore::Pairs parameters_;
    NameIndex parameterAt_;
    IniStore::Pairs language_;
    NameIndex languageAt_;
    std::string languageSection_ = "language_pt";
    std::function<void(const std::string&)> onSaveFailure_;
};

Configuration& Config();

// The program-wide store operations beside the lookups of config_lookups.h.
bool SetParameter(std::string_view key, std::string_view value);
void LoadParameters();
void LoadLanguage();

} // namespace quen
