/*
 * Builds the showcase scene from the content folder in a world of its own and drives it as a
 * player would, through pointer samples and language changes. Centre turns an object's path into a
 * screen point, and Press feeds that point to the UI system after a layout pass. Everything runs
 * on one instance of the scene, so each step meets the state that the earlier steps left behind.
 */
#include "UiTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Transform.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"

#include <filesystem>

using namespace engine;

namespace {

// The interface showcase scene of the game's content, built on its own canvas.
class Showcase : public ::testing::Test {
protected:
    // The order matters: the asset root has to be known before the template is loaded, and the
    // screen size is set before the first layout pass, which gives the rectangles their places.
    void SetUp() override {
        Screen::SetSize(540, 960);
        RegisterUiComponents();
        Assets::SetRoot(std::filesystem::path(RUSHLINE_SOURCE_DIR) / "content");
        PlayerPrefs::Use(PrefsStore::InMemory());
        Localization::Reset();
        root = Assets::LoadTemplate("Scenes/InterfaceShowcase")
                   ->Instantiate(world, nullptr, nullptr, nullptr);
        ui = &UiSystem::Of(world);
        ui->UpdateLayout();
    }
    // Language, preferences and screen size are set through static calls and outlive the fixture,
    // so they are put back for the tests that follow.
    void TearDown() override {
        Localization::Reset();
        PlayerPrefs::Close();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }
    GameObject* Find(const std::string& path) { return root->Find(path); }
    // Corners 0 and 2 are diagonal, so their mean is the rectangle's centre wherever its pivot
    // lies.
    glm::vec2 Centre(const std::string& path) {
        const RectTransform& rt = RectOf(*Find(path));
        const auto c = rt.GetWorldCorners();
        return rt.WorldToScreenPoint((c[0] + c[2]) * 0.5f);
    }
    void Press(glm::vec2 at, bool down, bool held, bool up) {
        ui->UpdateLayout();
        // A press is down and held together, a drag is held alone and a release is up alone; a
        // click therefore takes two calls. The span refers to this local sample and is valid only
        // during the call.
        const PointerSample s{0, at, down, held, up};
        ui->ProcessPointers(std::span<const PointerSample>(&s, 1));
    }

    World world;
    GameObject* root = nullptr;
    UiSystem* ui = nullptr;
};

} // namespace

TEST_F(Showcase, PanelShowsEveryControlAndTheyAnswerThePointer) {
    // Texts in each language, the localised ones following the current language.
    EXPECT_EQ(Find("Panel/Languages/Russian")->GetComponent<Text>()->text(), "Играть");
    Text* title = Find("Panel/Title")->GetComponent<Text>();
    // The expected text comes from the translation tables, so rewording the content does not break
    // the test.
    EXPECT_EQ(title->text(), *Localization::TryGetTranslation("Welcome", "English"));
    Localization::SetCurrentLanguage("Arabic");
    EXPECT_NE(title->text().find(*Localization::TryGetTranslation("Welcome", "Arabic")),
              std::string::npos);
    EXPECT_FALSE(title->layout().quads.empty());
    EXPECT_FALSE(title->layout().truncated); // best fit keeps the long line inside its box
    Localization::SetCurrentLanguage("English");

    // Every element lies inside the screen, and the list holds 50 items, clipped.
    for (const char* path : {"Panel/Title", "Panel/Language", "Panel/Buttons/Play", "Panel/Sound",
                             "Panel/Volume", "Panel/Progress", "Panel/List"}) {
        const glm::vec2 c = Centre(path);
        EXPECT_GT(c.x, 0.0f) << path;
        EXPECT_LT(c.x, 540.0f) << path;
        EXPECT_GT(c.y, 0.0f) << path;
        EXPECT_LT(c.y, 960.0f) << path;
    }
    EXPECT_EQ(Find("Panel/List/Content")->transform().childCount(), 50u);

    int clicks = 0;
    Find("Panel/Buttons/Play")->GetComponent<Button>()->onClick.Add(this, [&] { ++clicks; });
    Press(Centre("Panel/Buttons/Play"), true, true, false);
    Press(Centre("Panel/Buttons/Play"), false, false, true);
    EXPECT_EQ(clicks, 1);

    Toggle* sound = Find("Panel/Sound")->GetComponent<Toggle>();
    // Only the change is checked, so the scene may start with the sound on or off.
    const bool wasOn = sound->isOn();
    Press(Centre("Panel/Sound/Box"), true, true, false);
    Press(Centre("Panel/Sound/Box"), false, false, true);
    EXPECT_NE(sound->isOn(), wasOn);

    Slider* volume = Find("Panel/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->value(), 60.0f);
    const glm::vec2 track = Centre("Panel/Volume");
    // Both samples carry the same point, so the press alone, without a drag, has to bring the
    // value from 60 to below 40.
    Press(track - glm::vec2(100, 0), true, true, false);
    Press(track - glm::vec2(100, 0), false, false, true);
    EXPECT_LT(volume->value(), 40.0f);

    Dropdown* language = Find("Panel/Language")->GetComponent<Dropdown>();
    Press(Centre("Panel/Language"), true, true, false);
    Press(Centre("Panel/Language"), false, false, true);
    ASSERT_TRUE(language->isExpanded());
    const glm::vec2 second =
        RectOf(*language->items()[1])
            .WorldToScreenPoint((RectOf(*language->items()[1]).GetWorldCorners()[0] +
                                 RectOf(*language->items()[1]).GetWorldCorners()[2]) *
                                0.5f);
    Press(second, true, true, false);
    Press(second, false, false, true);
    EXPECT_EQ(language->value(), 1);
    EXPECT_EQ(language->captionText()->text(), "Русский");

    ScrollView* list = Find("Panel/List")->GetComponent<ScrollView>();
    const glm::vec2 inList = Centre("Panel/List");
    Press(inList, true, true, false);
    for (int i = 1; i <= 4; ++i) {
        Press(inList + glm::vec2(0, 30.0f * i), false, true, false);
    }
    Press(inList + glm::vec2(0, 120), false, false, true);
    // The pointer went up 4 * 30 = 120 pixels; at 1.5 pixels to a canvas unit the content moves 80
    // units.
    EXPECT_NEAR(list->content()->anchoredPosition().y, 120.0f / 1.5f, 0.5f); // canvas units
    EXPECT_LT(list->normalizedPosition().y, 1.0f);
}
