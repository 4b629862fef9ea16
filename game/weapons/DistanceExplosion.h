#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"

#include <limits>
#include <memory>
#include <vector>

namespace engine {
class Material;
class SkinnedMeshRenderer;
} // namespace engine

namespace game {

class Unit;

// An enemy that blows itself up next to the agent. Once its shooting behaviour has given its
// weapon a target, it measures the distance to that target every frame: within
// `distanceToAlarm` its figure blinks red, faster the closer the target comes; within
// `distanceToExplosion` it dies in a blast that costs the agent 5 hit points (a defending agent
// blocks it, as any ordinary hit), whoever the weapon was aiming at.
//
// The agent is looked up in the target registry whenever it is needed, not once at the start: a
// level may put the agent on the track after its enemies woke.
class DistanceExplosion : public engine::Component {
public:
    static constexpr float BLAST_DAMAGE = 5.0f;
    static constexpr const char* EXPLOSION_SOUND = "GrenadeExplosion";
    // The alarm's pace: each half of a blink lasts this plus the distance times BLINK_PER_METRE.
    static constexpr float BLINK_BASE = 0.025f;
    static constexpr float BLINK_PER_METRE = 0.01f;

    bool isAlarmed() const { return _alarmRunning; }
    bool isShowingAlarm() const { return _showingAlarm; }
    float distance() const { return _distance; }
    Unit* player() const { return _player.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    Unit* FindPlayer();
    void Explode();
    void ShowAlarm(bool on);
    engine::Routine Alarm();

    float _distanceToAlarm = 4.0f;
    float _distanceToExplosion = 2.0f;
    engine::ObjectRef<engine::ParticleSystem> _explosion;

    engine::Ref<Unit> _player;
    engine::Ref<Unit> _owner;
    engine::Ref<engine::SkinnedMeshRenderer> _renderer;
    std::vector<std::shared_ptr<engine::Material>> _defaultMaterials; // the figure's own
    std::vector<std::shared_ptr<engine::Material>> _alarmMaterials;   // pure red, one per slot
    bool _alarmRunning = false;
    bool _showingAlarm = false;
    float _distance = std::numeric_limits<float>::max(); // to the target; largest until measured
};

} // namespace game
