#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "game/catalogue/StateType.h"
#include "game/movement/MovementOwner.h"
#include "game/units/IDamageable.h"
#include "game/units/ITarget.h"
#include "game/units/KillingMethod.h"
#include "game/units/Range.h"
#include "game/units/Sectors.h"
#include "game/units/TargetRef.h"
#include "game/units/UnitCommand.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Collider;
}

namespace game {

class BaseWeapon;
class Fever;
class Health;
class ModelController;
class PlayerMovement;
class State;
class StateMachine;
struct DeathInfo;

// A combatant: the player's agent (side Player) and every enemy and boss on the track (side
// Enemy). It binds the unit's hit points (Health), its behaviour (a StateMachine over its state
// list), its targets, its weapon, its figure (ModelController), its locomotion (PlayerMovement)
// and, on the agent, its fever meter. While enabled and alive it is in its world's target
// registry, where the units of the other side find it.
//
// Every physics tick of a live unit first advances its behaviour and then rebuilds its targets,
// so a behaviour always works with the targets of the previous tick.
class Unit : public engine::Component, public ITarget, public IDamageable, public MovementOwner {
public:
    static constexpr const char* STATES_FOLDER = "Data/States"; // LoadStates reads every state here
    static constexpr const char* BOSS_TAG = "Boss";

    Unit();
    // A copy has the designer settings only: no events, no state, no targets.
    Unit(const Unit& other);
    ~Unit() override;

    // Raised after every ChangeState, also when the machine kept the running state.
    engine::Event<> OnChangeState;

    // ITarget.
    engine::Event<>& OnDie() override { return _onDie; }
    glm::vec3 GetPosition() const override;
    glm::vec3 GetForward() const override;
    glm::vec3 GetCenter() const override; // the centre of the collider's world box
    engine::Collider* GetCollider() const override;
    float GetCurrentSpeed() const override;
    bool CanBeTarget() const override { return _canBeTarget; }
    // IDamageable: through Health::ApplyDamage.
    void TakeDamage(const DamageInfo& info) override;

    glm::vec3 GetCenterPosition() const { return GetCenter(); }
    // The largest corner of the collider's world box: the eye that sight tests start from.
    glm::vec3 GetUpperPosition() const;

    // The behaviour states in index order; an entry may be empty (no asset of that kind).
    const std::vector<std::shared_ptr<State>>& states() const { return _stateList; }
    void SetStates(std::vector<std::shared_ptr<State>> states) { _stateList = std::move(states); }
    // Replaces the state list by one entry per requested kind: the first asset under
    // STATES_FOLDER (in path order) of that type, or an empty entry (with an error line).
    void LoadStates(const std::vector<StateType>& types);
    // Asks the machine to change to target and raises OnChangeState; throws
    // StateNotFoundException for a missing state.
    void ChangeState(const State* target);
    void ChangeState(const std::shared_ptr<State>& target) { ChangeState(target.get()); }
    State& currentState() const; // the running copy

    // Set up before the first frame; empty before.
    UnitCommand commandType() const { return _commandType; }
    KillingMethod killingMethod() const { return _killingMethod; }
    const Sectors& sectors() const { return _sectors; }
    Range meleeVisibleSpace() const { return _meleeVisibleSpace; }
    Range rangeVisibleSpace() const { return _rangeVisibleSpace; }
    bool isBoss() const { return _isBoss; }
    bool findTargets360() const { return _findTargets360; }
    engine::LayerMask obstaclesMask() const { return _obstaclesMask; }
    const std::string& confPath() const { return _confPath; }

    // The parts it binds; null when the unit's template lacks one.
    PlayerMovement* movement() const { return _movement.get(); }
    ModelController* modelController() const { return _modelController.get(); }
    BaseWeapon* weapon() const { return _weapon.get(); }
    Health* health() const { return _health.get(); }
    Fever* fever() const { return _fever.get(); }
    bool IsAlive() const; // has hit points left
    // MovementOwner: track objects may carry the unit while it lives and its object stays.
    bool CanMove() const override;

    // Targeting. FindTargets rebuilds the list from the registry: targets the unit faces (or any,
    // with _findTargets360), within its bands, of a kind it deals with and, for units, of the
    // other side, alive, on the ground and in sight.
    void FindTargets();
    // Nothing on the obstacle layers lies between this unit's eye and the target's centre.
    bool CheckVisibility(const Unit& target) const;
    // The list of the last physics tick; none before the first.
    const std::optional<std::vector<TargetRef>>& GetTargets() const { return _targets; }
    // The entries of the last list that are a T and are still registered, in list order.
    template <class T> std::vector<T*> GetVisibleTargets() const;
    // Of those, the one nearest in the x-z plane (the later one on a tie); null when none.
    template <class T> T* GetNearbyVisibleTarget() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Die(const DeathInfo& info);
    // The entries of the last list that are still registered.
    std::vector<ITarget*> RegisteredTargets() const;
    float HorizontalDistanceTo(const ITarget& target) const;
    void LeaveRegistry();

    // Designer settings.
    std::string _confPath; // string id of the unit's ConfUnit record ("@unit_rifleman")
    std::vector<engine::AssetRef<State>> _states;
    UnitCommand _command = UnitCommand::Enemy;
    engine::LayerMask _obstaclesMask; // what blocks the unit's sight
    bool _findTargets360 = false;     // finds targets behind it too
    bool _canBeTarget = true;
    KillingMethod _killingMethod = KillingMethod::Range;

    // Run-time state.
    std::vector<std::shared_ptr<State>> _stateList; // _states, or what LoadStates made
    engine::Ref<Fever> _fever;
    Sectors _sectors;
    Range _meleeVisibleSpace;
    Range _rangeVisibleSpace;
    UnitCommand _commandType = UnitCommand::Enemy;
    engine::Ref<PlayerMovement> _movement;
    engine::Ref<ModelController> _modelController;
    engine::Ref<BaseWeapon> _weapon;
    engine::Ref<Health> _health;
    std::unique_ptr<StateMachine> _stateMachine;
    engine::Ref<engine::Collider> _collider;
    bool _isBoss = false;
    std::optional<std::vector<TargetRef>> _targets;
    engine::Event<> _onDie;
};

template <class T> std::vector<T*> Unit::GetVisibleTargets() const {
    std::vector<T*> matches;
    for (ITarget* target : RegisteredTargets()) {
        if (T* match = dynamic_cast<T*>(target)) {
            matches.push_back(match);
        }
    }
    return matches;
}

template <class T> T* Unit::GetNearbyVisibleTarget() const {
    T* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (ITarget* target : RegisteredTargets()) {
        T* match = dynamic_cast<T*>(target);
        if (!match) {
            continue;
        }
        const float distance = HorizontalDistanceTo(*target);
        if (distance <= bestDistance) {
            best = match;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace game
