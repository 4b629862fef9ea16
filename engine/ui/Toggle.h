#pragma once

#include "engine/ui/Selectable.h"

#include <vector>

namespace engine {

class Toggle;

// Toggles of which at most one is on; with `allowSwitchOff` false, one always stays on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // Turns the others off when one comes on.
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    void Reflect(Reflector& r) override;

private:
    std::vector<Ref<Toggle>> _toggles;
};

// A check box: a click turns it on or off, showing its check mark graphic while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other);

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return _graphic.get(); }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return _group.get(); }
    void SetGroup(ToggleGroup* group);

private:
    UiEvent<bool> _changed;

public:
    Event<bool>& onValueChanged = *_changed.event;

    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
    void OnCloned(const CloneMap& map) override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool _isOn = true;
    ObjectRef<Graphic> _graphic;
    ObjectRef<ToggleGroup> _group;
};

} // namespace engine
