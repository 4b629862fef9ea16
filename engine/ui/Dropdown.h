#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine {

// One entry of a drop-down list: its text and, optionally, a picture.
struct DropdownOption {
    std::string text;
    std::string image;
    void Reflect(Reflector& r);
};

// A control that shows the chosen option and, when clicked, a list of all of them over
// everything else; choosing one closes the list and raises onValueChanged with its index.
// A tap outside the list closes it unchanged. The list opens below the control, or above it
// when the canvas has no room below.
//
// The list's look is the designer's when the control names them: `listTemplate`, an inactive
// object copied as the list's panel (its picture, its colour), and `itemTemplate`, an inactive
// object copied for each option: its first text takes the option's text, and a child named
// "Checkmark" shows on the chosen option only. Without them the list is plain rectangles.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Dropdown() = default;
    Dropdown(const Dropdown& other);

    std::vector<DropdownOption>& options() { return _options; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOption(DropdownOption option);
    int value() const { return _value; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void SetCaptionText(Text* text) {
        _captionText.Set(text);
        RefreshShownValue();
    }
    void SetCaptionImage(Image* image) {
        _captionImage.Set(image);
        RefreshShownValue();
    }
    Text* captionText() const { return _captionText.get(); }
    // Puts the chosen option's text and picture in the caption.
    void RefreshShownValue();

    // The open list and its items (their Buttons), while shown.
    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(_list); }
    GameObject* list() const { return _list.get(); }
    std::vector<GameObject*> items() const;

    float itemHeight = 32.0f; // an item template's own height, when it has one, wins
    float maxListHeight = 200.0f;
    float listPadding = 0.0f; // between a templated panel's edge and its items
    int itemFontSize = 18;
    Color listColor{0.12f, 0.12f, 0.16f, 1.0f};
    Color itemTextColor = Color::White();

private:
    UiEvent<int> _changed;

public:
    Event<int>& onValueChanged = *_changed.event;

    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
    void OnCloned(const CloneMap& map) override;

private:
    void Set(int v, bool notify);

    std::vector<DropdownOption> _options;
    int _value = 0;
    ObjectRef<Text> _captionText;
    ObjectRef<Image> _captionImage;
    ObjectRef<GameObject> _listTemplate;
    ObjectRef<GameObject> _itemTemplate;
    Ref<GameObject> _list;    // the blocker with the list on it, under the root canvas
    Ref<GameObject> _content; // the items' parent
};

} // namespace engine
