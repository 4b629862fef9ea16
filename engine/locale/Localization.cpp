/*
 * Loads language tables from JSON assets and looks up terms in the current language or a given
 * one. Lookups go through FindLanguage, whose EnsureLoaded reads the default folder on first use;
 * Load and AddLanguage mark the state as loaded and so prevent that. Translate builds on the plain
 * lookup, filling in parameters and adding right-to-left marks. All of it shares one static State,
 * and the table pointers handed out point into its vector, so they must not be kept across a call
 * that adds, replaces or clears tables.
 */
#include "engine/locale/Localization.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace engine {

namespace {

struct State {
    bool loaded = false;
    // The order matters: the first table is the default language. AddLanguage keeps the names
    // unique.
    std::vector<LanguageTable> languages;
    std::string current;                                  // empty until first asked
    std::set<std::pair<std::string, std::string>> warned; // (language, term)
    Event<> changed;
};

State& S() {
    static State state;
    return state;
}

// Works on a local table and throws an AssetError naming the member at fault, so a bad file never
// leaves a half-read language behind.
LanguageTable ParseTable(const nlohmann::json& json, const std::string& file) {
    if (!json.is_object()) {
        throw AssetError(file, "", "", "a language table must be an object");
    }
    LanguageTable table;
    const auto text = [&](const char* key, bool required) -> std::string {
        auto it = json.find(key);
        if (it == json.end()) {
            if (required) {
                throw AssetError(file, "", key, "missing");
            }
            return {};
        }
        if (!it->is_string()) {
            throw AssetError(file, "", key, "must be a string");
        }
        return it->get<std::string>();
    };
    table.name = text("language", true);
    table.code = text("code", true);
    // An empty name already means "not chosen yet" in State and "the current language" in Resolve,
    // so no table may have one.
    if (table.name.empty() || table.code.empty()) {
        throw AssetError(file, "", "language", "the name and code may not be empty");
    }
    if (auto it = json.find("rightToLeft"); it != json.end()) {
        if (!it->is_boolean()) {
            throw AssetError(file, "", "rightToLeft", "must be true or false");
        }
        table.rightToLeft = it->get<bool>();
    }
    auto terms = json.find("terms");
    if (terms == json.end() || !terms->is_object()) {
        throw AssetError(file, "", "terms", "must be an object of term texts");
    }
    for (auto it = terms->begin(); it != terms->end(); ++it) {
        if (!it.value().is_string()) {
            throw AssetError(file, "", "terms." + it.key(), "must be a string");
        }
        table.terms[it.key()] = it.value().get<std::string>();
    }
    // Refusing unknown members catches a misspelt "rightToLeft", which would otherwise be skipped
    // in silence because it is optional.
    for (const auto& [key, value] : json.items()) {
        if (key != "language" && key != "code" && key != "rightToLeft" && key != "terms" &&
            key != "$comment") {
            throw AssetError(file, "", key, "unknown member");
        }
    }
    return table;
}

// The codes double as file names within the folder, and their order becomes the order of the
// languages.
std::vector<std::string> LanguageCodes(const std::string& folder) {
    const std::string file = folder + "/Languages.json";
    const nlohmann::json list = Assets::ReadJson(folder + "/Languages");
    if (!list.is_array()) {
        throw AssetError(file, "", "", "must be a list of language codes");
    }
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            throw AssetError(file, "", "[" + std::to_string(i) + "]", "must be a language code");
        }
        codes.push_back(list[i].get<std::string>());
    }
    return codes;
}

// An empty language means the current one. The result is null when no table matches.
const LanguageTable* Resolve(std::string_view language) {
    if (language.empty()) {
        const std::string current = Localization::CurrentLanguage();
        return Localization::FindLanguage(current);
    }
    return Localization::FindLanguage(language);
}

} // namespace

bool Localization::EnsureLoaded() {
    State& s = S();
    if (s.loaded) {
        return !s.languages.empty();
    }
    // Set before reading, so that a failed load is logged once and not retried at each lookup.
    s.loaded = true;
    const std::string folder = "locale";
    std::vector<std::string> codes;
    try {
        codes = LanguageCodes(folder);
    } catch (const std::exception& e) {
        Log::Error(std::string("Localization: ") + e.what());
        return false;
    }
    for (const std::string& code : codes) {
        const std::string path = folder + "/" + code;
        // One try per table: a broken file is logged and skipped, and the other languages still
        // load.
        try {
            AddLanguage(ParseTable(Assets::ReadJson(path), path + ".json"));
        } catch (const std::exception& e) {
            Log::Error(std::string("Localization: ") + e.what());
        }
    }
    return !s.languages.empty();
}

// Unlike EnsureLoaded this throws, and it parses every table before touching the state, so a
// failure keeps the old languages. The current name stays; CurrentLanguage picks another if the
// new tables lack it.
void Localization::Load(const std::string& folder) {
    std::vector<LanguageTable> tables;
    for (const std::string& code : LanguageCodes(folder)) {
        const std::string path = folder + "/" + code;
        tables.push_back(ParseTable(Assets::ReadJson(path), path + ".json"));
    }
    State& s = S();
    s.languages.clear();
    s.loaded = true;
    for (auto& table : tables) {
        AddLanguage(std::move(table));
    }
}

// Collects the problems as messages instead of throwing, and leaves the loaded languages
// untouched.
std::vector<std::string> Localization::CheckTables(const std::string& folder) {
    std::vector<std::string> problems;
    std::vector<std::string> codes;
    try {
        codes = LanguageCodes(folder);
    } catch (const std::exception& e) {
        problems.emplace_back(e.what());
        return problems;
    }
    std::vector<LanguageTable> tables;
    for (const std::string& code : codes) {
        const std::string path = folder + "/" + code;
        try {
            tables.push_back(ParseTable(Assets::ReadJson(path), path + ".json"));
        } catch (const std::exception& e) {
            problems.emplace_back(e.what());
        }
    }
    if (tables.empty()) {
        return problems;
    }
    // The first table that parsed is the reference. Terms that only a later table has are not
    // reported.
    for (std::size_t i = 1; i < tables.size(); ++i) {
        for (const auto& [term, text] : tables.front().terms) {
            if (!tables[i].terms.contains(term)) {
                problems.push_back(folder + "/" + tables[i].code + ".json: terms: lacks \"" + term +
                                   "\" of " + tables.front().name);
            }
        }
    }
    return problems;
}

// A table with a known name replaces the old one in place, so the order, and with it the default
// language, stays the same.
void Localization::AddLanguage(LanguageTable table) {
    State& s = S();
    s.loaded = true;
    auto it = std::find_if(s.languages.begin(), s.languages.end(),
                           [&](const LanguageTable& t) { return t.name == table.name; });
    if (it != s.languages.end()) {
        *it = std::move(table);
    } else {
        s.languages.push_back(std::move(table));
    }
}

// The stored preference is not cleared, so the next CurrentLanguage can restore the player's
// choice from it.
void Localization::Reset() {
    State& s = S();
    s.loaded = false;
    s.languages.clear();
    s.current.clear();
    s.warned.clear();
    s.changed.Clear();
}

std::vector<std::string> Localization::GetAllLanguages() {
    EnsureLoaded();
    std::vector<std::string> names;
    for (const LanguageTable& table : S().languages) {
        names.push_back(table.name);
    }
    return names;
}

// Matches the name or the code exactly, case included; the first table in list order wins.
const LanguageTable* Localization::FindLanguage(std::string_view nameOrCode) {
    EnsureLoaded();
    for (const LanguageTable& table : S().languages) {
        if (table.name == nameOrCode || table.code == nameOrCode) {
            return &table;
        }
    }
    return nullptr;
}

// Checks the remembered name on each call, because the tables may have been replaced since. If it
// no longer fits, the stored preference is tried, then the first language. With no tables, an
// unset name stays empty.
std::string Localization::CurrentLanguage() {
    EnsureLoaded();
    State& s = S();
    if (s.current.empty() || !FindLanguage(s.current)) {
        const std::string stored = PlayerPrefs::IsOpen() ? PlayerPrefs::GetString(PREFS_KEY) : "";
        // The preference may hold a name or a code; the table's name is what is kept. An unknown
        // value falls through to the first language.
        if (const LanguageTable* table = stored.empty() ? nullptr : FindLanguage(stored)) {
            s.current = table->name;
        } else if (!s.languages.empty()) {
            s.current = s.languages.front().name;
        }
    }
    return s.current;
}

bool Localization::SetCurrentLanguage(std::string_view nameOrCode) {
    const LanguageTable* table = FindLanguage(nameOrCode);
    if (!table) {
        Log::Error("Localization: unknown language \"" + std::string(nameOrCode) + "\"");
        return false;
    }
    const std::string name = table->name;
    // Choosing the language already in use succeeds without saving or raising the event.
    if (CurrentLanguage() == name) {
        return true;
    }
    // The name and the preference are set before the event, so that listeners already read the new
    // language.
    S().current = name;
    if (PlayerPrefs::IsOpen()) {
        PlayerPrefs::SetString(PREFS_KEY, name);
    }
    S().changed.Invoke();
    return true;
}

bool Localization::IsRightToLeft(std::string_view language) {
    const LanguageTable* table = Resolve(language);
    return table && table->rightToLeft;
}

// nullopt covers both an unknown language and a missing term; a term with an empty text counts as
// found.
std::optional<std::string> Localization::TryGetTranslation(std::string_view term,
                                                           std::string_view language) {
    const LanguageTable* table = Resolve(language);
    if (!table) {
        return std::nullopt;
    }
    auto it = table->terms.find(term);
    if (it == table->terms.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string Localization::Translate(std::string_view term, const LocalizationParams& params,
                                    bool fixRightToLeft, std::string_view language) {
    // Resolved here as well because the table's name is needed for the warning and its direction
    // for the marks.
    const LanguageTable* table = Resolve(language);
    std::optional<std::string> text = TryGetTranslation(term, language);
    if (!text) {
        const std::string languageName = table ? table->name : std::string("(none)");
        // Warns once for each pair of language and term. The caller gets the term itself back,
        // with no parameters filled in.
        if (S().warned.emplace(languageName, std::string(term)).second) {
            Log::Warning("Localization: no translation of \"" + std::string(term) + "\" in " +
                         languageName);
        }
        return std::string(term);
    }
    std::string out = ApplyParameters(*text, params);
    // Each line gets its own mark, since a line break ends the paragraph whose direction the mark
    // sets: "a\nb" becomes mark, a, line break, mark, b. Copying byte by byte works as UTF-8 never
    // uses the '\n' byte inside a longer character.
    if (fixRightToLeft && table && table->rightToLeft) {
        static const std::string MARK = "\xE2\x80\x8F"; // U+200F RIGHT-TO-LEFT MARK
        std::string fixed = MARK;
        for (char c : out) {
            fixed += c;
            if (c == '\n') {
                fixed += MARK;
            }
        }
        out = std::move(fixed);
    }
    return out;
}

// A single pass that does not scan inserted values again. In "Hi {name}!" the braces are at 3 and
// 8: "Hi " is copied, the value of name follows, and pos becomes 9, leaving "!" for the final
// append.
std::string Localization::ApplyParameters(std::string_view text, const LocalizationParams& params) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('{', pos);
        if (open == std::string_view::npos) {
            break;
        }
        const std::size_t close = text.find('}', open + 1);
        // An unclosed brace ends the loop, and the rest is copied as it stands.
        if (close == std::string_view::npos) {
            break;
        }
        out.append(text.substr(pos, open - pos));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (auto it = params.find(name); it != params.end()) {
            out += it->second;
        } else {
            // An unknown placeholder stays in the text, braces included.
            out.append(text.substr(open, close - open + 1));
        }
        pos = close + 1;
    }
    out.append(text.substr(std::min(pos, text.size())));
    return out;
}

// Uses the plain lookup, so a language without a flag gives an empty string and no warning.
std::string Localization::FlagSprite(std::string_view language) {
    return TryGetTranslation(FLAG_SPRITE_TERM, language).value_or(std::string());
}

Event<>& Localization::languageChanged() {
    return S().changed;
}

} // namespace engine
