#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/catalogue/StateType.h"
#include "game/ui/screens/ControlWindow.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
} // namespace engine

namespace game {

class CustomSlider;
class ShapeBurst;
class SliderHandle;
class SliderItem;

// The slider scheme's control: a row of the level's behaviours (at most three, one per kind)
// over a line with a circle under each, and a handle riding the line that carries the active
// behaviour's icon. A press on a behaviour chooses it; so does dragging the handle: the
// behaviour under the slider's value is chosen as the value enters its range. Let go, the
// handle glides to the active behaviour at SLIDER_SPEED item spacings a second rather than
// snapping; the first choice puts it there at once. Each choice plays the poof where it was
// made and the glow around the handle.
//
// The value v runs from 0 (the first item) to the last item's index. Item 0 covers [0, 0.5], an
// inner item i covers [i - 0.5, i + 0.5] and the last item i covers [i - 0.5, i]; the first of
// them in index order that holds v is the item under v, so exactly 0.5 is item 0.
//
// An empty entry of the list (no state asset of that kind) is an unavailable item: dimmed,
// taking no press, and never chosen by the handle, which glides back to the active behaviour.
class SliderControl : public engine::Component {
public:
    static constexpr float SLIDER_SPEED = 20.0f; // item spacings a second
    static constexpr std::size_t MAX_ITEMS = 3;  // one per kind of behaviour

    SliderControl() = default;
    SliderControl(const SliderControl& other); // the settings only

    // Raised with the chosen behaviour; never with an empty entry.
    engine::Event<const std::shared_ptr<State>&> OnSelectedState;

    // Rebuilds the items and circles for the level's behaviours (the first MAX_ITEMS of them).
    void SetControlStates(const StateList& states);
    // Marks the item of `current`'s kind as active (the agent runs its own copy, so kinds are
    // compared); the first one marked puts the handle on it at once.
    void SetActiveItemForState(const State& current);

    // The index of the item under slider value `value` with `count` items, or -1 for none.
    static int ItemIndexAt(float value, int count);

    // What a player sees of an item: the item and the kind it stands for (none when it is
    // unavailable), in the row's order.
    struct ItemInfo {
        SliderItem* item = nullptr;
        std::optional<StateType> kind;
    };
    std::vector<ItemInfo> items() const;
    // The index of the active item, or -1.
    int activeIndex() const;
    CustomSlider* slider() const { return _slider.get(); }
    SliderHandle* handle() const { return _handle.get(); }
    engine::RectTransform* line() const { return _backgroundLine.get(); }
    ShapeBurst* poof() const { return _selectPoof.get(); }
    ShapeBurst* glow() const { return _selectGlow.get(); }
    std::vector<engine::GameObject*> circles(bool foreground) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

private:
    struct Entry {
        engine::Ref<SliderItem> item;
        std::shared_ptr<State> state; // null for an unavailable item
    };

    void FindParts();
    void MakeEffects();
    void ClearItems();
    void MeasureLine();
    void OnItemClick(SliderItem& item);
    void PlaySelectEffect(const engine::Transform& poofAt);
    void Select(std::size_t index, const engine::Transform& poofAt);
    engine::GameObject* MakeCircle(engine::Transform* parent, engine::GameObject* source);

    // Designer settings.
    engine::AssetRef<engine::Template> _selectPoofTemplate;
    engine::AssetRef<engine::Template> _selectGlowTemplate;
    float _sliderPadding = 217.0f; // the slider's width beyond the line: its handle's travel

    // Parts found by path.
    engine::Ref<engine::GameObject> _itemTemplate;
    engine::Ref<CustomSlider> _slider;
    engine::Ref<SliderHandle> _handle;
    engine::Ref<engine::Transform> _circleBackgroundsParent;
    engine::Ref<engine::Transform> _circleForegroundsParent;
    engine::Ref<engine::GameObject> _circleBackgroundTemplate;
    engine::Ref<engine::GameObject> _circleForegroundTemplate;
    engine::Ref<engine::RectTransform> _backgroundLine;
    bool _found = false;

    // Run time.
    engine::Ref<ShapeBurst> _selectPoof;
    engine::Ref<ShapeBurst> _selectGlow;
    std::vector<Entry> _items; // in the row's order
    std::vector<engine::Ref<engine::GameObject>> _circlesBackground;
    std::vector<engine::Ref<engine::GameObject>> _circlesForeground;
    bool _measurePending = false;    // the line waits for the circles' first layout
    std::uint64_t _builtAtFrame = 0; // when the circles were made
    int _requested = -1; // the item the drag last chose, so one crossing chooses it once
};

} // namespace game
