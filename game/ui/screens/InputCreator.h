#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class InputManager;

// Where the scene's touch feedback gets its input from: the first InputCreator to wake is the
// instance, and it makes the InputManager (on its own object) the first time one is asked for.
class InputCreator : public engine::Component {
public:
    InputCreator() = default;
    InputCreator(const InputCreator& other) : engine::Component(other) {} // a manager of its own

    // The instance of the running world, or null (none woke, or it is gone).
    static InputCreator* instance();
    // The manager, added to this object on first use.
    InputManager* GetInputModule();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<InputManager> _layerInput;
};

} // namespace game
