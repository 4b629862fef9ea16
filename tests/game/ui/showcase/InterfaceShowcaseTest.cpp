#include "engine/anim/AnimationTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPlatform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/services/DeviceServiceComponents.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/ui/showcase/ShowcaseComponents.h"
#include "game/ui/showcase/ShowcaseWindow.h"
#include "game/ui/showcase/WindowsShowcase.h"
#include "game/ui/windows/BackgroundController.h"
#include "game/ui/windows/WindowComponents.h"
#include "game/ui/windows/WindowsController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

using namespace engine;

namespace game {
namespace {

// The interface showcase scene of the game's content on a 540 x 960 screen, with the input
// system in front of the interface as in the game, so that the mouse goes the player's way.
class InterfaceShowcase : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = [] {
            RegisterRenderComponents();
            RegisterRenderPlatformComponents(); // the cameras, the light and the turning model
            RegisterUiComponents();
            RegisterAnimationTypes();
            RegisterWindowComponents();
            RegisterDeviceServiceComponents();
            RegisterShowcaseComponents();
            // The scene nests the game's window manager, whose window set names the game's
            // windows.
            RegisterScreenComponents();
            return true;
        }();
        (void)registered;
        Screen::SetSize(540, 960);
        Assets::SetRoot(std::filesystem::path(RUSHLINE_SOURCE_DIR) / "content");
        PlayerPrefs::Use(PrefsStore::InMemory());
        Localization::Reset();
        world.AddSystem<InputSystem>();
        ui = &UiSystem::Of(world);
        root = Assets::LoadTemplate("Scenes/InterfaceShowcase")
                   ->Instantiate(world, nullptr, nullptr, nullptr);
        ASSERT_NE(root, nullptr);
        showcase = root->GetComponent<WindowsShowcase>();
        ASSERT_NE(showcase, nullptr);
        ui->UpdateLayout();
    }
    void TearDown() override {
        world.Shutdown();
        Localization::Reset();
        PlayerPrefs::Close();
        Input::Reset();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }

    GameObject* Find(const std::string& path) {
        GameObject* object = root->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    static glm::vec2 Centre(const GameObject& object) {
        const RectTransform& rt = *object.GetComponent<RectTransform>();
        const auto c = rt.GetWorldCorners();
        return rt.WorldToScreenPoint((c[0] + c[2]) * 0.5f);
    }
    glm::vec2 Centre(const std::string& path) { return Centre(*Find(path)); }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
    // A mouse click as the window delivers it: pressed in one frame, released in the next.
    void Click(glm::vec2 at) {
        Input::Enqueue(InputEvent::PointerDown(0, at));
        Steps(1);
        Input::Enqueue(InputEvent::PointerUp(0, at));
        Steps(1);
    }
    void Click(const std::string& path) { Click(Centre(path)); }
    // Pointer 0 straight into the interface, within one frame.
    void Press(glm::vec2 at, bool down, bool held, bool up) {
        ui->UpdateLayout();
        const PointerSample s{0, at, down, held, up};
        ui->ProcessPointers(std::span<const PointerSample>(&s, 1));
    }

    WindowsController& Windows() { return *showcase->windows(); }
    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (Window* w : Windows().visibleWindows()) {
            names.push_back(w->name());
        }
        return names;
    }
    BackgroundController& Background() { return *Windows().backgroundController(); }
    float BackgroundAlpha() { return Background().backgroundImage()->color().a; }
    bool BackgroundOn() { return Background().backgroundImage()->enabled(); }
    int SiblingOf(const Window& window) { return int(window.transform().siblingIndex()); }
    int BackgroundSibling() { return int(Windows().background()->transform().siblingIndex()); }

    // A corner of the screen that no window box covers: only the background is there.
    static constexpr glm::vec2 OUTSIDE_THE_BOXES{20.0f, 20.0f};
    // Long enough for a window's "show" or "hide" and a background fade.
    static constexpr int SETTLE_FRAMES = 30;
    static constexpr const char* MESSAGE = "WindowsController/Canvas/Windows/ShowcaseMessageWindow";
    static constexpr const char* CONFIRM = "WindowsController/Canvas/Windows/ShowcaseConfirmWindow";

    World world;
    UiSystem* ui = nullptr;
    GameObject* root = nullptr;
    WindowsShowcase* showcase = nullptr;
};

// The whole road of the two windows under the mouse: open at start, closed by its button, opened
// from the panel, the confirmation stacked over it with the background between them, closed by
// its button and by a tap on the background, and the message closed by a tap at last.
TEST_F(InterfaceShowcase, WindowsOpenStackAndCloseUnderTheMouse) {
    Steps(SETTLE_FRAMES);
    ASSERT_EQ(Stack(), std::vector<std::string>{"ShowcaseMessageWindow"}) << "opened at start";
    ShowcaseMessageWindow* message = Windows().GetWindow<ShowcaseMessageWindow>();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->IsWindowStay());
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.5f);
    EXPECT_EQ(BackgroundSibling() + 1, SiblingOf(*message));

    // Its own close button: the window plays "hide" and goes, the dimming fades out.
    Click(std::string(MESSAGE) + "/Box/Buttons/Close");
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(message->isClosed());
    Steps(SETTLE_FRAMES);
    EXPECT_EQ(Windows().GetWindow<ShowcaseMessageWindow>(), nullptr);
    EXPECT_EQ(root->Find(MESSAGE), nullptr) << "cleared once hidden";
    EXPECT_FALSE(BackgroundOn());
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.0f);

    // The panel's button builds a fresh message.
    Click("Interface/Panel/Buttons/Message");
    Steps(SETTLE_FRAMES);
    message = Windows().GetWindow<ShowcaseMessageWindow>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(Stack(), std::vector<std::string>{"ShowcaseMessageWindow"});

    // "Open" stacks the confirmation in front, the background between the two.
    Click(std::string(MESSAGE) + "/Box/Buttons/Open");
    Steps(SETTLE_FRAMES);
    ShowcaseConfirmWindow* confirm = Windows().GetWindow<ShowcaseConfirmWindow>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(Stack(),
              (std::vector<std::string>{"ShowcaseMessageWindow", "ShowcaseConfirmWindow"}));
    EXPECT_LT(SiblingOf(*message), BackgroundSibling());
    EXPECT_EQ(BackgroundSibling() + 1, SiblingOf(*confirm));
    EXPECT_EQ(Windows().background()->anchoredPosition3D(), glm::vec3(0.0f, 0.0f, -1.0f));
    EXPECT_TRUE(message->IsWindowStay()) << "the message stays up under the confirmation";
    // The message's buttons are behind the background now: a click there reaches no button.
    Click(std::string(MESSAGE) + "/Box/Buttons/Close");
    EXPECT_FALSE(message->isClosed());

    // The confirmation's close button: back to the message, the background under it again.
    Click(std::string(CONFIRM) + "/Box/Buttons/Close");
    Steps(SETTLE_FRAMES);
    EXPECT_EQ(Stack(), std::vector<std::string>{"ShowcaseMessageWindow"});
    EXPECT_EQ(root->Find(CONFIRM), nullptr);
    EXPECT_EQ(BackgroundSibling() + 1, SiblingOf(*message));
    EXPECT_EQ(Windows().background()->anchoredPosition3D(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.5f) << "the dimming stays for the message";

    // A tap on the background closes the topmost window only: the confirmation, then the message.
    Click(std::string(MESSAGE) + "/Box/Buttons/Open");
    Steps(SETTLE_FRAMES);
    Click(OUTSIDE_THE_BOXES);
    Steps(SETTLE_FRAMES);
    EXPECT_EQ(Stack(), std::vector<std::string>{"ShowcaseMessageWindow"});
    EXPECT_TRUE(BackgroundOn());
    Click(OUTSIDE_THE_BOXES);
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(Background().hideInProgress());
    Steps(SETTLE_FRAMES);
    EXPECT_FALSE(BackgroundOn());
    EXPECT_EQ(root->Find(MESSAGE), nullptr);

    // With nothing open the panel takes the mouse again.
    Toggle* sound = Find("Interface/Panel/Sound")->GetComponent<Toggle>();
    const bool wasOn = sound->isOn();
    Click("Interface/Panel/Sound/Box");
    EXPECT_NE(sound->isOn(), wasOn);
}

// While a window is up, the panel is out of the mouse's reach: the window's box takes the clicks
// over it, the dimmed background those beside it (and closes the window).
TEST_F(InterfaceShowcase, TheWindowAndTheBackgroundShieldThePanel) {
    Steps(SETTLE_FRAMES);
    Toggle* sound = Find("Interface/Panel/Sound")->GetComponent<Toggle>();
    const bool wasOn = sound->isOn();
    Click("Interface/Panel/Sound/Box"); // under the message's box
    EXPECT_EQ(sound->isOn(), wasOn);
    EXPECT_EQ(Stack(), std::vector<std::string>{"ShowcaseMessageWindow"});

    Slider* volume = Find("Interface/Panel/Volume")->GetComponent<Slider>();
    Click(Centre("Interface/Panel/Volume") - glm::vec2(100, 0)); // beside the box
    EXPECT_FLOAT_EQ(volume->value(), 60.0f);
    EXPECT_TRUE(Stack().empty()) << "the tap landed on the background and closed the message";
}

// The drop-down goes through the language chooser: it lists the languages of the translation
// tables, a choice becomes the game's language and is kept, and localised texts follow, on the
// panel and in a window opened before or after.
TEST_F(InterfaceShowcase, TheDropDownChangesTheLanguageThroughTheChooser) {
    Steps(SETTLE_FRAMES);
    Dropdown* language = Find("Interface/Panel/Language")->GetComponent<Dropdown>();
    std::vector<std::string> options;
    for (const DropdownOption& option : language->options()) {
        options.push_back(option.text);
    }
    EXPECT_EQ(options, Localization::GetAllLanguages());
    EXPECT_EQ(language->captionText()->text(), "English");

    Click(OUTSIDE_THE_BOXES); // close the message first: the background covers the panel
    Steps(SETTLE_FRAMES);
    Click("Interface/Panel/Language");
    ASSERT_TRUE(language->isExpanded());
    Click(Centre(*language->items()[1]));
    EXPECT_FALSE(language->isExpanded());
    EXPECT_EQ(Localization::CurrentLanguage(), "Russian");
    EXPECT_EQ(PlayerPrefs::GetString(Localization::PREFS_KEY), "Russian")
        << "kept for the next run";
    EXPECT_EQ(language->captionText()->text(), "Русский") << "the language's own name";
    EXPECT_EQ(Find("Interface/Panel/Title")->GetComponent<Text>()->text(),
              *Localization::TryGetTranslation("Welcome", "Russian"));

    // A window built now speaks the language; one already open follows the next change.
    Click("Interface/Panel/Buttons/Message");
    Steps(SETTLE_FRAMES);
    Text* title = Find(std::string(MESSAGE) + "/Box/Title")->GetComponent<Text>();
    EXPECT_EQ(title->text(), "Сообщение");
    language->SetValue(2); // the list itself lies under the background now
    EXPECT_EQ(Localization::CurrentLanguage(), "Arabic");
    EXPECT_NE(title->text().find(*Localization::TryGetTranslation("MessageTitle", "Arabic")),
              std::string::npos);
}

// Every control of the panel answers the pointer, every element lies on the screen, the list
// holds 50 clipped items whose labels keep off their edges, and a square beside the radial fill
// stays free for a model.
TEST_F(InterfaceShowcase, PanelShowsEveryControlAndTheyAnswerThePointer) {
    Steps(SETTLE_FRAMES);
    Windows().CloseWindow<ShowcaseMessageWindow>(); // the panel takes the pointer again
    Steps(SETTLE_FRAMES);
    EXPECT_EQ(Find("Interface/Panel/Languages/Russian")->GetComponent<Text>()->text(), "Играть");
    Text* title = Find("Interface/Panel/Title")->GetComponent<Text>();
    EXPECT_EQ(title->text(), *Localization::TryGetTranslation("Welcome", "English"));
    Localization::SetCurrentLanguage("Arabic");
    EXPECT_NE(title->text().find(*Localization::TryGetTranslation("Welcome", "Arabic")),
              std::string::npos);
    EXPECT_FALSE(title->layout().quads.empty());
    EXPECT_FALSE(title->layout().truncated); // best fit keeps the long line inside its box
    Localization::SetCurrentLanguage("English");

    for (const char* path :
         {"Interface/Panel/Title", "Interface/Panel/Language", "Interface/Panel/Buttons/Play",
          "Interface/Panel/Buttons/Message", "Interface/Panel/Sound", "Interface/Panel/Volume",
          "Interface/Panel/Progress", "Interface/Panel/List"}) {
        const glm::vec2 c = Centre(path);
        EXPECT_GT(c.x, 0.0f) << path;
        EXPECT_LT(c.x, 540.0f) << path;
        EXPECT_GT(c.y, 0.0f) << path;
        EXPECT_LT(c.y, 960.0f) << path;
    }
    GameObject* content = Find("Interface/Panel/List/Content");
    ASSERT_EQ(content->transform().childCount(), 50u);
    const RectTransform& item =
        *content->transform().GetChild(0)->gameObject().GetComponent<RectTransform>();
    const RectTransform& label =
        *content->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<RectTransform>();
    // On screen (the canvas draws through its camera, so world units are not canvas units):
    // at least 8 canvas units of the 540 / 360 scale on each side.
    auto screenX = [](const RectTransform& rect, int corner) {
        return rect.WorldToScreenPoint(rect.GetWorldCorners()[corner]).x;
    };
    EXPECT_GE(screenX(label, 0) - screenX(item, 0), 12.0f) << "label padding";
    EXPECT_GE(screenX(item, 2) - screenX(label, 2), 12.0f) << "label padding";

    // The model's square: 100 units, inside the panel, clear of the radial fill.
    const RectTransform& model =
        *Find("Interface/Panel/Progress/Model")->GetComponent<RectTransform>();
    const RectTransform& ring =
        *Find("Interface/Panel/Progress/Ring")->GetComponent<RectTransform>();
    const RectTransform& panel = *Find("Interface/Panel")->GetComponent<RectTransform>();
    EXPECT_EQ(model.rect().size(), glm::vec2(100.0f, 100.0f));
    EXPECT_GT(model.GetWorldCorners()[0].x, ring.GetWorldCorners()[2].x);
    EXPECT_LT(model.GetWorldCorners()[2].x, panel.GetWorldCorners()[2].x);
    EXPECT_GT(model.GetWorldCorners()[0].y,
              Find("Interface/Panel/List")->GetComponent<RectTransform>()->GetWorldCorners()[2].y);

    int clicks = 0;
    Find("Interface/Panel/Buttons/Play")->GetComponent<Button>()->onClick.Add(this, [&] {
        ++clicks;
    });
    Press(Centre("Interface/Panel/Buttons/Play"), true, true, false);
    Press(Centre("Interface/Panel/Buttons/Play"), false, false, true);
    EXPECT_EQ(clicks, 1);

    Slider* volume = Find("Interface/Panel/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->value(), 60.0f);
    const glm::vec2 track = Centre("Interface/Panel/Volume");
    Press(track - glm::vec2(100, 0), true, true, false);
    Press(track - glm::vec2(100, 0), false, false, true);
    EXPECT_LT(volume->value(), 40.0f);

    ScrollView* list = Find("Interface/Panel/List")->GetComponent<ScrollView>();
    const glm::vec2 inList = Centre("Interface/Panel/List");
    Press(inList, true, true, false);
    for (int i = 1; i <= 4; ++i) {
        Press(inList + glm::vec2(0, 30.0f * i), false, true, false);
    }
    Press(inList + glm::vec2(0, 120), false, false, true);
    EXPECT_NEAR(list->content()->anchoredPosition().y, 120.0f / 1.5f, 0.5f); // canvas units
    EXPECT_LT(list->normalizedPosition().y, 1.0f);
}

} // namespace
} // namespace game
