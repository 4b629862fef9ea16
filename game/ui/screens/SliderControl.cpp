/*
 * Builds a row of behaviour items with circles and a slider handle, and turns presses and drags
 * into choices. SetControlStates makes the row, and Update measures the line a frame later, then
 * follows the drag or glides the handle back. A choice only plays the effects and raises
 * OnSelectedState; the item becomes active when SetActiveItemForState is called with the state now
 * running. Which item is active is kept in the items themselves, and the handle's visibility, its
 * glide target and the drag logic all derive from it. The items and both circle lists share one
 * index.
 */
#include "game/ui/screens/SliderControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/CustomSlider.h"
#include "game/ui/screens/ShapeBurst.h"
#include "game/ui/screens/SliderHandle.h"
#include "game/ui/screens/SliderItem.h"
#include "game/units/State.h"
#include "game/util/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// These paths are looked up from the control's own object, so renaming or moving a child in the
// layout breaks the lookup, which FindParts logs.
constexpr const char* ITEM_TEMPLATE_PATH = "ItemsPanel/Items/ItemTemplate";
constexpr const char* SLIDER_PATH = "Slider";
constexpr const char* HANDLE_PATH = "Slider/Handle Slide Area/Handle";
constexpr const char* BACKGROUNDS_PATH = "ItemsPanel/Background/CircleBackgrounds";
constexpr const char* FOREGROUNDS_PATH = "ItemsPanel/Background/CircleForegrounds";
constexpr const char* LINE_PATH = "ItemsPanel/Background/Line";
// Looked up under both circle parents, each of which has a template of its own.
constexpr const char* CIRCLE_TEMPLATE = "CircleTemplate";

// The centre of an interface object in the world (its Transform's position when it has no
// rectangle).
glm::vec3 CentreOf(const engine::Transform& transform) {
    if (const auto* rect = transform.gameObject().GetComponent<engine::RectTransform>()) {
        const auto corners = rect->GetWorldCorners();
        // The midpoint of two opposite corners is the centre wherever the pivot lies.
        return (corners[0] + corners[2]) * 0.5f;
    }
    return transform.position();
}

// Takes an object out of sight and out of its layout at once and frees it at the end of the
// frame: a press handler may be running on it.
void Discard(engine::GameObject* object) {
    // An object already on its way out is left alone, so discarding it twice does no harm.
    if (!object || object->isMarkedForDestroy()) {
        return;
    }
    object->SetActive(false);
    engine::Destroy(object);
}

} // namespace

// The found parts, items and listeners are not copied. _found stays false in the copy, so it looks
// up the parts under its own object instead of driving those of the source.
SliderControl::SliderControl(const SliderControl& other)
    : engine::Component(other), _selectPoofTemplate(other._selectPoofTemplate),
      _selectGlowTemplate(other._selectGlowTemplate), _sliderPadding(other._sliderPadding) {}

int SliderControl::ItemIndexAt(float value, int count) {
    for (int i = 0; i < count; ++i) {
        const float low = i == 0 ? 0.0f : float(i) - 0.5f;
        const float high = i == count - 1 ? float(i) : float(i) + 0.5f;
        if (value >= low && value <= high) {
            return i;
        }
    }
    return -1;
}

void SliderControl::Awake() {
    FindParts();
}

void SliderControl::FindParts() {
    if (_found) {
        return;
    }
    // Set before the lookups, so a missing part is logged once and not searched for again on the
    // next call.
    _found = true;
    engine::GameObject& self = gameObject();
    const auto missing = [this](const char* path) {
        Log::Error("SliderControl \"" + gameObject().path() + "\": no \"" + path + "\"");
    };
    _itemTemplate = self.Find(ITEM_TEMPLATE_PATH);
    if (!_itemTemplate) {
        missing(ITEM_TEMPLATE_PATH);
    }
    engine::GameObject* slider = self.Find(SLIDER_PATH);
    _slider = slider ? slider->GetComponent<CustomSlider>() : nullptr;
    if (!_slider) {
        missing(SLIDER_PATH);
    }
    engine::GameObject* handle = self.Find(HANDLE_PATH);
    _handle = handle ? handle->GetComponent<SliderHandle>() : nullptr;
    if (!_handle) {
        missing(HANDLE_PATH);
    }
    // Finds one circle parent and the template beneath it. The template is hidden and serves only
    // as a source for MakeCircle, which switches each copy on.
    const auto circles = [&](const char* path, engine::Ref<engine::Transform>& parent,
                             engine::Ref<engine::GameObject>& source) {
        engine::GameObject* found = self.Find(path);
        parent = found ? &found->transform() : nullptr;
        source = found ? found->Find(CIRCLE_TEMPLATE) : nullptr;
        if (!source) {
            missing((std::string(path) + "/" + CIRCLE_TEMPLATE).c_str());
            return;
        }
        source->SetActive(false);
    };
    circles(BACKGROUNDS_PATH, _circleBackgroundsParent, _circleBackgroundTemplate);
    circles(FOREGROUNDS_PATH, _circleForegroundsParent, _circleForegroundTemplate);
    engine::GameObject* line = self.Find(LINE_PATH);
    _backgroundLine = line ? line->GetComponent<engine::RectTransform>() : nullptr;
    if (!_backgroundLine) {
        missing(LINE_PATH);
    }
}

// Before the first frame: the poof on the window manager's canvas, over every window, and the
// glow under the handle, behind its disc; both stopped.
void SliderControl::Start() {
    MakeEffects();
    if (SliderHandle* handle = _handle.get()) {
        // A behaviour may have been marked active before Start, in which case the handle shows at
        // once.
        handle->SetShowState(activeIndex() >= 0);
    }
}

void SliderControl::MakeEffects() {
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    canvas = canvas ? canvas->rootCanvas() : nullptr;
    // Each effect is made only while its Ref is empty, so a repeated call adds no second one.
    if (!_selectPoof) {
        _selectPoof = ShapeBurst::Make(_selectPoofTemplate,
                                       canvas ? &canvas->gameObject() : nullptr, "SliderControl");
    }
    if (SliderHandle* handle = _handle.get(); handle && !_selectGlow) {
        _selectGlow = ShapeBurst::Make(_selectGlowTemplate, &handle->gameObject(), "SliderControl");
        if (ShapeBurst* glow = _selectGlow.get()) {
            // The glow is made as a child of the handle, and new children come last; moving it
            // first puts it behind the others.
            glow->transform().SetAsFirstSibling();
        }
    }
}

void SliderControl::SetControlStates(const StateList& states) {
    // The states may arrive before Awake; the parts are needed here in either case.
    FindParts();
    // The old row goes even if there is no template to build a new one. It also leaves no item
    // active, so the next one marked gets the handle at once.
    ClearItems();
    engine::GameObject* source = _itemTemplate.get();
    if (!source) {
        return;
    }
    engine::GameObject* row =
        source->transform().parent() ? &source->transform().parent()->gameObject() : nullptr;
    // Entries past the limit are dropped: a list of 5 shows its first 3.
    const std::size_t count = std::min(states.size(), MAX_ITEMS);
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<State>& state = states[i];
        engine::GameObject* made = world().Instantiate(*source, row);
        made->SetName(state ? "Item " + std::string(engine::EnumName(state->type))
                            : std::string("Item unavailable"));
        SliderItem* item = made->GetComponent<SliderItem>();
        if (!item) {
            item = made->AddComponent<SliderItem>();
        }
        // The template is switched off at the end of each build, so from the second build on its
        // copies need switching on.
        made->SetActive(true);
        if (state) {
            item->SetSpritesForStates(state->icon, state->icon);
            item->SetActiveState(false);
            item->OnClick.Add(this, &SliderControl::OnItemClick);
        } else {
            // There is no click subscription here, so an unavailable item cannot raise a choice.
            item->SetUnavailable();
        }
        _items.push_back({engine::Ref<SliderItem>(item), state});
        // A circle that could not be made is still stored as an empty Ref, which keeps the circle
        // lists in step with _items.
        _circlesBackground.emplace_back(
            MakeCircle(_circleBackgroundsParent.get(), _circleBackgroundTemplate.get()));
        _circlesForeground.emplace_back(
            MakeCircle(_circleForegroundsParent.get(), _circleForegroundTemplate.get()));
    }
    source->SetActive(false);
    // The range now, so that a choice made before the line is measured lands on its item; the
    // widths wait for the circles' first layout.
    if (CustomSlider* slider = _slider.get()) {
        // Three items give the range 0 to 2. The max keeps an empty row at 0 to 0, where the
        // unsigned 0 - 1 would wrap to a huge number.
        slider->SetRange(0.0f, float(std::max<std::size_t>(count, 1) - 1));
        slider->SetValueWithoutNotify(0.0f);
    }
    _measurePending = true;
    // Remembered so that Update can tell when a new frame has begun.
    _builtAtFrame = engine::Time::frameCount();
}

engine::GameObject* SliderControl::MakeCircle(engine::Transform* parent,
                                              engine::GameObject* source) {
    if (!parent || !source) {
        return nullptr;
    }
    engine::GameObject* made = world().Instantiate(*source, &parent->gameObject());
    made->SetName("Circle");
    made->SetActive(true);
    return made;
}

void SliderControl::ClearItems() {
    for (Entry& entry : _items) {
        if (SliderItem* item = entry.item.get()) {
            // The object lives until the end of the frame, so it is unsubscribed now and a late
            // press cannot reach the new row.
            item->OnClick.Remove(this, &SliderControl::OnItemClick);
            Discard(&item->gameObject());
        }
    }
    _items.clear();
    for (auto* list : {&_circlesBackground, &_circlesForeground}) {
        for (engine::Ref<engine::GameObject>& circle : *list) {
            Discard(circle.get());
        }
        list->clear();
    }
    // The index belonged to the old row; kept, it could block the same index from being chosen by
    // a drag in the new one.
    _requested = -1;
}

// The line runs from the first circle to the last; the slider is as much wider as its handle's
// travel needs, so that the handle's centre goes from circle to circle.
void SliderControl::MeasureLine() {
    float distance = 0.0f;
    engine::RectTransform* line = _backgroundLine.get();
    // Distances are taken in the space of the line's parent, where its width is set; world
    // distances would carry the canvas scale.
    const engine::Transform* space = line ? line->transform().parent() : nullptr;
    if (space && !_circlesBackground.empty() && _circlesBackground.front() &&
        _circlesBackground.back()) {
        const glm::vec3 first =
            space->InverseTransformPoint(CentreOf(_circlesBackground.front()->transform()));
        const glm::vec3 last =
            space->InverseTransformPoint(CentreOf(_circlesBackground.back()->transform()));
        // With circles at x = -200 and x = 200 the line is 400 wide and the slider, at the default
        // padding, 617. A single circle gives a line of 0 and a slider of just the padding.
        distance = std::abs(last.x - first.x);
    }
    if (line) {
        line->SetSizeWithCurrentAnchors(0, distance);
    }
    if (CustomSlider* slider = _slider.get()) {
        if (auto* rect = slider->GetComponent<engine::RectTransform>()) {
            rect->SetSizeWithCurrentAnchors(
                0, _circlesBackground.empty() ? 0.0f : distance + _sliderPadding);
        }
    }
}

void SliderControl::Update() {
    // The comparison is strict: a row built in frame 10 is measured in frame 11 at the earliest,
    // once its layout has run.
    if (_measurePending && engine::Time::frameCount() > _builtAtFrame) {
        _measurePending = false;
        MeasureLine();
    }
    SliderHandle* handle = _handle.get();
    CustomSlider* slider = _slider.get();
    if (!handle || !slider) {
        return;
    }
    const int active = activeIndex();
    handle->SetShowState(active >= 0);
    // With nothing active there is no place for the handle to rest, so neither dragging nor
    // gliding is handled.
    if (active < 0) {
        _requested = -1;
        return;
    }
    if (handle->HandleIsPressed) {
        // Dragged: the behaviour under the value is chosen as the value enters its range.
        const int under = ItemIndexAt(slider->value(), int(_items.size()));
        // Returning to the active item, or entering an unavailable one, forgets the last request.
        // If item 0 stays active, dragging to 0.6 requests item 1 once, 0.7 requests nothing more,
        // 0.4 clears the request and 0.6 makes it again.
        if (under < 0 || under == active || !_items[std::size_t(under)].state) {
            _requested = -1;
        } else if (under != _requested) {
            // Stored before Select, because a listener may rebuild the row, and the reset to -1
            // made there must stand.
            _requested = under;
            Select(std::size_t(under), handle->transform());
        }
        // While the handle is held its value belongs to the player, so the glide is skipped.
        return;
    }
    _requested = -1;
    // Unscaled time keeps the handle moving while the game is slowed or paused. A frame of 0.02 s
    // covers 0.4 of a spacing, so moving to a neighbour takes about 0.05 s.
    const float glide = SLIDER_SPEED * engine::Time::unscaledDeltaTime();
    slider->SetValueWithoutNotify(
        engine::Mathf::MoveTowards(slider->value(), float(active), glide));
}

// The item is found by identity, and its index leads to the state. Unlike a drag, a press on the
// item that is already active is passed on as well.
void SliderControl::OnItemClick(SliderItem& item) {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].item.get() == &item && _items[i].state) {
            Select(i, item.transform());
            return;
        }
    }
}

void SliderControl::Select(std::size_t index, const engine::Transform& poofAt) {
    PlaySelectEffect(poofAt);
    // The copy keeps the state alive through the event, even if a listener rebuilds the row and
    // clears _items.
    const std::shared_ptr<State> state = _items[index].state;
    OnSelectedState.Invoke(state);
}

// Either effect may be absent, for example before Start, and is then skipped. The poof is moved on
// each call, since it sits on the canvas and does not follow the item or handle.
void SliderControl::PlaySelectEffect(const engine::Transform& poofAt) {
    if (ShapeBurst* poof = _selectPoof.get()) {
        poof->transform().SetPosition(CentreOf(poofAt));
        poof->Play();
    }
    if (ShapeBurst* glow = _selectGlow.get()) {
        glow->Play();
    }
}

void SliderControl::SetActiveItemForState(const State& current) {
    int found = -1;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].state && _items[i].item && engine::SameType(*_items[i].state, current)) {
            found = int(i);
            break;
        }
    }
    // Read before the marks change: below, it tells a first choice from a later one.
    const int active = activeIndex();
    // A state with no item in the row leaves the present item active, and a repeated one leaves
    // the handle's icon and position alone.
    if (found < 0 || found == active) {
        return;
    }
    // Every item is visited so that the former one is switched off and just one stays active.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (SliderItem* item = _items[i].item.get()) {
            item->SetActiveState(int(i) == found);
        }
    }
    if (SliderHandle* handle = _handle.get()) {
        handle->SetIcon(_items[std::size_t(found)].state->icon);
    }
    // The first choice puts the handle on its item; later ones glide there (Update).
    if (active < 0) {
        // The value is set without notifying, as this follows a choice and does not make one.
        if (CustomSlider* slider = _slider.get()) {
            slider->SetValueWithoutNotify(float(found));
        }
    }
}

// Asks the items each time and stores no index, so clearing the row gives -1 by itself.
int SliderControl::activeIndex() const {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (const SliderItem* item = _items[i].item.get(); item && item->IsActive()) {
            return int(i);
        }
    }
    return -1;
}

// Destroyed items are left out, so positions in the result can differ from the indices used by
// activeIndex.
std::vector<SliderControl::ItemInfo> SliderControl::items() const {
    std::vector<ItemInfo> shown;
    for (const Entry& entry : _items) {
        if (SliderItem* item = entry.item.get()) {
            ItemInfo info{item, std::nullopt};
            if (entry.state) {
                info.kind = entry.state->type;
            }
            shown.push_back(info);
        }
    }
    return shown;
}

// Circles that are missing or destroyed are skipped, so the result may be shorter than the row.
std::vector<engine::GameObject*> SliderControl::circles(bool foreground) const {
    std::vector<engine::GameObject*> made;
    for (const engine::Ref<engine::GameObject>& circle :
         foreground ? _circlesForeground : _circlesBackground) {
        if (engine::GameObject* object = circle.get()) {
            made.push_back(object);
        }
    }
    return made;
}

// The poof lives on the canvas, outside this control, and goes with it.
void SliderControl::OnDestroy() {
    // The items only need unsubscribing: they are children of this control, as is the handle that
    // carries the glow.
    for (Entry& entry : _items) {
        if (SliderItem* item = entry.item.get()) {
            item->OnClick.Remove(this, &SliderControl::OnItemClick);
        }
    }
    if (ShapeBurst* poof = _selectPoof.get()) {
        engine::Destroy(&poof->gameObject());
    }
}

void SliderControl::Reflect(engine::Reflector& r) {
    r.Field("selectPoof", _selectPoofTemplate);
    r.Field("selectGlow", _selectGlowTemplate);
    r.Field("sliderPadding", _sliderPadding);
}

} // namespace game
