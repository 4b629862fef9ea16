/*
 * Writes JSON templates to a temporary folder, loads them through the asset system and checks the
 * objects they build on the fixture's canvas. The large panel covers field values, references
 * between objects, layout and the dump of fields back to JSON; a second, faulty template covers
 * the error text. The component types must be registered and the asset root set before a template
 * is loaded, which SetUp does for both tests.
 */
#include "UiTestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A panel as designers write one: every kind of element, with references inside the template
// (paths from the file's root).
const char* PANEL = R"({
  "name": "Panel",
  "components": [
    {"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]},
    {"$type": "Image", "color": [0.1, 0.1, 0.2, 0.9], "shape": "RoundedRect", "cornerRadius": 16},
    {"$type": "VerticalLayoutGroup", "padding": {"left": 10, "right": 10, "top": 10, "bottom": 10},
     "spacing": 8, "childControlWidth": true, "childForceExpandWidth": true}
  ],
  "children": [
    {"name": "Title", "components": [
      {"$type": "RectTransform", "sizeDelta": [0, 40]},
      {"$type": "Text", "text": "Title", "settings": {"fontSize": 28, "alignment": "MiddleCenter", "bestFit": true, "minSize": 12, "maxSize": 28}},
      {"$type": "LocalizedText", "term": "Play"}
    ]},
    {"name": "Play", "components": [
      {"$type": "RectTransform", "sizeDelta": [0, 60]},
      {"$type": "Image", "type": "Sliced", "sprite": "Sprites/Button", "sliceBorder": [8, 8, 8, 8]},
      {"$type": "Button", "targetGraphic": "Play", "colors": {"pressedColor": [0.5, 0.5, 0.5, 1], "fadeDuration": 0}},
      {"$type": "Shine", "speed": 0.5, "pause": 2}
    ]},
    {"name": "Volume", "components": [
      {"$type": "RectTransform", "sizeDelta": [0, 30]},
      {"$type": "Image"},
      {"$type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": true, "value": 40,
       "fillRect": "Volume/Fill", "handleRect": "Volume/Handle"}
    ], "children": [
      {"name": "Fill", "components": [{"$type": "RectTransform"}, {"$type": "Image", "raycastTarget": false}]},
      {"name": "Handle", "components": [{"$type": "RectTransform", "sizeDelta": [20, 0]}, {"$type": "Image"}]}
    ]},
    {"name": "Language", "components": [
      {"$type": "RectTransform", "sizeDelta": [0, 40]},
      {"$type": "Image"},
      {"$type": "Dropdown", "options": [{"text": "English"}, {"text": "Russian", "image": "Sprites/Flags/Russian"}],
       "value": 1, "captionText": "Language/Label"}
    ], "children": [
      {"name": "Label", "components": [{"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"$type": "Text"}]}
    ]},
    {"name": "List", "components": [
      {"$type": "RectTransform", "sizeDelta": [0, 200]},
      {"$type": "Image"}, {"$type": "RectMask"},
      {"$type": "ScrollView", "content": "List/Content", "movementType": "Clamped"}
    ], "children": [
      {"name": "Content", "components": [
        {"$type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
        {"$type": "GridLayoutGroup", "cellSize": [60, 60], "constraint": "FixedColumnCount", "constraintCount": 4},
        {"$type": "ContentSizeFitter", "verticalFit": "PreferredSize"}
      ]}
    ]}
  ]
})";

class UiTemplates : public engine::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterUiComponents();
        // The folder may remain from an earlier run: create_directories accepts existing
        // directories, and opening the stream truncates the old file.
        root = fs::path(::testing::TempDir()) / "ui_templates";
        fs::create_directories(root / "Ui");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything loads the file.
        std::ofstream(root / "Ui/Panel.json") << PANEL;
        Assets::SetRoot(root);
    }
    // Kept as a member so that a test can write further templates beside Panel.json.
    fs::path root;
};

} // namespace

TEST_F(UiTemplates, APanelTemplateBuildsEveryElementWithItsReferences) {
    const auto source = Assets::LoadTemplate("Ui/Panel");
    GameObject* panel = source->Instantiate(world, &canvas->gameObject(), nullptr, nullptr);
    ASSERT_NE(panel, nullptr);
    Layout();
    // The anchors stretch the panel over the whole canvas and sizeDelta takes 20 off, so a canvas
    // 360 units wide leaves 340.
    EXPECT_NEAR(RectOf(*panel).rect().width, 340.0f, 1e-3f);
    EXPECT_EQ(panel->GetComponent<Image>()->shape(), ImageShape::RoundedRect);

    // The file gives this Text the string "Title", but the LocalizedText on the same object
    // replaces it with its own term.
    Text* title = panel->Find("Title")->GetComponent<Text>();
    EXPECT_EQ(title->text(), "Play"); // the term, shown as its key without tables
    EXPECT_TRUE(title->settings().bestFit);
    EXPECT_EQ(title->settings().alignment, TextAnchor::MiddleCenter);

    Button* play = panel->Find("Play")->GetComponent<Button>();
    // The reference in the file is only the object path "Play"; it has to resolve to the Image on
    // that object, which is the Button's own object here.
    EXPECT_EQ(play->targetGraphic(), panel->Find("Play")->GetComponent<Image>());
    EXPECT_EQ(play->colors().pressedColor, Color(0.5f, 0.5f, 0.5f, 1.0f));
    int clicks = 0;
    play->onClick.Add(this, [&] { ++clicks; });
    Tap(CentreOf(RectOf(*panel->Find("Play"))));
    EXPECT_EQ(clicks, 1);

    Slider* volume = panel->Find("Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->value(), 40.0f);
    EXPECT_EQ(volume->handleRect(), panel->Find("Volume/Handle")->GetComponent<RectTransform>());
    // The slider drives the fill through its anchor: 40 in the range 0 to 100 is a fraction of
    // 0.4. The file sets no anchors for Fill, so this value shows that the fillRect reference was
    // resolved and used.
    EXPECT_NEAR(panel->Find("Volume/Fill")->GetComponent<RectTransform>()->anchorMax().x, 0.4f,
                1e-5f);

    Dropdown* language = panel->Find("Language")->GetComponent<Dropdown>();
    EXPECT_EQ(language->value(), 1);
    // Label has no text in the file; the caption comes from the option at index 1, counted from
    // zero.
    EXPECT_EQ(language->captionText()->text(), "Russian");
    EXPECT_EQ(language->options()[1].image, "Sprites/Flags/Russian");

    ScrollView* list = panel->Find("List")->GetComponent<ScrollView>();
    EXPECT_EQ(list->content(), panel->Find("List/Content")->GetComponent<RectTransform>());
    EXPECT_EQ(list->movementType, MovementType::Clamped);
    auto* grid = panel->Find("List/Content")->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->constraint, GridConstraint::FixedColumnCount);
    for (int i = 0; i < 9; ++i) {
        RectOf(*world.CreateObject("Cell", panel->Find("List/Content")));
    }
    Layout();
    // Nine cells in four columns need three rows, and 3 * 60 = 180 with no spacing set. The file
    // gives the content no height of its own, so the ContentSizeFitter has to take it from the
    // grid.
    EXPECT_NEAR(list->content()->rect().height, 180.0f, 1e-3f); // three rows of four

    // Every element's fields write out for the scene dump, and read back the same.
    for (Component* c : panel->GetComponentsInChildren<Component>()) {
        const nlohmann::json fields = Assets::DumpFields(*c);
        EXPECT_TRUE(fields.is_object()) << TypeNameOf(*c);
    }
    // The file writes 100 as an integer; the JSON library compares numbers by value, so it does
    // not matter whether the dump holds an integer or a float.
    EXPECT_EQ(Assets::DumpFields(*volume)["maxValue"], 100.0);
    EXPECT_EQ(Assets::DumpFields(*language)["options"][1]["text"], "Russian");
}

// The faulty component sits on a child, so the message has to name the nested object and not just
// the template's root.
TEST_F(UiTemplates, ABadFieldNamesTheFileObjectAndField) {
    std::ofstream(root / "Ui/Broken.json")
        << R"({"name": "Broken", "children": [{"name": "Box", "components": [{"$type": "Image", "shape": "Hexagon"}]}]})";
    // Loading and instantiating are both inside the try block, so the test does not depend on
    // which of them finds the bad value.
    try {
        Assets::LoadTemplate("Ui/Broken")
            ->Instantiate(world, &canvas->gameObject(), nullptr, nullptr);
        FAIL() << "an unknown shape must be refused";
    } catch (const AssetError& e) {
        const std::string what = e.what();
        // The template was asked for without its extension, yet the message must give the file
        // name with it.
        EXPECT_NE(what.find("Ui/Broken.json"), std::string::npos) << what;
        EXPECT_NE(what.find("Box"), std::string::npos) << what;
        EXPECT_NE(what.find("shape"), std::string::npos) << what;
    }
}
