#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/ChangeLanguage.h"
#include "game/services/LanguageItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::Localization;

class LanguageChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Use(engine::PrefsStore::InMemory());
        Localization::Reset();
        Localization::AddLanguage({"English",
                                   "en",
                                   false,
                                   {{"English", "English"},
                                    {"Russian", "Russian"},
                                    {"Arabic", "Arabic"},
                                    {"FlagSprite", "Sprites/Flags/English"}}});
        Localization::AddLanguage({"Russian",
                                   "ru",
                                   false,
                                   {{"English", "Английский"},
                                    {"Russian", "Русский"},
                                    {"Arabic", "Арабский"},
                                    {"FlagSprite", "Sprites/Flags/Russian"}}});
        Localization::AddLanguage({"Arabic", "ar", true, {{"Arabic", "العربية"}}}); // no flag
        Localization::SetCurrentLanguage("Russian");
    }
    void TearDown() override {
        world.Shutdown();
        Localization::Reset();
        engine::PlayerPrefs::Close();
    }

    // A chooser on a drop-down list with an active item (text and flag).
    ChangeLanguage& Chooser() {
        engine::GameObject* object = world.CreateObject("Languages");
        object->SetActive(false);
        dropdown = object->AddComponent<engine::Dropdown>();
        auto* chooser = object->AddComponent<ChangeLanguage>();
        engine::GameObject* item = world.CreateObject("Active", object);
        text = item->AddComponent<engine::Text>();
        flag = world.CreateObject("Flag", item)->AddComponent<engine::Image>();
        chooser->activeItemText.Set(text);
        chooser->activeItemImage.Set(flag);
        object->SetActive(true);
        return *chooser;
    }

    engine::World world;
    engine::Dropdown* dropdown = nullptr;
    engine::Text* text = nullptr;
    engine::Image* flag = nullptr;
};

// The list offers every language in order with the current one chosen, and a choice changes the
// game's language and the active item; enabling again does not subscribe twice.
TEST_F(LanguageChooserTest, ListsLanguagesAndChangesTheCurrentOne) {
    ChangeLanguage& chooser = Chooser();
    ASSERT_EQ(dropdown->options().size(), 3u);
    EXPECT_EQ(dropdown->options()[0].text, "English");
    EXPECT_EQ(dropdown->options()[2].text, "Arabic");
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(text->text(), "Русский");
    EXPECT_EQ(flag->sprite(), "Sprites/Flags/Russian");

    int changes = 0;
    Localization::languageChanged().Add(this, [&changes] { ++changes; });
    chooser.gameObject().SetActive(false);
    chooser.gameObject().SetActive(true);
    dropdown->SetValue(0);
    EXPECT_EQ(changes, 1); // one subscription
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(text->text(), "English");
    EXPECT_EQ(flag->sprite(), "Sprites/Flags/English");

    // A language without a flag keeps the last flag shown.
    chooser.OnLanguageSelected(2);
    EXPECT_EQ(Localization::CurrentLanguage(), "Arabic");
    EXPECT_EQ(flag->sprite(), "Sprites/Flags/English");
    // A negative index picks the first entry; one past the list changes nothing.
    chooser.OnLanguageSelected(-1);
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    chooser.OnLanguageSelected(3);
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    Localization::languageChanged().Remove(this);
}

// Without a drop-down list on its object the chooser does nothing.
TEST_F(LanguageChooserTest, NothingWithoutADropDown) {
    auto* chooser = world.CreateObject("Loose")->AddComponent<ChangeLanguage>();
    chooser->OnLanguageSelected(0);
    EXPECT_EQ(Localization::CurrentLanguage(), "Russian");
}

// A language item's initial text names a language: it shows that language's name in the current
// language and that language's own flag.
TEST_F(LanguageChooserTest, ItemsShowTheirLanguagesNameAndFlag) {
    engine::GameObject* object = world.CreateObject("Item");
    object->SetActive(false);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText("English");
    auto* item = object->AddComponent<LanguageItem>();
    auto* image = world.CreateObject("Flag", object)->AddComponent<engine::Image>();
    item->image.Set(image);
    object->SetActive(true);
    world.Step();
    EXPECT_EQ(label->text(), "Английский");
    EXPECT_EQ(image->sprite(), "Sprites/Flags/English");
}

} // namespace
} // namespace game
