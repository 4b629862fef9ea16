#pragma once

#include "engine/core/Event.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named values put into a translation: "Level {INDEX}" with {"INDEX", "7"}.
using LocalizationParams = std::map<std::string, std::string, std::less<>>;

// One language's table as content writes it: "locale/<code>.json" holds
// {"language": "Russian", "code": "ru", "rightToLeft": false, "terms": {"Play": "Играть"}}.
struct LanguageTable {
    std::string name; // how the game and the preference store call it ("Russian")
    std::string code; // "ru"
    bool rightToLeft = false;
    std::map<std::string, std::string, std::less<>> terms;
};

// The game's translations: the languages of content "locale/Languages" (a list of codes, in the
// order the language chooser shows them) and their term tables, the current language (kept in
// the preference store under "language"), and an event when it changes.
//
// A term that a language lacks shows as its key, and a warning names it once per language, so
// a missing translation is visible on screen without flooding the log.
class Localization {
public:
    // Loads the tables once (later calls do nothing). A broken table is an error line naming
    // its file; the other languages still load. False when no language could be loaded.
    static bool EnsureLoaded();
    // Reads the tables again from a folder of the asset root; throws AssetError on the first
    // broken file (the content check uses this).
    static void Load(const std::string& folder = "locale");
    // Every fault of the tables in a folder, one line each naming its file: broken tables, and
    // terms of the first language that another one lacks (they would show as keys).
    static std::vector<std::string> CheckTables(const std::string& folder = "locale");
    // Puts a table in directly (tests, tools); replaces a language of the same name.
    static void AddLanguage(LanguageTable table);
    // Forgets every table, the current language and the warnings given.
    static void Reset();

    static std::vector<std::string> GetAllLanguages(); // names, in content order
    static const LanguageTable* FindLanguage(std::string_view nameOrCode);

    // The current language: the stored one if it is known, else the first one.
    static std::string CurrentLanguage();
    // Accepts a name or a code; an unknown language is an error line and changes nothing.
    // A change is stored and raises languageChanged.
    static bool SetCurrentLanguage(std::string_view nameOrCode);
    static bool IsRightToLeft(std::string_view language = {});

    // The raw translation in a language (the current one when empty), nullopt when missing.
    static std::optional<std::string> TryGetTranslation(std::string_view term,
                                                        std::string_view language = {});
    // The translation with parameters put in; the key itself when missing (one warning).
    // With right-to-left fixing on, a text of a right-to-left language starts each paragraph
    // with a right-to-left mark, so that it reads right to left even when it opens with a
    // number or a Latin word.
    static std::string Translate(std::string_view term, const LocalizationParams& params = {},
                                 bool fixRightToLeft = true, std::string_view language = {});
    // "{NAME}" replaced by the parameter's value; unknown names stay as written. Values are
    // put in as they are, never read again for names.
    static std::string ApplyParameters(std::string_view text, const LocalizationParams& params);
    // The sprite named by the term "FlagSprite" in a language; empty when it has none.
    static std::string FlagSprite(std::string_view language = {});

    static Event<>& languageChanged();

    static constexpr const char* PREFS_KEY = "language";
    static constexpr const char* FLAG_SPRITE_TERM = "FlagSprite";
};

} // namespace engine
