#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Gradient.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

class Health;

// A unit's hit points in a small bar over it. It is shown only while the unit is hurt and not
// yet dead (0 < hit points / maximum < 1) and, for anyone but the agent, while the unit is still
// ahead of the agent: a bar for an enemy left behind would hang at the screen's foot.
class HealthBar : public engine::Component {
public:
    HealthBar() = default;
    HealthBar(const HealthBar& other)
        : Component(other), _view(other._view), _slider(other._slider), _fill(other._fill),
          _gradient(other._gradient) {}

    // Follows these hit points: the slider's maximum, the value and the fill's colour (the
    // gradient at the unit's share of hit points; it keeps that colour).
    void SetUp(Health& owner);
    Health* owner() const { return _owner.get(); }
    // Whether the bar is to be seen now, by the rule above.
    bool ShouldShow() const;
    bool isShown() const;

    void Update() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::ObjectRef<engine::GameObject> _view;
    engine::ObjectRef<engine::Slider> _slider;
    engine::ObjectRef<engine::Image> _fill;
    engine::Gradient _gradient;
    engine::Ref<Health> _owner;
};

} // namespace game
