/*
 * Binds a combatant's parts and drives it tick by tick. Awake finds the components and fills the
 * state list; Start reads the configuration record, hands Health the callback that leads to Die,
 * and derives the distance bands. FixedUpdate ticks the state machine and then lets FindTargets
 * filter the registry into _targets, which the visible-target queries check against the registry
 * again. Death and disabling both go through LeaveRegistry. A unit without Health counts as dead
 * and never acts.
 */
#include "game/units/Unit.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfUnit.h"
#include "game/movement/PlayerMovement.h"
#include "game/units/BaseProjectile.h"
#include "game/units/BaseWeapon.h"
#include "game/units/Fever.h"
#include "game/units/Health.h"
#include "game/units/IDestructible.h"
#include "game/units/LevelDummy.h"
#include "game/units/ModelController.h"
#include "game/units/State.h"
#include "game/units/StateMachine.h"
#include "game/units/StateNotFoundException.h"
#include "game/units/TargetDummy.h"
#include "game/units/TargetLocator.h"
#include "game/util/Log.h"

#include <exception>

#include <glm/geometric.hpp>

namespace game {

Unit::Unit() : _stateMachine(std::make_unique<StateMachine>(*this)) {}

// The copy gets a machine of its own, because a machine is bound to one unit. The part references
// stay empty until the copy's own Awake looks them up.
Unit::Unit(const Unit& other)
    : engine::Component(other), ITarget(other), IDamageable(other), _confPath(other._confPath),
      _states(other._states), _command(other._command), _obstaclesMask(other._obstaclesMask),
      _findTargets360(other._findTargets360), _canBeTarget(other._canBeTarget),
      _killingMethod(other._killingMethod), _stateMachine(std::make_unique<StateMachine>(*this)) {}

// Defined here because the header only forward-declares StateMachine, and unique_ptr needs the
// full type to delete it.
Unit::~Unit() = default;

void Unit::Reflect(engine::Reflector& r) {
    r.Field("confPath", _confPath);
    r.Field("states", _states);
    r.Field("command", _command);
    r.Field("obstaclesMask", _obstaclesMask);
    r.Field("findTargets360", _findTargets360);
    r.Field("canBeTarget", _canBeTarget);
    r.Field("killingMethod", _killingMethod);
}

void Unit::Awake() {
    _collider = GetComponent<engine::Collider>();
    _modelController = GetComponentInChildren<ModelController>(true);
    _movement = GetComponent<PlayerMovement>();
    _health = GetComponent<Health>();
    _fever = GetComponent<Fever>();
    _isBoss = CompareTag(BOSS_TAG);
    // The side is known from the start, so that shots and queries made before the first frame
    // already tell the sides apart.
    _commandType = _command;
    // A list already set through SetStates or LoadStates wins over the designer's. Entries are
    // copied unfiltered, so the indexes match those of _states.
    if (_stateList.empty()) {
        for (const engine::AssetRef<State>& state : _states) {
            _stateList.push_back(state.shared());
        }
    }
}

// A record that cannot be read leaves the unit without hit points: it then takes no damage and
// never acts, and the error names the unit and the record.
void Unit::Start() {
    std::shared_ptr<ConfUnit> record;
    try {
        Configs* configs = Configs::Game();
        if (!configs) {
            throw std::runtime_error("no configuration bundle is loaded");
        }
        // When this or the throw above fails, record stays null, and the health and distance bands
        // below are left at their defaults.
        record = configs->Get<ConfUnit>(_confPath);
    } catch (const std::exception& e) {
        Log::Error("Unit \"" + gameObject().path() + "\" has no record \"" + _confPath +
                   "\": " + e.what());
    }
    if (record && _health) {
        // The callback holds a weak reference instead of this, so a death reported after the unit
        // is gone does nothing.
        engine::Ref<Unit> self(this);
        _health->Init(*this, record->health, [self](const DeathInfo& info) {
            if (self) {
                self->Die(info);
            }
        });
    }
    if (_modelController) {
        _modelController->Init(*this);
    }
    // The model makes the weapon objects, so the weapon is looked for after it.
    _weapon = GetComponentInChildren<BaseWeapon>(true);
    if (_weapon) {
        _weapon->SetOwnerUnit(this);
    }
    _commandType = _command;
    if (_fever) {
        _fever->Init(*this);
    }
    if (record) {
        _sectors = Sectors(transform(), record->sectors);
        float min = 0.0f;
        float max = 0.0f;
        // Sector 0 gives the melee band and sector 1 the ranged one. A sector that is not there
        // leaves its band at the default.
        if (_sectors.TryGetRangeForSectorIndex(0, min, max)) {
            _meleeVisibleSpace = Range(min, max);
        }
        if (_sectors.TryGetRangeForSectorIndex(1, min, max)) {
            _rangeVisibleSpace = Range(min, max);
        }
    }
}

// A unit that has died stays out of the registry: it is reported once, at its death.
void Unit::OnEnable() {
    // Health gets its points in Start. The isInitialised test keeps a unit that has not started
    // yet from being taken for dead and left out of the registry.
    if (_health && _health->isInitialised() && !_health->isAlive()) {
        return;
    }
    TargetLocator::Of(world()).AddTarget(*this);
}

void Unit::OnDisable() {
    LeaveRegistry();
}

void Unit::LeaveRegistry() {
    TargetLocator* registry = TargetLocator::Find(world());
    // RemoveTarget raises OnRemove even for a target that is not registered. Without this test, a
    // unit that dies and is later disabled would be reported twice.
    if (registry && registry->Contains(*this)) {
        registry->RemoveTarget(*this);
    }
}

void Unit::FixedUpdate() {
    if (!IsAlive()) {
        return;
    }
    _stateMachine->Tick();
    // Checked again because the behaviour may have brought about the unit's own death during its
    // tick.
    if (IsAlive()) {
        FindTargets();
    }
}

bool Unit::IsAlive() const {
    return _health && _health->isAlive();
}

bool Unit::CanMove() const {
    return IsAlive() && !gameObject().isMarkedForDestroy();
}

glm::vec3 Unit::GetPosition() const {
    return transform().position();
}

glm::vec3 Unit::GetForward() const {
    return transform().forward();
}

glm::vec3 Unit::GetCenter() const {
    return _collider ? _collider->bounds().center : transform().position();
}

glm::vec3 Unit::GetUpperPosition() const {
    return _collider ? _collider->bounds().max() : transform().position();
}

engine::Collider* Unit::GetCollider() const {
    return _collider.get();
}

float Unit::GetCurrentSpeed() const {
    // A unit without a movement component reports that it stands still.
    return _movement ? _movement->currentSpeed() : 0.0f;
}

void Unit::TakeDamage(const DamageInfo& info) {
    if (_health) {
        _health->ApplyDamage(info);
    }
}

State& Unit::currentState() const {
    return _stateMachine->CurrentState();
}

void Unit::ChangeState(const State* target) {
    // Thrown before the machine is touched, so the running state goes on and OnChangeState is not
    // raised.
    if (!target) {
        throw StateNotFoundException("none, asked of unit \"" + gameObject().path() + "\"");
    }
    _stateMachine->ChangeState(*target);
    OnChangeState.Invoke();
}

void Unit::LoadStates(const std::vector<StateType>& types) {
    std::vector<std::shared_ptr<State>> loaded;
    try {
        // If loading throws, loaded stays empty, and each requested type then gets its own error
        // line and an empty entry.
        loaded = engine::Assets::LoadAll<State>(STATES_FOLDER);
    } catch (const std::exception& e) {
        Log::Error("Unit \"" + gameObject().path() +
                   "\": the behaviour states were not loaded: " + e.what());
    }
    std::vector<std::shared_ptr<State>> states;
    for (StateType type : types) {
        std::shared_ptr<State> found;
        for (const std::shared_ptr<State>& state : loaded) {
            if (state->type == type) {
                found = state;
                break;
            }
        }
        if (!found) {
            Log::Error("Unit \"" + gameObject().path() + "\": no behaviour state of type " +
                       std::string(engine::EnumName(type)) + " under " + STATES_FOLDER);
        }
        // Missing states are pushed as null to keep the indexes aligned with types: three
        // requested types, the second without an asset, give three entries with null at index 1.
        states.push_back(std::move(found));
    }
    _stateList = std::move(states);
}

void Unit::FindTargets() {
    std::vector<TargetRef> found;
    TargetLocator& registry = TargetLocator::Of(world());
    const glm::vec3 position = GetPosition();
    const glm::vec3 forward = GetForward();
    // GetTargets returns a copy without this unit, so the registry may change during the loop and
    // the unit never targets itself.
    for (ITarget* candidate : registry.GetTargets(this)) {
        if (!candidate->CanBeTarget()) {
            continue;
        }
        glm::vec3 offset = candidate->GetPosition() - position;
        // Flattening the offset takes height out of both the facing test and the distance.
        offset.y = 0.0f;
        // Beside the unit (90 degrees) still counts as in front.
        if (!_findTargets360 && glm::dot(forward, offset) < 0.0f) {
            continue;
        }
        const float distance = glm::length(offset);
        // One span runs from the melee minimum to the ranged maximum, both ends excluded. With
        // bands of 1 to 3 and 5 to 12, a target at 4 passes although it lies in neither band,
        // while one at exactly 12 does not.
        if (!(_meleeVisibleSpace.min() < distance && distance < _rangeVisibleSpace.max())) {
            continue;
        }
        // The order of these casts matters: a destructible is accepted here without a test of side
        // or sight, whatever else it may be.
        if (dynamic_cast<IDestructible*>(candidate)) {
            found.emplace_back(candidate);
        } else if (auto* unit = dynamic_cast<Unit*>(candidate)) {
            const bool jumping = unit->movement() && unit->movement()->isJump();
            // The sight test comes last, so a ray is cast only for living enemies that are not
            // jumping.
            if (unit->commandType() != _commandType && unit->IsAlive() && !jumping &&
                CheckVisibility(*unit)) {
                found.emplace_back(candidate);
            }
        } else if (auto* projectile = dynamic_cast<BaseProjectile*>(candidate)) {
            // A shot of unknown side cannot be told apart from our own: it is left alone.
            const std::optional<UnitCommand> side = projectile->shootInfo().Side;
            if (side && *side != _commandType) {
                found.emplace_back(candidate);
            }
        } else if (dynamic_cast<LevelDummy*>(candidate) || dynamic_cast<TargetDummy*>(candidate)) {
            found.emplace_back(candidate); // dummies have no side and need no sight
        }
    }
    // Replaced even when nothing was found, so after the first search the optional holds a list,
    // possibly an empty one.
    _targets = std::move(found);
}

bool Unit::CheckVisibility(const Unit& target) const {
    const glm::vec3 eye = GetUpperPosition();
    const glm::vec3 toTarget = target.GetCenterPosition() - eye;
    const float distance = glm::length(toTarget);
    // With the eye exactly at the target's centre there is no direction to cast along, and the
    // division below would be by zero.
    if (!(distance > 0.0f)) {
        return true;
    }
    // The ray ends at the target's centre, so obstacles behind it do not count. An offset of (0,
    // 0, -8) becomes direction (0, 0, -1) with length 8.
    return !engine::Physics::Raycast(eye, toTarget / distance, distance, _obstaclesMask);
}

std::vector<ITarget*> Unit::RegisteredTargets() const {
    std::vector<ITarget*> live;
    if (!_targets) {
        return live;
    }
    const TargetLocator* registry = TargetLocator::Find(world());
    if (!registry) {
        return live;
    }
    for (const TargetRef& entry : *_targets) {
        ITarget* target = entry.get();
        // A target may have died or been disabled since the list was built. Its component can
        // still exist then, so a live reference alone is not enough.
        if (target && registry->Contains(*target)) {
            live.push_back(target);
        }
    }
    return live;
}

float Unit::HorizontalDistanceTo(const ITarget& target) const {
    const glm::vec3 offset = target.GetPosition() - GetPosition();
    return glm::length(glm::vec2(offset.x, offset.z));
}

// The body stops where it is and stops being touched (a boss falls instead), the unit leaves the
// registry, and the model drops as a ragdoll.
void Unit::Die(const DeathInfo& /*info*/) {
    auto* body = GetComponent<engine::Rigidbody>();
    if (body) {
        body->SetIsKinematic(true);
    }
    if (_collider) {
        _collider->SetEnabled(false);
    }
    // A boss has both steps above undone and gravity switched on, so physics moves its body and it
    // still collides.
    if (_isBoss) {
        if (body) {
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
        }
        if (_collider) {
            _collider->SetEnabled(true);
        }
    }
    // Done before _onDie is raised, so the registry's OnRemove listeners hear of the death first.
    LeaveRegistry();
    if (_modelController) {
        _modelController->SetRagdoll(true);
    }
    // Raised last: listeners find the unit out of the registry and its model, if it has one,
    // already switched to a ragdoll.
    _onDie.Invoke();
}

} // namespace game
