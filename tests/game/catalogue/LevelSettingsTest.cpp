#include "game/catalogue/LevelSettings.h"

#include <gtest/gtest.h>

namespace game {
namespace {

LevelPackItem Item(int id, bool bonus = false, bool boss = false,
                   EnumSettingsActivity flag = EnumSettingsActivity::GAME) {
    LevelPackItem item;
    item.ID = id;
    item.IsBonus = bonus;
    item.IsBossLevel = boss;
    item.ActivityFlag = flag;
    return item;
}

LevelPack Pack(std::vector<LevelPackItem> items, bool tutorial = false,
               EnumSettingsActivity flag = EnumSettingsActivity::GAME) {
    LevelPack pack;
    pack.IsTutorial = tutorial;
    pack.ActivityFlag = flag;
    pack.Levels = std::move(items);
    return pack;
}

// A tutorial that carries bonus and boss flags, an id in two packs, an item both bonus and boss.
LevelSettings Tricky() {
    LevelSettings levels;
    levels.DefaultSequence = {20, 21};
    levels.SetOfLevelPacks = {
        Pack({Item(1), Item(2, true), Item(3, false, true)}, true),
        Pack({Item(20), Item(21), Item(60, true), Item(61, true, true)}),
        Pack({Item(20), Item(60, true), Item(90, false, true), Item(1)}),
    };
    levels.SetOfLevelPacks[2].Levels[0].Difficulty = 0.9f; // the later item with id 20
    return levels;
}

TEST(LevelSettings, QueriesSortLevelsByKindOutsideTheTutorial) {
    const LevelSettings levels = Tricky();
    EXPECT_EQ(levels.GetTutorialLevelsID(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(levels.GetLevelsIDForDefaultSequence(true), (std::vector<int>{1, 2, 3, 20, 21}));
    EXPECT_EQ(levels.GetLevelsIDForDefaultSequence(false), (std::vector<int>{20, 21}));
    EXPECT_EQ(levels.GetAllGameLevelsID(), (std::vector<int>{20, 21, 60, 61, 20, 60, 90, 1}));
    // Repeats kept for game levels (twice as likely to be drawn), distinct for bonus and boss;
    // an item that is bonus and boss is never a game level; tutorial flags count for nothing.
    EXPECT_EQ(levels.GetGameLevelsID(), (std::vector<int>{20, 21, 20, 1}));
    EXPECT_EQ(levels.GetBonusLevelsID(), (std::vector<int>{60, 61}));
    EXPECT_EQ(levels.GetBossLevelsID(), (std::vector<int>{61, 90}));
}

TEST(LevelSettings, LookUpByIdTakesTheLastAndFailsForNone) {
    const LevelSettings levels = Tricky();
    EXPECT_FLOAT_EQ(levels.GetLevelByID(20).Difficulty, 0.9f);
    EXPECT_EQ(levels.FindLevelByID(404), nullptr);
    EXPECT_THROW(levels.GetLevelByID(404), std::logic_error);
    EXPECT_EQ(LevelSettings::LevelTemplatePath(12), "Levels/Level12");
    EXPECT_TRUE(LevelSettings().DefaultSequence == std::vector<int>(10, 0));
}

TEST(LevelSettings, EntriesOutOfUseAreRemovedWithTheirPack) {
    LevelSettings levels;
    levels.SetOfLevelPacks = {
        Pack({Item(1), Item(2, false, false, EnumSettingsActivity::OFF),
              Item(3, false, false, EnumSettingsActivity::DEBUG)}),
        Pack({Item(4), Item(5)}, false, EnumSettingsActivity::DEBUG),
        Pack({Item(6)}, false, EnumSettingsActivity::OFF),
        Pack({Item(7)}),
    };
    levels.RemoveUnavailable();
    EXPECT_EQ(levels.GetAllGameLevelsID(), (std::vector<int>{1, 7}));
    EXPECT_EQ(levels.SetOfLevelPacks.size(), 2u);
}

} // namespace
} // namespace game
