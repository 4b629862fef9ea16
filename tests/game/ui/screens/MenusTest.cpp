#include "tests/game/ui/screens/ScreensWorld.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/persistence/Settings.h"
#include "game/services/AudioManager.h"
#include "game/ui/screens/CheckBox.h"
#include "game/ui/screens/ConfirmationWindow.h"
#include "game/ui/screens/LegalLinks.h"
#include "game/ui/screens/LevelIcon.h"
#include "game/ui/screens/LoadWindow.h"
#include "game/ui/screens/MapContainer.h"
#include "game/ui/screens/MapWindow.h"
#include "game/ui/screens/MenuWindow.h"
#include "game/ui/screens/ProgressBarWithPercent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::ScreensWorld;

// Which blocks of ten the map shows and where it scrolls to, for the save's level number with
// the tutorial's three levels: the player's block, the first and last of the view and the bar.
TEST(MapRange, BlocksAroundThePlayersAndTheScroll) {
    struct Case {
        int levelNumber;
        int before;
        int after;
        int current;
        int first;
        int last;
        float scroll;
    };
    const std::vector<Case> cases = {
        {4, 1, 2, 0, 0, 2, 0.1f},   // the first level after the tutorial
        {13, 1, 2, 0, 0, 2, 0.55f}, // the block's last level
        {14, 1, 2, 1, 0, 3, 0.4f},  // the second block's first
        {14, 5, 2, 1, 0, 3, 0.4f},  // more blocks before than there are: from block 0
        {53, 1, 2, 4, 3, 6, 0.7f},  // further on, blocks before cut off
        {14, 0, 0, 1, 1, 1, 0.0f},  // a view of one block has nowhere to scroll
        {2, 1, 2, 0, 0, 2, 0.0f},   // still in the tutorial: block 0, the bar at its start
        {14, 1, 0, 1, 0, 1, 1.0f},  // a place past the view's end holds the bar at its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelNumber) + ", " + std::to_string(c.before) +
                     " before, " + std::to_string(c.after) + " after");
        const MapContainer::Range range =
            MapContainer::RangeFor(c.levelNumber, 3, c.before, c.after);
        EXPECT_EQ(range.current, c.current);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
        const float scroll = MapContainer::ScrollFor(c.levelNumber, 3, range);
        EXPECT_FALSE(std::isnan(scroll));
        EXPECT_NEAR(scroll, c.scroll, 1e-5f);
    }
}

// The privacy window sends the player only to https pages: any other address in the links is an
// error naming the field and the address, before a player could follow it.
TEST(LegalLinksTest, OnlySecureWebAddressesAreRead) {
    struct Case {
        std::string privacy;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"https://rushline.example/privacy", true},
        {"http://rushline.example/privacy", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://rushline.example/a b", false},
        {"https://rushline.example/a\nb", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.privacy);
        LegalLinks links;
        const nlohmann::json source = {{"privacyPolicy", c.privacy},
                                       {"termsOfUse", "https://rushline.example/terms"}};
        engine::JsonFieldReader reader(source, {"Data/LegalLinks.json", "", "LegalLinks"});
        if (c.accepted) {
            EXPECT_NO_THROW(reader.ReadRecord([&](engine::Reflector& r) { links.Reflect(r); }));
            EXPECT_EQ(links.privacyPolicy, c.privacy);
            continue;
        }
        try {
            reader.ReadRecord([&](engine::Reflector& r) { links.Reflect(r); });
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("privacyPolicy"), std::string::npos) << e.what();
        }
    }
}

class MenusTest : public ScreensWorld {
protected:
    CheckBox* Switch(const std::string& row) const {
        engine::GameObject* part = Part("MenuWindow", "Panel/Rows/" + row + "/Switch");
        return part ? part->GetComponent<CheckBox>() : nullptr;
    }
    // Every sound source's volume: what the player hears.
    std::vector<float> SourceVolumes() const {
        std::vector<float> volumes;
        if (AudioManager* audio = AudioManager::instance()) {
            for (const Sound& sound : audio->sounds) {
                if (const engine::AudioSource* source = sound.source.get()) {
                    volumes.push_back(source->volume());
                }
            }
        }
        return volumes;
    }
    void OpenSettings() {
        Tap("MainWindow", "Settings");
        RunFor(0.4);
        ASSERT_TRUE(Visible("MenuWindow")) << Log();
    }
};

// Each switch of the settings window changes its setting at once, is stored at once and shows
// the stored value after a restart; sound reaches every source the moment it is switched.
TEST_F(MenusTest, TheSwitchesTakeEffectAtOnceAndSurviveARestart) {
    struct Case {
        std::string row;
        std::function<bool()> setting;
        const char* key;
    };
    const std::vector<Case> cases = {
        {"Sound", [] { return Settings::SoundIsActive; }, Settings::SOUND_KEY},
        {"Vibration", [] { return Settings::VibrationIsActive; }, Settings::VIBRO_KEY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        StoreProgress(14);
        StartToClearMenu();
        OpenSettings();
        ASSERT_NE(Switch(c.row), nullptr);
        EXPECT_EQ(Switch(c.row)->state(), CheckboxState::Active);
        ASSERT_TRUE(c.setting());

        Tap("MenuWindow", "Panel/Rows/" + c.row + "/Switch");
        EXPECT_EQ(Switch(c.row)->state(), CheckboxState::Inactive);
        EXPECT_FALSE(c.setting());
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, 1), 0);
        if (c.row == "Sound") {
            const std::vector<float> volumes = SourceVolumes();
            ASSERT_FALSE(volumes.empty());
            for (float volume : volumes) {
                EXPECT_EQ(volume, 0.0f);
            }
        }
        Stop();

        StartToClearMenu();
        EXPECT_FALSE(c.setting()) << "read back from the store";
        OpenSettings();
        EXPECT_EQ(Switch(c.row)->state(), CheckboxState::Inactive);
        Tap("MenuWindow", "Panel/Rows/" + c.row + "/Switch");
        EXPECT_TRUE(c.setting());
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, 0), 1);
        if (c.row == "Sound") {
            for (float volume : SourceVolumes()) {
                EXPECT_GT(volume, 0.0f);
            }
        }
        Stop();
    }
}

// The privacy row opens the privacy window; its two buttons open the two published pages in
// the browser, and its close button brings the settings back in front.
TEST_F(MenusTest, ThePrivacyWindowOpensBothPages) {
    StoreProgress(14);
    StartToClearMenu();
    OpenSettings();
    Tap("MenuWindow", "Panel/Rows/Privacy");
    RunFor(0.3);
    ASSERT_TRUE(Visible("GDPRWindow")) << Log();
    Tap("GDPRWindow", "Panel/Buttons/Policy");
    Tap("GDPRWindow", "Panel/Buttons/Terms");
    const std::vector<std::string> expected = {"https://rushline.example/privacy",
                                               "https://rushline.example/terms"};
    EXPECT_EQ(engine::UrlOpener::opened(), expected);
    Tap("GDPRWindow", "Panel/Close");
    RunFor(0.3);
    EXPECT_FALSE(Visible("GDPRWindow"));
    EXPECT_TRUE(Visible("MenuWindow"));
}

// The map at the second block: four blocks, the latest on top, the player's next level marked
// on its own block, the levels before it done, and the bar where the block lies.
TEST_F(MenusTest, TheMapMarksThePlayersLevelOnItsBlock) {
    StoreProgress(16); // the thirteenth level after the tutorial: block 1, its third
    StartToClearMenu();
    Tap("MainWindow", "Map");
    RunFor(0.3);
    ASSERT_TRUE(Visible("MapWindow")) << Log();
    MapContainer* map = windows()->GetWindow<MapWindow>()->container();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->sequences().size(), 4u);
    std::vector<int> order;
    for (const engine::Ref<SequenceInMap>& sequence : map->sequences()) {
        order.push_back(sequence->sequence());
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_NEAR(map->scrollValue(), 0.4667f, 1e-3f);

    auto states = [&](int block) {
        std::vector<LevelIconState> result;
        for (const engine::Ref<SequenceInMap>& sequence : map->sequences()) {
            if (sequence->sequence() == block) {
                for (const LevelIcon* icon :
                     sequence->gameObject().GetComponentsInChildren<LevelIcon>(true)) {
                    result.push_back(icon->state());
                }
            }
        }
        return result;
    };
    using S = LevelIconState;
    EXPECT_EQ(states(0), std::vector<S>(10, S::Completed));
    EXPECT_EQ(states(1), (std::vector<S>{S::Completed, S::Completed, S::Active, S::Unreached,
                                         S::Unreached, S::Unreached, S::Unreached, S::Unreached,
                                         S::Unreached, S::Unreached}));
    EXPECT_EQ(states(3), std::vector<S>(10, S::Unreached));

    Tap("MapWindow", "Panel/Close");
    RunFor(0.3);
    EXPECT_FALSE(Visible("MapWindow"));
    EXPECT_TRUE(Visible("MainWindow"));
}

// A question shown twice runs only the latest action, once; cancelling runs nothing.
TEST_F(MenusTest, AConfirmationRunsOnlyTheLatestAction) {
    StoreProgress(14);
    StartToClearMenu();
    std::vector<std::string> ran;
    windows()->ShowWindow<ConfirmationWindow>(
        std::function<void()>([&] { ran.push_back("first"); }));
    windows()->ShowWindow<ConfirmationWindow>(
        std::function<void()>([&] { ran.push_back("second"); }));
    RunFor(0.3);
    Tap("ConfirmationWindow", "Panel/Buttons/Confirm");
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_FALSE(Visible("ConfirmationWindow"));

    windows()->ShowWindow<ConfirmationWindow>(
        std::function<void()>([&] { ran.push_back("third"); }));
    RunFor(0.3);
    Tap("ConfirmationWindow", "Panel/Buttons/Cancel");
    EXPECT_FALSE(Visible("ConfirmationWindow"));
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

// The loading bar is a percentage bar: the start fills it in its steps and writes its share.
TEST_F(MenusTest, ThePercentageBarRoundsAndHoldsToItsRange) {
    StoreProgress(14);
    StartToClearMenu();
    engine::GameObject* bar = windows()->GetOrCreateWindow<LoadWindow>()->gameObject().Find("Bar");
    ASSERT_NE(bar, nullptr);
    ProgressBarWithPercent* percent = bar->GetComponent<ProgressBarWithPercent>();
    ASSERT_NE(percent, nullptr);
    const engine::Text* text = bar->Find("Percent")->GetComponent<engine::Text>();
    const engine::Image* fill = bar->Find("Fill")->GetComponent<engine::Image>();
    struct Case {
        float filling;
        std::string text;
        float fill;
    };
    const std::vector<Case> cases = {{0.0f, "0%", 0.0f},         {0.375f, "38%", 0.375f},
                                     {0.994f, "99%", 0.994f},    {1.0f, "100%", 1.0f},
                                     {1.7f, "100%", 1.0f},       {-0.2f, "0%", 0.0f},
                                     {std::nanf(""), "0%", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        percent->SetFilling(c.filling);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.fill);
    }
}

} // namespace
} // namespace game
