/*
 * Keeps a check box's state, its graphic and its group in step. Clicks and both setters end in
 * Set, which may refuse the change, then stores it, shows the graphic, lets the group switch the
 * others off and last raises the event. Toggles join their group when enabled and leave it when
 * disabled, so the group judges by its registered toggles.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

#include <algorithm>

namespace engine {

void ToggleGroup::Register(Toggle* toggle) {
    // Removing first keeps a toggle from being listed twice.
    Unregister(toggle);
    _toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // Walks a copy, because switching a toggle off can unregister and register it again, which
    // changes _toggles.
    for (const Ref<Toggle>& other : std::vector<Ref<Toggle>>(_toggles)) {
        if (Toggle* t = other.get(); t && t != toggle && t->isOn()) {
            t->SetIsOn(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(),
                       [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::Reflect(Reflector& r) {
    r.Field("allowSwitchOff", allowSwitchOff);
}

// The event is not copied, so the copy starts with its own. Graphic and group still refer to the
// original's until OnCloned remaps them.
Toggle::Toggle(const Toggle& other)
    : Selectable(other), IPointerClickHandler(other), _isOn(other._isOn), _graphic(other._graphic),
      _group(other._group) {}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::SetGraphic(Graphic* g) {
    _graphic.Set(g);
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.get()) {
        old->Unregister(this);
    }
    _group.Set(group);
    if (group && isActiveAndEnabled()) {
        group->Register(this);
        if (_isOn) {
            group->NotifyToggleOn(this);
        }
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) {
        return;
    }
    ToggleGroup* group = _group.get();
    // The last toggle on in a group that may not be empty stays on.
    if (!on && group && !group->allowSwitchOff && isActiveAndEnabled()) {
        bool othersOn = false;
        // Steps out of the group for the check, since this toggle is still on and would count
        // itself.
        group->Unregister(this);
        othersOn = group->AnyTogglesOn();
        group->Register(this);
        if (!othersOn) {
            return;
        }
    }
    // Stored before the group is told: the others may only go off once they find this one on.
    _isOn = on;
    ShowGraphic();
    if (on && group) {
        group->NotifyToggleOn(this);
    }
    if (notify) {
        _changed.Keep()->Invoke(_isOn);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.get()) {
        g->SetEnabled(_isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && isActiveAndEnabled()) {
        SetIsOn(!_isOn);
    }
}

void Toggle::Awake() {
    Selectable::Awake();
    // Reflect writes _isOn directly, past Set, so the graphic is brought in line here.
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.get()) {
        group->Register(this);
        // If several toggles start on, the one enabled last wins.
        if (_isOn) {
            group->NotifyToggleOn(this);
        }
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* group = _group.get()) {
        group->Unregister(this);
    }
}

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("isOn", _isOn);
    r.Field("graphic", _graphic);
    r.Field("group", _group);
}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    _graphic.Remap(map);
    _group.Remap(map);
}

} // namespace engine
