#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

class Health;
class Unit;

// The boss's hit points on a boss level, shown instead of the level progress bar.
//
// A first version for the level loop: the bar follows the boss's damage and the window closes
// at its death; the heads-up work adds the bar's shake and its animated fill.
class BossWindow : public StackedWindow<ParameterlessWindow> {
public:
    BossWindow() = default;
    BossWindow(const BossWindow& other) : StackedWindow(other), _filling(other._filling) {}

    // Follows this boss: its damage fills the bar down, its death closes the window.
    void SetHealth(Unit* boss);
    Unit* boss() const { return _boss.get(); }

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void OnDamage(float fraction);
    void OnBossDie();
    void Unsubscribe();

    engine::ObjectRef<engine::Image> _filling;
    engine::Ref<Unit> _boss;
    engine::Ref<Health> _health;
};

} // namespace game
