/*
 * Keeps one InputCreator in a function-local static and hands out its InputManager. Awake claims
 * the slot, OnDestroy frees it, and instance() checks the world before it gives the holder out.
 */
#include "game/ui/screens/InputCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ui/screens/InputManager.h"

namespace game {

namespace {

engine::Ref<InputCreator>& Instance() {
    static engine::Ref<InputCreator> instance;
    return instance;
}

} // namespace

InputCreator* InputCreator::instance() {
    InputCreator* current = Instance().get();
    // A holder from another world counts as none, so the first creator to wake in the current
    // world can take the slot over.
    if (current && &current->world() != engine::World::Current()) {
        return nullptr;
    }
    return current;
}

void InputCreator::Awake() {
    if (!instance()) {
        Instance() = engine::Ref<InputCreator>(this);
    }
}

void InputCreator::OnDestroy() {
    // Only the holder empties the slot; a creator that never claimed it leaves it alone.
    if (Instance().get() == this) {
        Instance().reset();
    }
}

InputManager* InputCreator::GetInputModule() {
    if (!_layerInput) {
        // A manager already on the object is reused, since a second one would report every hold
        // again.
        InputManager* found = GetComponent<InputManager>();
        _layerInput = found ? found : gameObject().AddComponent<InputManager>();
    }
    return _layerInput.get();
}

} // namespace game
