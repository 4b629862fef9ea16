#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

Component::Component(const Component& other)
    : Object(other), _enabled(other._enabled), _copier(other._copier) {}

const std::string& Component::name() const {
    static const std::string detached;
    return _gameObject != nullptr ? _gameObject->name() : detached;
}

void Component::SetName(std::string name) {
    if (_gameObject != nullptr) {
        _gameObject->SetName(std::move(name));
    }
}

// A component is normally taken out of its world by DestroyImmediate before it is freed; this
// covers one freed some other way (its world going down with objects made during teardown), so
// that neither the tick list nor the scheduler keeps a dangling pointer.
Component::~Component() {
    if (_gameObject == nullptr) {
        return;
    }
    World& world = *_gameObject->_world;
    if (_tickIndex != NO_INDEX && _tickIndex < world._ticking.size() &&
        world._ticking[_tickIndex] == this) {
        world._ticking[_tickIndex] = nullptr;
        ++world._tickHoles;
    }
    if (world._scheduler) {
        world._scheduler->StopOwner(this);
    }
}

Transform& Component::transform() const {
    return _gameObject->transform();
}

World& Component::world() const {
    return _gameObject->world();
}

void Component::SetEnabled(bool enabled) {
    if (_gameObject == nullptr) {
        _enabled = enabled;
        return;
    }
    _gameObject->world().SetComponentEnabled(*this, enabled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_gameObject == nullptr || !_gameObject->activeInHierarchy() || _tearingDown) {
        Log::Warning("A routine of " + TypeNameOf(*this) + " was not started: \"" +
                     (_gameObject != nullptr ? _gameObject->path() : std::string("?")) +
                     "\" is inactive");
        return {};
    }
    return world().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (_gameObject != nullptr) {
        world().scheduler().Stop(handle);
    }
}

void Component::StopAllRoutines() {
    if (_gameObject != nullptr) {
        world().scheduler().StopOwner(this);
    }
}

std::unique_ptr<Component> Component::Clone() const {
    return _copier != nullptr ? _copier(*this) : nullptr;
}

} // namespace engine
