/*
 * Keeps a list of options and the index of the chosen one, and builds the open list from ordinary
 * UI objects each time it is shown. A click leads to Show, which puts a blocker, a panel,
 * scrolling content and one button per option under the canvas. A row's button calls SetValue and
 * then Hide, while the blocker's calls Hide alone. Show fills _list and _content as its last steps
 * and Hide empties them, so _list also tells whether the control is expanded.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

void DropdownOption::Reflect(Reflector& r) {
    r.Field("text", text);
    r.Field("image", image);
}

// Leaves out _changed, _list and _content, so a copy starts closed and does not share the
// original's open list or its handlers.
Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other), IPointerClickHandler(other), itemHeight(other.itemHeight),
      maxListHeight(other.maxListHeight), listPadding(other.listPadding),
      itemFontSize(other.itemFontSize), listColor(other.listColor),
      itemTextColor(other.itemTextColor), _options(other._options), _value(other._value),
      _captionText(other._captionText), _captionImage(other._captionImage),
      _listTemplate(other._listTemplate), _itemTemplate(other._itemTemplate) {}

// Resets the value directly rather than through Set, so onValueChanged is not raised even when
// another option was chosen.
void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

// New options go at the end, so the chosen index keeps its meaning. The caption is refreshed
// because the value may only now have an option to show, as when the list was empty. Rows of a
// list already open are not rebuilt.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        _options.push_back({text, {}});
    }
    RefreshShownValue();
}

void Dropdown::AddOption(DropdownOption option) {
    _options.push_back(std::move(option));
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    const int last = static_cast<int>(_options.size()) - 1;
    // With three options, 7 becomes 2 and -1 becomes 0. The empty list is handled apart because
    // std::clamp needs its lower bound not to exceed its upper one.
    v = last < 0 ? 0 : std::clamp(v, 0, last);
    const bool changed = v != _value;
    // The value and caption are updated before the event, so handlers already see the new choice.
    // Choosing the current option again raises nothing.
    _value = v;
    RefreshShownValue();
    if (changed && notify) {
        _changed.Keep()->Invoke(_value);
    }
}

// The range check matters because the value may have no option, as after ClearOptions; the caption
// is then emptied. Code that edits the vector through options() must call this itself.
void Dropdown::RefreshShownValue() {
    const bool has = _value >= 0 && _value < static_cast<int>(_options.size());
    if (Text* text = _captionText.get()) {
        text->SetText(has ? _options[_value].text : std::string());
    }
    if (Image* image = _captionImage.get()) {
        image->SetSprite(has ? _options[_value].image : std::string());
        // An enabled image without a sprite would draw a plain coloured rectangle, so the picture
        // is switched off instead.
        image->SetEnabled(has && !_options[_value].image.empty());
    }
}

// Gives the rows in option order, since Show creates them in that order. The result is empty while
// the list is closed.
std::vector<GameObject*> Dropdown::items() const {
    std::vector<GameObject*> out;
    if (GameObject* content = _content.get()) {
        for (std::size_t i = 0; i < content->transform().childCount(); ++i) {
            out.push_back(&content->transform().GetChild(i)->gameObject());
        }
    }
    return out;
}

void Dropdown::Show() {
    if (isExpanded() || !IsInteractable() || _options.empty()) {
        return;
    }
    RectTransform& own = RectOf(gameObject());
    Canvas* canvas = own.canvas();
    if (!canvas) {
        return;
    }
    World& world = gameObject().world();
    // A blocker over the whole canvas catches taps outside the list.
    GameObject* blocker = world.CreateObject("Dropdown List", &canvas->gameObject());
    RectTransform& blockerRect = RectOf(*blocker);
    blockerRect.Stretch();
    // Fully transparent, but still a graphic that the pointer can hit.
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    blocker->AddComponent<Button>()->onClick.Add(this, &Dropdown::Hide);
    blocker->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);

    // The list opens under the control, as wide as it, or above it when there is no room.
    const auto corners = own.GetWorldCorners();
    // The corners go through screen space into canvas space, because the panel will hang from the
    // blocker that covers the canvas, not from this control.
    const glm::vec2 lowLeft = canvas->ScreenToCanvasPoint(own.WorldToScreenPoint(corners[0]));
    const glm::vec2 highLeft = canvas->ScreenToCanvasPoint(own.WorldToScreenPoint(corners[1]));
    const glm::vec2 lowRight = canvas->ScreenToCanvasPoint(own.WorldToScreenPoint(corners[3]));
    GameObject* itemLook = _itemTemplate.get();
    const float lookHeight = itemLook ? RectOf(*itemLook).sizeDelta().y : 0.0f;
    // Ten rows of 32 need 320, which the default maxListHeight cuts to 200; the rest is reached by
    // scrolling. Padding counts twice, for top and bottom, and only with a list template.
    const float rowHeight = lookHeight > 0.0f ? lookHeight : itemHeight;
    const float height = std::min(maxListHeight, rowHeight * static_cast<float>(_options.size()) +
                                                     (_listTemplate ? 2.0f * listPadding : 0.0f));
    GameObject* panel = nullptr;
    if (GameObject* look = _listTemplate.get()) {
        panel = world.Instantiate(*look, blocker);
    }
    if (panel) {
        panel->SetName("List");
        panel->SetActive(true);
    } else {
        panel = world.CreateObject("List", blocker);
        panel->AddComponent<Image>()->SetColor(listColor);
    }
    // Canvas y grows upward from 0 at the bottom edge. A control whose low edge is at 150 has no
    // room for a 200 high list, as 150 - 200 is below 0, so the panel's bottom is pinned to the
    // control's top.
    const bool above = lowLeft.y - height < 0.0f;
    RectTransform& panelRect = RectOf(*panel);
    panelRect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    panelRect.SetPivot({0.0f, above ? 0.0f : 1.0f});
    panelRect.SetAnchoredPosition(above ? highLeft : lowLeft);
    panelRect.SetSizeDelta({std::max(1.0f, lowRight.x - lowLeft.x), height});
    // A template may already carry its own mask or scroll view, so each is added only when absent.
    if (!panel->GetComponent<RectMask>()) {
        panel->AddComponent<RectMask>();
    }
    auto* scroll = panel->GetComponent<ScrollView>();
    if (!scroll) {
        scroll = panel->AddComponent<ScrollView>();
    }

    const float pad = _listTemplate ? listPadding : 0.0f;
    GameObject* content = world.CreateObject("Content", panel);
    RectTransform& contentRect = RectOf(*content);
    contentRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect.SetPivot({0.5f, 1.0f});
    contentRect.SetAnchoredPosition({0.0f, -pad});
    // The anchors span the panel's width, so the x size is relative to it: padding of 5 gives -10,
    // leaving 5 free on each side.
    contentRect.SetSizeDelta({-2.0f * pad, rowHeight * static_cast<float>(_options.size())});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->childControlWidth = column->childForceExpandWidth = true;
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->SetContent(&contentRect);
    scroll->movementType = MovementType::Clamped;

    for (std::size_t i = 0; i < _options.size(); ++i) {
        const bool chosen = static_cast<int>(i) == _value;
        GameObject* item = itemLook ? world.Instantiate(*itemLook, content) : nullptr;
        if (item) {
            item->SetActive(true);
            item->SetName("Item " + std::to_string(i) + ": " + _options[i].text);
        } else {
            item =
                world.CreateObject("Item " + std::to_string(i) + ": " + _options[i].text, content);
        }
        RectTransform& itemRect = RectOf(*item);
        itemRect.SetSizeDelta({0.0f, rowHeight});
        auto* button = item->GetComponent<Button>();
        if (!button) {
            button = item->AddComponent<Button>();
        }
        // The row's number is captured by value, since the handler runs long after the loop has
        // ended.
        const int index = static_cast<int>(i);
        button->onClick.Add(this, [self = Ref<Dropdown>(this), index] {
            if (self) {
                self->SetValue(index);
            }
            if (self) { // a change handler may have destroyed the control
                self->Hide();
            }
        });
        // A templated row keeps the template's look, and only its text and check mark are filled
        // in. The background, icon and label below are for rows built without a template.
        if (itemLook) {
            if (Text* text = item->GetComponentInChildren<Text>(true)) {
                text->SetText(_options[i].text);
            }
            if (GameObject* check = item->Find("Checkmark")) {
                check->SetActive(chosen);
            }
            continue;
        }
        Image* background = item->AddComponent<Image>();
        background->SetColor(chosen ? Color(0.3f, 0.3f, 0.4f, 1.0f) : listColor);
        float textLeft = 10.0f;
        if (!_options[i].image.empty()) {
            GameObject* icon = world.CreateObject("Image", item);
            RectTransform& iconRect = RectOf(*icon);
            iconRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            iconRect.SetPivot({0.0f, 0.5f});
            iconRect.SetAnchoredPosition({6.0f, 0.0f});
            iconRect.SetSizeDelta({itemHeight - 8.0f, itemHeight - 8.0f});
            Image* image = icon->AddComponent<Image>();
            image->SetSprite(_options[i].image);
            image->SetRaycastTarget(false);
            // With a height of 32 the icon is 24 wide and ends at 30, so text starting at 38
            // leaves a gap of 8.
            textLeft = itemHeight + 6.0f;
        }
        GameObject* label = world.CreateObject("Text", item);
        RectOf(*label).Stretch({textLeft, 0.0f}, {-6.0f, 0.0f});
        Text* text = label->AddComponent<Text>();
        text->SetText(_options[i].text);
        text->SetFontSize(itemFontSize);
        text->SetAlignment(TextAnchor::MiddleLeft);
        text->SetColor(itemTextColor);
        text->SetRaycastTarget(false);
    }
    _list = Ref<GameObject>(blocker);
    _content = Ref<GameObject>(content);
    UiSystem::UpdateLayout(*canvas);
}

void Dropdown::Hide() {
    if (GameObject* list = _list.get()) {
        // Hidden at once (the pointer must not reach it again this frame), freed at frame end.
        list->SetActive(false);
        list->world().Destroy(list);
    }
    // Cleared at once, so isExpanded() is false and Show can open a new list before the old one is
    // freed. Calling Hide with no list open is harmless.
    _list = Ref<GameObject>();
    _content = Ref<GameObject>();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && isActiveAndEnabled()) {
        Show();
    }
}

void Dropdown::Awake() {
    Selectable::Awake();
    RefreshShownValue();
}

// The open list hangs under the canvas rather than under this object, so it would stay on screen
// if it were not closed here.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("options", _options);
    r.Field("value", _value);
    r.Field("captionText", _captionText);
    r.Field("captionImage", _captionImage);
    r.Field("itemHeight", itemHeight);
    r.Field("maxListHeight", maxListHeight);
    r.Field("listPadding", listPadding);
    r.Field("listTemplate", _listTemplate);
    r.Field("itemTemplate", _itemTemplate);
}

// Points the references at the copies of their targets when those were cloned along with the
// control. The list references need no remapping, as the copy constructor leaves them empty.
void Dropdown::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    _captionText.Remap(map);
    _captionImage.Remap(map);
    _listTemplate.Remap(map);
    _itemTemplate.Remap(map);
}

} // namespace engine
