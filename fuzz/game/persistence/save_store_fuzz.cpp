// Arbitrary stored progress through the save's create, repair and load. The input is split at
// NUL bytes into the values of "completed", "coins", "keys", "sequence", "skulls", "version" and
// the old "level": an empty value is a missing key, a value starting with '#' is stored as text,
// any other as an int when it reads as one and as text otherwise. Whatever is stored, the save
// must come up with a level to build, keys within their range, and keep having a level to build
// as the player goes on.

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/catalogue/LevelSettings.h"
#include "game/persistence/Save.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

game::LevelPackItem Item(int id, bool bonus = false, bool boss = false) {
    game::LevelPackItem item;
    item.ID = id;
    item.IsBonus = bonus;
    item.IsBossLevel = boss;
    return item;
}

// Three tutorial levels, game levels 10..13, bonus 50 and 51, boss 90; a default sequence of 20.
const game::LevelSettings& Catalogue() {
    static const game::LevelSettings levels = [] {
        game::LevelSettings l;
        game::LevelPack tutorial;
        tutorial.IsTutorial = true;
        tutorial.Levels = {Item(1), Item(2), Item(3)};
        game::LevelPack rest;
        rest.Levels = {Item(10),
                       Item(11),
                       Item(12),
                       Item(13),
                       Item(50, true),
                       Item(51, true),
                       Item(90, false, true)};
        l.SetOfLevelPacks = {tutorial, rest};
        l.DefaultSequence = {10, 11, 12, 13, 50, 10, 11, 12, 90, 51,
                             13, 10, 11, 12, 51, 13, 10, 11, 90, 50};
        return l;
    }();
    return levels;
}

void Store(const char* key, std::string_view value) {
    if (value.empty()) {
        return;
    }
    if (value.front() == '#') {
        engine::PlayerPrefs::SetString(key, value.substr(1));
        return;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error == std::errc() && end == value.data() + value.size()) {
        engine::PlayerPrefs::SetInt(key, number);
    } else {
        engine::PlayerPrefs::SetString(key, value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetStdout(false);
        return true;
    }();
    (void)quiet;
    engine::PlayerPrefs::Use(engine::PrefsStore::InMemory());

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static constexpr const char* KEYS[] = {"completed", "coins",   "keys", "sequence",
                                           "skulls",    "version", "level"};
    std::size_t start = 0;
    for (const char* key : KEYS) {
        if (start > input.size()) {
            break;
        }
        const std::size_t end = std::min(input.find('\0', start), input.size());
        Store(key, input.substr(start, end - start));
        start = end + 1;
    }

    game::Save save(Catalogue());
    if (save.LevelNumber() < 1 || save.Keys() > game::Save::MAX_KEYS_COUNT || !save.HasLevelID()) {
        std::abort();
    }
    for (int level = 0; level < 25; ++level) {
        save.IncLevel();
        if (!save.HasLevelID()) {
            std::abort();
        }
    }
    engine::Log::ClearHistory();
    engine::PlayerPrefs::Close();
    return 0;
}
