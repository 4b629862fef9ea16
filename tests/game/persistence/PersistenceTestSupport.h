/*
 * Shared ground for the persistence tests: a small level catalogue with known ids, a fixture that
 * gives each test an empty store, and helpers that record log messages and check the order of a
 * level sequence. The log capture has to be created before the object whose messages a test wants
 * to see.
 */
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/catalogue/LevelSettings.h"
#include "game/persistence/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game::testing {

// Every log message of the test, warnings included, without the time stamp.
class LogCapture {
public:
    // Both listeners hold a pointer to this object, so it must stay where it was built, and one
    // capture at a time can be active, since a second would replace the listeners of the first.
    LogCapture() {
        auto keep = [this](engine::LogLevel, const std::string& line) {
            // "H:M:S.MS 0(0) message\n": the message follows the first ") ".
            const std::size_t start = line.find(") ");
            // "1:2:3.4 0(0) Save loaded\n" is kept as "Save loaded". A line without the marker is
            // kept whole.
            std::string message = start == std::string::npos ? line : line.substr(start + 2);
            if (!message.empty() && message.back() == '\n') {
                message.pop_back();
            }
            lines.push_back(message);
        };
        engine::Log::SetListener(keep);
        engine::Log::SetDiagnosticListener(
            [this](engine::LogLevel, const std::string& message) { lines.push_back(message); });
    }
    // Clears the listeners, as they would otherwise write into a destroyed object.
    ~LogCapture() {
        engine::Log::SetListener({});
        engine::Log::SetDiagnosticListener({});
    }
    // Matches any part of a line, so a test can name just the start of a long message.
    bool Has(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }
    std::string All() const {
        std::string all;
        for (const std::string& line : lines) {
            all += line + "\n";
        }
        return all;
    }

    std::vector<std::string> lines;
};

inline LevelPackItem Level(int id, bool bonus = false, bool boss = false) {
    LevelPackItem item;
    item.ID = id;
    item.IsBonus = bonus;
    item.IsBossLevel = boss;
    return item;
}

// A catalogue with three tutorial levels (1, 2, 3), eight game levels (10..17), two bonus
// levels (50, 51) and one boss level (90), and a default sequence of 20 that keeps the
// block-of-ten rule.
inline LevelSettings SmallCatalogue() {
    LevelSettings levels;
    LevelPack tutorial;
    tutorial.IsTutorial = true;
    tutorial.Levels = {Level(1), Level(2), Level(3)};
    LevelPack games;
    for (int id = 10; id <= 17; ++id) {
        games.Levels.push_back(Level(id));
    }
    LevelPack extra;
    extra.Levels = {Level(50, true), Level(51, true), Level(90, false, true)};
    // Order matters to the test that removes the boss level: it takes the last level of the third
    // pack.
    levels.SetOfLevelPacks = {tutorial, games, extra};
    // The 14 game places are more than the 8 game levels, so 10 to 15 come twice.
    levels.DefaultSequence = {10, 11, 12, 13, 50, 14, 15, 16, 90, 51,
                              17, 10, 11, 12, 51, 13, 14, 15, 90, 50};
    return levels;
}

// Must be changed together with DefaultSequence above, whose text it is.
inline const std::string DEFAULT_TEXT =
    "10.11.12.13.50.14.15.16.90.51.17.10.11.12.51.13.14.15.90.50";

// A fresh in-memory store, default settings and a free-running clock for each test.
class StoreTest : public ::testing::Test {
protected:
    // A fixture that overrides this has to call it before touching the store, the settings or the
    // clock.
    void SetUp() override {
        engine::PlayerPrefs::Use(engine::PrefsStore::InMemory());
        Settings::Reset();
        engine::Clock::Reset();
    }
    // Settings and clock are shared by the whole program, so a buff catalogue or time set by one
    // test must not reach the next.
    void TearDown() override {
        engine::PlayerPrefs::Close();
        Settings::Reset();
        engine::Clock::Reset();
    }
};

// The blocks-of-ten rule over a whole sequence after the tutorial.
inline ::testing::AssertionResult KeepsBlockRule(const std::vector<int>& sequence,
                                                 const LevelSettings& levels) {
    const auto in = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // Places count from 1: index 4 is place 5 (bonus), index 8 is place 9 (boss), index 9 is place
    // 10 (remainder 0, bonus). An empty sequence passes, so callers check the length themselves.
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const std::size_t r = (i + 1) % 10;
        const int id = sequence[i];
        const bool ok = (r == 0 || r == 5) ? in(levels.GetBonusLevelsID(), id)
                        : r == 9           ? in(levels.GetBossLevelsID(), id)
                                           : in(levels.GetGameLevelsID(), id);
        if (!ok) {
            return ::testing::AssertionFailure() << "id " << id << " at place " << i + 1;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace game::testing
