#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shine.h"
#include "game/persistence/Save.h"

#include <vector>

namespace game {

// The main window's shop button: it opens the shop, and pulses with its shine while something
// that is not a default item can be bought with the coins held.
class ShopButtonStateController : public engine::Component {
public:
    enum class ButtonState { Idle = 0, Pulsing = 1 };

    ButtonState currentState() const { return _currentState; }

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void Apply();
    void OpenShop();

    engine::ObjectRef<engine::Button> _button;
    engine::ObjectRef<engine::Animator> _animator;
    engine::ObjectRef<engine::Shine> _shine;
    ButtonState _currentState = ButtonState::Idle;
    std::vector<Save::Item> _defaultItems;
};

} // namespace game
