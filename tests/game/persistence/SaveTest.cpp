/*
 * Drives the player's save through creation, loading, repair and play. A test fills the in-memory
 * store, builds a Save over the small catalogue and compares its getters, the keys left in the
 * store and the log lines. A table covers one kind of damage at a time and a random mix at the end
 * covers combinations; the tests between them walk through levels, coins, keys, skulls, buffs and
 * items. The same arithmetic runs through them: levels 1 to 3 are the tutorial, level n after it
 * plays place n - 3 of the sequence, and with the default 20 places level 24 needs a new one.
 */
#include "PersistenceTestSupport.h"

#include "engine/core/Random.h"
#include "game/catalogue/BaseConf.h"
#include "game/catalogue/BuffSettings.h"
#include "game/catalogue/EarningBuff.h"
#include "game/catalogue/JumpBuff.h"
#include "game/persistence/Save.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <variant>

namespace game {
namespace {

using engine::PlayerPrefs;
using testing::DEFAULT_TEXT;
using testing::LogCapture;
using testing::SmallCatalogue;
using testing::StoreTest;

using Value = std::variant<int, float, std::string>;
constexpr const char* SHUFFLED = "<shuffled>"; // any sequence of 20 that keeps the block rule

// The text of the default sequence with one place changed.
std::string DefaultWith(std::size_t place, int id) {
    // Places count from 1, as in the block rule: DefaultWith(5, 17) puts game level 17 where bonus
    // level 50 belongs.
    std::vector<int> ids = SmallCatalogue().DefaultSequence;
    ids[place - 1] = id;
    return Save::SequenceToString(ids);
}

// A sound save after the tutorial, at level 5.
std::map<std::string, Value> Complete() {
    // Level 5 is the second after the tutorial, so it plays place 2 of the sequence, id 11. The
    // table rows below start from this save and damage one part of it.
    return {{"completed", 5},   {"coins", 40},
            {"keys", 2},        {"sequence", DEFAULT_TEXT},
            {"version", 0.22f}, {"skulls", std::string(R"({"ids":[10]})")}};
}

// Takes the map by value, so calls can be nested and the starting save is never changed.
std::map<std::string, Value> Without(std::map<std::string, Value> keys, const std::string& key) {
    keys.erase(key);
    return keys;
}

// Adds the key or replaces its value, which may be of another type than before.
std::map<std::string, Value> With(std::map<std::string, Value> keys, const std::string& key,
                                  Value value) {
    keys[key] = std::move(value);
    return keys;
}

// One row of the table: what the store holds before the Save is built, and what must be in the
// store, the getters and the log afterwards.
struct StoreCase {
    const char* name;
    // A key that is not listed is absent from the store, which is not the same as holding 0 or an
    // empty text.
    std::map<std::string, Value> stored;
    // This and the fields below are expected values, not input. Coins and keys are checked both in
    // the store and through the getters.
    int completed;
    int coins;
    int keys;
    std::string sequence;              // the stored text, or SHUFFLED
    std::optional<std::string> skulls; // nullopt: still absent
    int levelId;                       // -2: not checked (shuffled)
    std::vector<std::string> logs;     // each must be among the lines
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing row instead
// of its raw bytes.
void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string REPAIRED = "Save collision fixed! level ";

// The level decides what a repair writes as the sequence. Up to level 3 it is the tutorial ids
// followed by the default sequence, from 4 to 23 the default sequence alone, and from 24 on a new
// shuffled one. An empty stored text is the exception: it is replaced by a shuffled sequence even
// at level 5.
std::vector<StoreCase> StoreCases() {
    // A skull record is created for a new save or during a repair. If it is the one thing missing,
    // the save loads normally and the key stays absent.
    const std::string EMPTY_SKULLS = R"({"ids":[]})";
    const std::string KEPT_SKULLS = R"({"ids":[10]})";
    const std::string WITH_TUTORIAL = "1.2.3." + DEFAULT_TEXT;
    // These three lines come with a repair of the stored amounts, even where the amounts
    // themselves were sound.
    const std::vector<std::string> repairLines = {"Keys amount collision fixed.",
                                                  "Coins amount collision fixed.",
                                                  "Level completed counting collision fixed."};
    // Puts the lines special to a row before the three common ones; the order is for reading, as
    // the test looks for each line anywhere in the log.
    auto repair = [&](std::vector<std::string> more) {
        more.insert(more.end(), repairLines.begin(), repairLines.end());
        return more;
    };
    // A missing value falls back to its start value and the others are kept: without "coins" the
    // level stays 5 and the keys 2. An old "level" key wins over "completed" if it is a number, so
    // 14 gives place 11, id 17. The messages count game places from 0 over the whole sequence
    // (place 12 is reported as 11), but bonus and boss places within their block. An unreadable
    // piece of a sequence is skipped, which moves the later ones forward: "10.x.12" has id 12 at
    // place 2.
    return {
        {"EmptyStoreCreates",
         {},
         1,
         0,
         0,
         WITH_TUTORIAL,
         EMPTY_SKULLS,
         1,
         {"New save created: level sequence " + WITH_TUTORIAL + " version 0.22"}},
        {"CompleteStoreLoads",
         Complete(),
         5,
         40,
         2,
         DEFAULT_TEXT,
         KEPT_SKULLS,
         11,
         {"Save loaded: level 5 by id 11, coins 40, keys 2, version 0.22",
          "Loaded level sequence: " + DEFAULT_TEXT}},
        {"MissingSkullsAloneLoads",
         Without(Complete(), "skulls"),
         5,
         40,
         2,
         DEFAULT_TEXT,
         std::nullopt,
         11,
         {"Save loaded: level 5"}},
        {"MissingCompletedRestartsTheTutorial", Without(Complete(), "completed"), 1, 40, 2,
         WITH_TUTORIAL, KEPT_SKULLS, 1,
         repair({"Collision detect: insufficientData",
                 REPAIRED + "1 by id 1, coins 40, version 0.22"})},
        {"MissingCoins", Without(Complete(), "coins"), 5, 0, 2, DEFAULT_TEXT, KEPT_SKULLS, 11,
         repair({"Collision detect: insufficientData", REPAIRED + "5 by id 11, coins 0"})},
        {"MissingKeys", Without(Complete(), "keys"), 5, 40, 0, DEFAULT_TEXT, KEPT_SKULLS, 11,
         repair({"Collision detect: insufficientData"})},
        {"MissingVersionKeepsProgress", Without(Complete(), "version"), 5, 40, 2, DEFAULT_TEXT,
         KEPT_SKULLS, 11,
         repair({"Collision detect: insufficientData",
                 REPAIRED + "5 by id 11, coins 40, version 0.22"})},
        {"MissingSequenceWithinFirstPass", Without(Complete(), "sequence"), 5, 40, 2, DEFAULT_TEXT,
         KEPT_SKULLS, 11, repair({"Collision detect: insufficientData"})},
        {"MissingSequencePastFirstPass",
         With(Without(Complete(), "sequence"), "completed", 30),
         30,
         40,
         2,
         SHUFFLED,
         KEPT_SKULLS,
         -2,
         {"Collision detect: insufficientData", "New level sequence created! "}},
        {"OldLevelKeyWins", With(Without(Complete(), "version"), "level", 14), 14, 40, 2,
         DEFAULT_TEXT, KEPT_SKULLS, 17, repair({REPAIRED + "14 by id 17"})},
        {"UnreadableOldLevelKeyIsDropped",
         With(Without(Complete(), "version"), "level", std::string("x")), 5, 40, 2, DEFAULT_TEXT,
         KEPT_SKULLS, 11, repair({REPAIRED + "5 by id 11"})},
        {"MissingSkullsInRepairIsCreated", Without(Without(Complete(), "skulls"), "keys"), 5, 40, 0,
         DEFAULT_TEXT, EMPTY_SKULLS, 11, repair({})},
        {"FifthNotBonusWithinFirstPass", With(Complete(), "sequence", DefaultWith(5, 17)), 5, 40, 2,
         DEFAULT_TEXT, KEPT_SKULLS, 11, repair({"5 level must be bonus level"})},
        {"FifthNotBonusPastFirstPass",
         With(With(Complete(), "sequence", DefaultWith(5, 17)), "completed", 30),
         30,
         40,
         2,
         SHUFFLED,
         KEPT_SKULLS,
         -2,
         {"5 level must be bonus level",
          "Sequence is change. Trying create new shuffled sequence...",
          "New level sequence created! "}},
        {"NinthNotBoss",
         With(Complete(), "sequence", DefaultWith(9, 51)),
         5,
         40,
         2,
         DEFAULT_TEXT,
         KEPT_SKULLS,
         11,
         {"9 level must be boss level"}},
        {"TenthNotBonus",
         With(Complete(), "sequence", DefaultWith(10, 90)),
         5,
         40,
         2,
         DEFAULT_TEXT,
         KEPT_SKULLS,
         11,
         {"last level must be bonus level"}},
        {"GamePlaceHoldsBonus",
         With(Complete(), "sequence", DefaultWith(1, 50)),
         5,
         40,
         2,
         DEFAULT_TEXT,
         KEPT_SKULLS,
         11,
         {"0 level must be game level"}},
        {"NinthNotBossPastFirstPass",
         With(With(Complete(), "sequence", DefaultWith(9, 51)), "completed", 44),
         44,
         40,
         2,
         SHUFFLED,
         KEPT_SKULLS,
         -2,
         {"9 level must be boss level", "New level sequence created! "}},
        {"TenthNotBonusPastFirstPass",
         With(With(Complete(), "sequence", DefaultWith(20, 17)), "completed", 24),
         24,
         40,
         2,
         SHUFFLED,
         KEPT_SKULLS,
         -2,
         {"last level must be bonus level", "New level sequence created! "}},
        {"GamePlaceHoldsBossPastFirstPass",
         With(With(Complete(), "sequence", DefaultWith(3, 90)), "completed", 100),
         100,
         40,
         2,
         SHUFFLED,
         KEPT_SKULLS,
         -2,
         {"2 level must be game level", "New level sequence created! "}},
        {"GamePlaceHoldsUnknownId",
         With(Complete(), "sequence", DefaultWith(12, 777)),
         5,
         40,
         2,
         DEFAULT_TEXT,
         KEPT_SKULLS,
         11,
         {"11 level must be game level"}},
        {"DuringTutorialWithoutTutorialIds",
         With(Complete(), "completed", 2),
         2,
         40,
         2,
         WITH_TUTORIAL,
         KEPT_SKULLS,
         2,
         {REPAIRED + "2 by id 2"}},
        // The block rule is checked only once the tutorial is over.
        {"DuringTutorialWrongOrderLoads",
         With(With(Complete(), "completed", 2), "sequence", "1.2.3." + DefaultWith(5, 17)),
         2,
         40,
         2,
         "1.2.3." + DefaultWith(5, 17),
         KEPT_SKULLS,
         2,
         {"Save loaded: level 2 by id 2"}},
        {"AfterTutorialWithTutorialIds",
         With(Complete(), "sequence", WITH_TUTORIAL),
         5,
         40,
         2,
         DEFAULT_TEXT,
         KEPT_SKULLS,
         11,
         {REPAIRED + "5 by id 11"}},
        {"UnusualLengthLoadsAsStored",
         With(Complete(), "sequence", std::string("10.11.12")),
         5,
         40,
         2,
         "10.11.12",
         KEPT_SKULLS,
         11,
         {"Save loaded: level 5 by id 11"}},
        {"UnparsablePieceIsSkippedOnLoad",
         With(Complete(), "sequence", "10.x." + DEFAULT_TEXT.substr(6)),
         5,
         40,
         2,
         "10.x." + DEFAULT_TEXT.substr(6),
         KEPT_SKULLS,
         12,
         {"Error parse level sequence element x", "Save loaded: level 5 by id 12"}},
        // No level can be built from an empty sequence or for level 0: both are repaired.
        {"EmptySequenceIsRepaired",
         With(Complete(), "sequence", std::string()),
         5,
         40,
         2,
         SHUFFLED,
         KEPT_SKULLS,
         -2,
         {"Collision detect: empty level sequence", "Sequence have unusual length"}},
        {"TutorialLevelWithoutAPlaceIsRepaired",
         With(With(Complete(), "completed", 3), "sequence", std::string("1.2")),
         3,
         40,
         2,
         WITH_TUTORIAL,
         KEPT_SKULLS,
         3,
         {"Collision detect: level sequence shorter than the tutorial", REPAIRED + "3 by id 3"}},
        {"LevelZeroIsRepaired",
         With(Complete(), "completed", 0),
         1,
         40,
         2,
         WITH_TUTORIAL,
         KEPT_SKULLS,
         1,
         {"Collision detect: level number 0 below 1", REPAIRED + "1 by id 1"}},
    };
}

// Joins the store fixture with the table, so each row runs as a test of its own on an empty store.
class SaveStoreStates : public StoreTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(SaveStoreStates, CreatesRepairsOrLoads) {
    const StoreCase& c = GetParam();
    for (const auto& [key, value] : c.stored) {
        // The store keeps the type of a value, so each alternative has to go through its own
        // setter. The branches are chosen at compile time because a setter would not accept the
        // other types.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int>) {
                    PlayerPrefs::SetInt(key, v);
                } else if constexpr (std::is_same_v<V, float>) {
                    PlayerPrefs::SetFloat(key, v);
                } else {
                    PlayerPrefs::SetString(key, v);
                }
            },
            value);
    }
    const LevelSettings levels = SmallCatalogue();
    // Creation, repair and loading all happen in the constructor of Save, so the log must be
    // captured before that line.
    LogCapture log;
    Save save(levels);

    // Defaults of -1 make a missing key fail the check, where a default of 0 could pass for a
    // stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("completed", -1), c.completed);
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), c.coins);
    EXPECT_EQ(PlayerPrefs::GetInt("keys", -1), c.keys);
    EXPECT_EQ(save.LevelNumber(), std::uint32_t(c.completed));
    EXPECT_EQ(save.Coins(), std::uint32_t(c.coins));
    EXPECT_EQ(save.Keys(), std::uint32_t(c.keys));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("version", 0.0f), 0.22f);
    // Reading the key as text gives back the default, which shows that the repair did not store
    // the version as a string.
    EXPECT_EQ(PlayerPrefs::Store()->GetString("version", "typed"), "typed")
        << "version is a float key";
    // The old key is removed whether its value was taken over or could not be read; otherwise it
    // would win again at the next start.
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));

    const std::string sequence = PlayerPrefs::GetString("sequence", "<none>");
    // A shuffled order cannot be written into the table, so its length and block rule are checked
    // instead, and that memory and store hold the same ids.
    if (c.sequence == SHUFFLED) {
        std::vector<int> ids = save.LevelSequence();
        EXPECT_EQ(ids.size(), 20u) << sequence;
        EXPECT_TRUE(testing::KeepsBlockRule(ids, levels)) << sequence;
        EXPECT_EQ(Save::SequenceToString(ids), sequence);
    } else {
        EXPECT_EQ(sequence, c.sequence);
    }
    if (c.skulls) {
        EXPECT_EQ(PlayerPrefs::GetString("skulls", "<none>"), *c.skulls);
    } else {
        EXPECT_FALSE(PlayerPrefs::HasKey("skulls"));
        // With the key absent the save still has to answer, with an empty list.
        EXPECT_TRUE(save.SkullIDs().empty());
    }
    if (c.levelId != -2) {
        EXPECT_EQ(save.LevelID(), c.levelId);
    }
    for (const std::string& line : c.logs) {
        EXPECT_TRUE(log.Has(line)) << "missing \"" << line << "\" in\n" << log.All();
    }
}

// GoogleTest needs names that are unique and made of letters, digits or underscores, which a new
// row has to respect.
INSTANTIATE_TEST_SUITE_P(Save, SaveStoreStates, ::testing::ValuesIn(StoreCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A complete set of keys with amounts out of range is loaded, not repaired: coins of -5 become 0
// and keys of 9 become the maximum of 3.
TEST_F(StoreTest, LoadKeepsCoinsAndKeysInRange) {
    PlayerPrefs::SetInt("completed", 5);
    PlayerPrefs::SetInt("coins", -5);
    PlayerPrefs::SetInt("keys", 9);
    PlayerPrefs::SetFloat("version", 0.22f);
    PlayerPrefs::SetString("sequence", DEFAULT_TEXT);
    const LevelSettings levels = SmallCatalogue();
    LogCapture log;
    Save save(levels);
    EXPECT_EQ(save.Coins(), 0u);
    EXPECT_EQ(save.Keys(), 3u);
    EXPECT_TRUE(log.Has("Save loaded: level 5 by id 11, coins 0, keys 3")) << log.All();
}

TEST_F(StoreTest, DamagedSkullRecordIsReportedAndStartsEmpty) {
    for (const auto& [key, value] : Complete()) {
        // Left out here because the broken record is written below.
        if (key == "skulls") {
            continue;
        }
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int>) {
                    PlayerPrefs::SetInt(key, v);
                } else if constexpr (std::is_same_v<V, float>) {
                    PlayerPrefs::SetFloat(key, v);
                } else {
                    PlayerPrefs::SetString(key, v);
                }
            },
            value);
    }
    // JSON cut off in the middle of the list.
    PlayerPrefs::SetString("skulls", "{\"ids\":[1,");
    const LevelSettings levels = SmallCatalogue();
    LogCapture log;
    Save save(levels);
    EXPECT_TRUE(save.SkullIDs().empty());
    EXPECT_TRUE(log.Has("Cannot read the stored \"skulls\" record")) << log.All();
    // A broken skull record does not send the save into repair; level and sequence load as stored.
    EXPECT_TRUE(log.Has("Save loaded: level 5"));
}

TEST_F(StoreTest, WalkThroughTutorialDefaultAndShuffledSequence) {
    // A fixed seed makes the shuffle at level 23 the same in each run, which the comparison with
    // the default sequence below relies on.
    engine::Random::InitState(7);
    const LevelSettings levels = SmallCatalogue();
    Save save(levels);
    int completions = 0;
    // The event is static and outlives the save. The address of the counter serves as the key
    // under which the handler is removed at the end, before the counter goes out of scope.
    Save::OnTutorialComplete().Add(&completions, [&completions] { ++completions; });

    std::vector<int> played;
    for (int level = 1; level <= 3; ++level) {
        EXPECT_FALSE(save.TutorialIsOver());
        EXPECT_FALSE(save.IsBossLevel());
        played.push_back(save.LevelID());
        // Leaving level 3 ends the tutorial: the event fires once and the tutorial ids are dropped
        // from the stored sequence.
        save.IncLevel();
    }
    EXPECT_EQ(played, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(PlayerPrefs::GetString("sequence"), DEFAULT_TEXT);
    // The level number is stored by Update, not by IncLevel.
    EXPECT_EQ(PlayerPrefs::GetInt("completed"), 1);

    // Starts a new record, so that the next 20 levels can be compared with the default sequence as
    // a whole.
    played.clear();
    for (int level = 4; level <= 23; ++level) {
        EXPECT_TRUE(save.TutorialIsOver());
        // Levels 12 and 22 are places 9 and 19 after the three tutorial levels, the ninth of each
        // block.
        EXPECT_EQ(save.IsBossLevel(), level == 12 || level == 22) << level;
        played.push_back(save.LevelID());
        save.IncLevel();
    }
    EXPECT_EQ(played, levels.DefaultSequence);
    EXPECT_EQ(completions, 1);

    // Leaving level 23 built a new sequence of 20 for levels 24..43.
    const std::string shuffled = PlayerPrefs::GetString("sequence");
    EXPECT_NE(shuffled, DEFAULT_TEXT);
    EXPECT_EQ(save.LevelNumber(), 24u);
    // Level 24 is the first of the new sequence, so counting starts again at its first place.
    EXPECT_EQ(save.LevelID(), save.LevelSequence()[0]);
    EXPECT_TRUE(testing::KeepsBlockRule(save.LevelSequence(), levels));
    Save::OnTutorialComplete().Remove(&completions);
}

TEST_F(StoreTest, ShuffledSequencesKeepTheBlockRuleAndUseUpEachPoolBeforeRepeating) {
    const LevelSettings levels = SmallCatalogue();
    for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
        engine::Random::InitState(seed);
        // Level 23 plays place 20, the last of the default sequence, so a single IncLevel has to
        // build a new one. The keys are written anew for each seed, as the save before has
        // replaced the sequence.
        PlayerPrefs::SetInt("completed", 23);
        PlayerPrefs::SetInt("coins", 0);
        PlayerPrefs::SetInt("keys", 0);
        PlayerPrefs::SetFloat("version", 0.22f);
        PlayerPrefs::SetString("sequence", DEFAULT_TEXT);
        Save save(levels);
        save.IncLevel(); // leaves the last level of the sequence
        const std::vector<int> ids = save.LevelSequence();
        // The checks below would pass on an empty sequence, so a wrong length ends the test here.
        ASSERT_EQ(ids.size(), 20u);
        EXPECT_TRUE(testing::KeepsBlockRule(ids, levels)) << seed;

        // Per pool, the draws in order: every run of pool-size draws is the whole pool.
        std::map<std::string, std::vector<int>> draws;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::size_t r = (i + 1) % 10;
            // Sorts the ids by the place they stand at, not by their own kind; the block rule
            // checked above makes the two agree.
            draws[(r == 0 || r == 5) ? "bonus" : r == 9 ? "boss" : "game"].push_back(ids[i]);
        }
        const std::map<std::string, std::vector<int>> pools = {{"game", levels.GetGameLevelsID()},
                                                               {"bonus", levels.GetBonusLevelsID()},
                                                               {"boss", levels.GetBossLevelsID()}};
        for (const auto& [kind, drawn] : draws) {
            const std::vector<int>& pool = pools.at(kind);
            // The 14 game draws from a pool of 8 split into runs of 8 and 6, the 4 bonus draws
            // from a pool of 2 into two runs of 2, and the 2 boss draws into runs of 1.
            for (std::size_t start = 0; start < drawn.size(); start += pool.size()) {
                // The set drops duplicates, so a run smaller than expected means that an id came
                // back too early. The end is capped because the last run may be shorter than the
                // pool.
                std::set<int> run(drawn.begin() + long(start),
                                  drawn.begin() +
                                      long(std::min(drawn.size(), start + pool.size())));
                EXPECT_EQ(run.size(), std::min(pool.size(), drawn.size() - start))
                    << kind << " repeats before its pool is used up, seed " << seed;
            }
        }
    }
}

// Place 9 of a block can be filled by a boss level alone, so without one no sequence can be built.
// The constructor must throw and leave the store as it was.
TEST_F(StoreTest, ShuffleWithoutAKindOfLevelFailsWithoutStoring) {
    LevelSettings levels = SmallCatalogue();
    levels.SetOfLevelPacks[2].Levels.pop_back(); // the only boss level
    PlayerPrefs::SetInt("completed", 30);
    PlayerPrefs::SetInt("coins", 0);
    PlayerPrefs::SetInt("keys", 0);
    PlayerPrefs::SetFloat("version", 0.22f);
    // An empty sequence at level 30 forces a shuffle while the save is being built.
    PlayerPrefs::SetString("sequence", "");
    try {
        Save save(levels);
        FAIL() << "a sequence without a boss level was built";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no boss level"), std::string::npos) << e.what();
    }
    EXPECT_EQ(PlayerPrefs::GetString("sequence", "<none>"), "");
}

TEST_F(StoreTest, CoinsKeysAndUpdate) {
    const LevelSettings levels = SmallCatalogue();
    Save save(levels);
    struct KeysCase {
        int change;
        std::uint32_t expected;
        bool full;
    };
    // The rows build on one another: 0 + 2 = 2, then 3, then 3 again because the amount stops at
    // the maximum, and 3 - 5 stops at 0.
    for (const KeysCase& c :
         std::vector<KeysCase>{{2, 2, false}, {1, 3, true}, {1, 3, true}, {-5, 0, false}}) {
        save.ChangeKeysAmount(c.change);
        EXPECT_EQ(save.Keys(), c.expected);
        EXPECT_EQ(save.KeysCountIsFull(), c.full);
    }
    save.ChangeCoinsAmount(100);
    // 100 - 250 stops at 0; the getter is unsigned, so a negative amount would show as a huge one.
    save.ChangeCoinsAmount(-250);
    EXPECT_EQ(save.Coins(), 0u);
    save.ChangeCoinsAmount(std::numeric_limits<int>::max());
    // Ten more than the largest int would not fit the int key under which coins are stored, so the
    // amount stays at the limit.
    save.ChangeCoinsAmount(10);
    EXPECT_EQ(save.Coins(), std::uint32_t(std::numeric_limits<int>::max()))
        << "kept within the stored int";

    // Takes the coins back to 0, so that the 75 added next is the whole balance.
    save.ChangeCoinsAmount(-std::numeric_limits<int>::max());
    save.ChangeCoinsAmount(75);
    save.ChangeKeysAmount(2);
    // The 0 dates from the creation of the save; none of the changes above has reached the store
    // yet.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0) << "changes are in memory until Update";
    LogCapture log;
    save.Update();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 75);
    EXPECT_EQ(PlayerPrefs::GetInt("keys"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("completed"), 1);
    EXPECT_TRUE(log.Has("Player save updated: level 1 by id 1, coins 75, keys 2, version 0.22"))
        << log.All();
}

// Unlike coins and keys, skulls are written as they are added, without Update. The second 12 is
// ignored, and the order of adding is kept.
TEST_F(StoreTest, SkullsAreStoredAsJsonOnce) {
    const LevelSettings levels = SmallCatalogue();
    Save save(levels);
    save.AddSkullID(12);
    save.AddSkullID(10);
    save.AddSkullID(12);
    EXPECT_EQ(PlayerPrefs::GetString("skulls"), R"({"ids":[12,10]})");
    EXPECT_TRUE(save.ContainsSkullID(10));
    EXPECT_FALSE(save.ContainsSkullID(11));
    // A second save on the same store stands for the next run and must read the list back.
    Save again(levels);
    EXPECT_EQ(again.SkullIDs(), (std::vector<int>{12, 10}));
}

TEST_F(StoreTest, BuffLevelsStopAtTheCatalogueMaximum) {
    std::vector<BuffConfig> kinds(1);
    // Two levels make the maximum 2; the prices differ but play no part in the upgrade.
    for (int price : {100, 200}) {
        auto level = std::make_shared<JumpBuff>();
        level->Price = price;
        kinds[0].Levels.push_back(level);
    }
    Settings::Buffs = std::make_shared<BuffSettings>(kinds);
    const LevelSettings levels = SmallCatalogue();
    Save save(levels);

    // Starts at -1 to show that a failed lookup still writes 0 to the output.
    int level = -1;
    EXPECT_FALSE(Save::TryGetBuffLevel<JumpBuff>(level));
    EXPECT_EQ(level, 0);
    const JumpBuff& first = static_cast<const JumpBuff&>(*kinds[0].Levels[0]);
    // Four upgrades with two levels in the catalogue: the level goes to 1 and 2 and then stays. It
    // is stored under the name of the buff's type.
    for (int expected : {1, 2, 2, 2}) {
        Save::UpgradeBuff(first);
        EXPECT_TRUE(Save::TryGetBuffLevel<JumpBuff>(level));
        EXPECT_EQ(level, expected);
        EXPECT_EQ(PlayerPrefs::GetInt("JumpBuff"), expected);
    }
    // A kind missing from the catalogue has no level to reach.
    EarningBuff earning;
    Save::UpgradeBuff(earning);
    // The default of -1 shows that the key was written, with 0, and not left out.
    EXPECT_EQ(PlayerPrefs::GetInt("EarningBuff", -1), 0);
}

} // namespace
} // namespace game

namespace game {
namespace {

// Two kinds of catalogue entry, to tell the equipped item of each kind apart.
struct Vehicle : BaseConf {};
// Adds nothing to the base: the type alone makes it another kind, so a skin and a vehicle can be
// equipped side by side.
struct Skin : BaseConf {};

// Returns the base type, as the save takes it, so the kind has to be found from the object itself
// at run time.
template <class T> std::shared_ptr<const BaseConf> Entry(int id) {
    auto entry = std::make_shared<T>();
    entry->instanceId = id;
    return entry;
}

using testing::StoreTest;

TEST_F(StoreTest, ItemsAreOwnedAndOneOfEachKindIsEquipped) {
    const LevelSettings levels = testing::SmallCatalogue();
    Save save(levels);
    // Owning and equipping are separate records: items 1 and 2 are added here, and nothing is
    // equipped until UseItem is called.
    save.AddItem(Entry<Vehicle>(1));
    save.AddItem(Entry<Skin>(2));
    EXPECT_TRUE(save.HaveItem(1) && save.HaveItem(2));
    EXPECT_FALSE(save.HaveItem(3));

    save.UseItem(Entry<Vehicle>(1));
    save.UseItem(Entry<Skin>(2));
    // Item 4 was not added before, so equipping does not depend on the list of owned items.
    save.UseItem(Entry<Vehicle>(4)); // replaces vehicle 1, keeps skin 2
    EXPECT_FALSE(save.IsUsedItem(1));
    EXPECT_TRUE(save.IsUsedItem(2) && save.IsUsedItem(4));
    EXPECT_EQ(save.UsedItems().size(), 2u);

    // Built on the same store, yet it owns nothing, because AddItem does not write to the store.
    Save nextRun(levels);
    EXPECT_TRUE(nextRun.PurchasedItems().empty()) << "owned items live in memory only";
}

TEST_F(StoreTest, BossPlaceIsTheNinthOfEachBlockAfterTheTutorial) {
    const LevelSettings levels = testing::SmallCatalogue();
    Save save(levels);
    // The argument is an index from 0, so 8 means the ninth place of a block.
    EXPECT_FALSE(save.IsBossLevel(8)) << "never during the tutorial";
    // Three steps leave the tutorial and reach level 4, index 0 of the sequence. The call without
    // an argument therefore answers for place 1, and the progress is 0.
    for (int i = 0; i < 3; ++i) {
        save.IncLevel();
    }
    EXPECT_TRUE(save.IsBossLevel(8));
    EXPECT_FALSE(save.IsBossLevel(9));
    EXPECT_FALSE(save.IsBossLevel());
    EXPECT_EQ(save.ProgressInMiniSequence(), 0u);
}

} // namespace
} // namespace game

namespace game {
namespace {

// Hostile stored values, mixed at random: whatever the store holds, the save comes up with a
// level to build and keys in range, and keeps having a level to build as the player goes on.
TEST_F(StoreTest, AnyMixOfDamagedValuesLeavesALevelToBuild) {
    using Choice = std::optional<Value>;
    const std::string WITH_TUTORIAL = "1.2.3." + DEFAULT_TEXT;
    // Besides absent, negative and wrongly typed values, these include the borders where the rules
    // change: 3 and 4 around the end of the tutorial, 23 and 24 around the end of the default
    // sequence.
    const std::vector<Choice> completed = {std::nullopt,    -3, 0, 1, 2, 3, 4, 23, 24, 1000,
                                           std::string("5")};
    // Includes a float under an int key and the largest int, from which no coin can be added.
    const std::vector<Choice> coins = {std::nullopt, -1, 5, std::numeric_limits<int>::max(), 0.5f};
    const std::vector<Choice> keys = {std::nullopt, -1, 2, 99};
    // Among these are no id at all ("." and "x.y"), a number too large for an int, a tutorial id
    // at a game place and an int under a text key.
    const std::vector<Choice> sequences = {std::nullopt,          std::string(),
                                           std::string("."),      std::string("1.2"),
                                           std::string("1.2.3"),  DEFAULT_TEXT,
                                           WITH_TUTORIAL,         std::string("x.y"),
                                           std::string("10..11"), std::string("99999999999.10"),
                                           DefaultWith(7, 2),     7};
    // Covers an empty text, broken JSON and valid JSON of the wrong shape, next to one sound
    // record.
    const std::vector<Choice> skulls = {std::nullopt,
                                        std::string(),
                                        std::string("{"),
                                        std::string("[]"),
                                        std::string(R"({"ids":"a"})"),
                                        std::string(R"({"ids":[3]})")};
    const std::vector<Choice> versions = {std::nullopt, 0.22f, std::string("0.22")};
    const std::vector<Choice> oldLevels = {std::nullopt, -5, 14};

    const LevelSettings levels = SmallCatalogue();
    // The fixed seed makes the same 400 samples come up in each run, so a failure can be repeated.
    engine::Random::InitState(2024);
    auto pick = [](const std::vector<Choice>& choices) {
        // The upper bound of the integer Range is exclusive, so the size itself is not picked.
        return choices[std::size_t(engine::Random::Range(0, int(choices.size())))];
    };
    for (int sample = 0; sample < 400; ++sample) {
        PlayerPrefs::DeleteAll();
        // Collects the values of the sample as text, which is what a failing check prints.
        std::string stored;
        const std::vector<std::pair<const char*, Choice>> values = {
            {"completed", pick(completed)}, {"coins", pick(coins)},   {"keys", pick(keys)},
            {"sequence", pick(sequences)},  {"skulls", pick(skulls)}, {"version", pick(versions)},
            {"level", pick(oldLevels)}};
        for (const auto& [key, value] : values) {
            // No value means that the key stays absent, which is a case of its own.
            if (!value) {
                continue;
            }
            // The key is captured as a copy under its own name because C++17 does not let a lambda
            // capture a structured binding directly.
            std::visit(
                [&, key = key](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, int>) {
                        PlayerPrefs::SetInt(key, v);
                        stored += std::string(key) + "=" + std::to_string(v) + " ";
                    } else if constexpr (std::is_same_v<V, float>) {
                        PlayerPrefs::SetFloat(key, v);
                        stored += std::string(key) + "=" + std::to_string(v) + "f ";
                    } else {
                        PlayerPrefs::SetString(key, v);
                        stored += std::string(key) + "=\"" + v + "\" ";
                    }
                },
                *value);
        }
        Save save(levels);
        ASSERT_GE(save.LevelNumber(), 1u) << stored;
        ASSERT_LE(save.Keys(), Save::MAX_KEYS_COUNT) << stored;
        // A save without a level id would leave the game with nothing to build, so this is checked
        // right after loading and again after each step.
        ASSERT_TRUE(save.HasLevelID()) << stored;
        // With 25 steps even a save at level 1 gets to level 26, through the end of the tutorial
        // and past level 23, where a new sequence has to be made.
        for (int step = 0; step < 25; ++step) {
            save.IncLevel();
            ASSERT_TRUE(save.HasLevelID()) << stored << " after " << step + 1 << " levels";
        }
    }
}

} // namespace
} // namespace game
