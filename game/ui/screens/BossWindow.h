#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <memory>

namespace engine {
class Shake;
}

namespace game {

class Health;
class Unit;

// The boss's hit points across the top of the screen on a boss level, shown instead of the level
// progress bar. Every hit shakes the bar and runs its fill down to what the boss has left; the
// window closes at the boss's fall.
class BossWindow : public StackedWindow<ParameterlessWindow> {
public:
    static constexpr float SHAKE_TIME = 0.5f;
    static constexpr float SHAKE_STRENGTH = 3.0f; // canvas units
    static constexpr int SHAKE_VIBRATO = 10;
    static constexpr float SHAKE_RANDOMNESS = 90.0f;
    static constexpr float FILL_TIME = 0.2f;

    BossWindow() = default;
    BossWindow(const BossWindow& other)
        : StackedWindow(other), _healthBar(other._healthBar), _filling(other._filling) {}

    // Follows this boss: its hits shake the bar and fill it down, its fall closes the window.
    void SetHealth(Unit* boss);
    Unit* boss() const { return _boss.get(); }
    bool isShaking() const;

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnHided() override;

private:
    void OnDamage(float fraction);
    void OnBossDie();
    void Unsubscribe();
    void StopShake();
    engine::Routine FillTo(float amount);

    engine::ObjectRef<engine::Transform> _healthBar;
    engine::ObjectRef<engine::Image> _filling;
    engine::Ref<Unit> _boss;
    engine::Ref<Health> _health;
    std::shared_ptr<engine::Shake> _shake;
    engine::RoutineHandle _fillRoutine;
};

} // namespace game
