#include "tests/game/ui/screens/ScreensWorld.h"

#include "engine/ui/Text.h"
#include "game/ui/screens/MainWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using testing::ScreensWorld;

class MainWindowTest : public ScreensWorld {
protected:
    bool Shown(const std::string& path) const {
        const engine::GameObject* part = Part("MainWindow", path);
        return part && part->activeInHierarchy();
    }
    std::string LevelText() const {
        const engine::GameObject* part = Part("MainWindow", "Level Progress/Level");
        const engine::Text* text = part ? part->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string();
    }
};

// The menu counts levels without the tutorial's three, and keeps the tutorial free of what it
// cannot use yet: the level's number, its block's progress and the map.
TEST_F(MainWindowTest, TheLevelTextCountsWithoutTheTutorial) {
    struct Case {
        int levelNumber;
        bool inTutorial;
        std::string text;
    };
    const std::vector<Case> cases = {{1, true, ""},
                                     {3, true, ""},
                                     {4, false, "Level 1"},
                                     {14, false, "Level 11"},
                                     {33, false, "Level 30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelNumber));
        StoreProgress(c.levelNumber);
        StartToClearMenu();
        ASSERT_TRUE(Visible("MainWindow"));
        EXPECT_EQ(Shown("Level Progress"), !c.inTutorial);
        EXPECT_EQ(Shown("Level Progress/Level"), !c.inTutorial);
        EXPECT_EQ(Shown("Map"), !c.inTutorial);
        EXPECT_TRUE(Shown("Settings"));
        EXPECT_TRUE(Shown("Play"));
        EXPECT_TRUE(Shown("Shop")) << "the shop button opens the shop";
        if (!c.inTutorial) {
            EXPECT_EQ(LevelText(), c.text);
        }
        Stop();
    }
}

} // namespace
} // namespace game

namespace game {
namespace {

// The menu is kept from level to level: what it hid in the tutorial's last level comes back on
// its next show once the level is won, without a new window.
TEST_F(MainWindowTest, WhatTheTutorialHidComesBackInTheSameWindow) {
    StoreProgress(3);
    StartToClearMenu();
    MainWindow* main = windows()->GetWindow<MainWindow>();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(Shown("Map"));
    EXPECT_FALSE(Shown("Level Progress"));
    main->Hide();
    root()->save()->IncLevel();
    main->SetCurrentLevelText(int(root()->save()->LevelNumber()));
    main->Show();
    EXPECT_EQ(windows()->GetWindow<MainWindow>(), main);
    EXPECT_TRUE(Shown("Map"));
    EXPECT_TRUE(Shown("Level Progress"));
    EXPECT_EQ(LevelText(), "Level 1");
}

// The main window's shop button opens the shop over the level, and the shop's close brings the
// main window back.
TEST_F(MainWindowTest, TheShopButtonOpensTheShopAndItsCloseComesBack) {
    StoreProgress(14);
    StartToClearMenu();
    Tap("MainWindow", "Shop");
    RunFor(0.5);
    EXPECT_TRUE(Visible("Shop")) << Log();
    EXPECT_FALSE(Visible("MainWindow"));
    Tap("Shop", "Top/Close");
    RunFor(1.0);
    EXPECT_FALSE(Visible("Shop"));
    EXPECT_TRUE(Visible("MainWindow")) << Log();
}

} // namespace
} // namespace game
