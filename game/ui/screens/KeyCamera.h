#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

// The stage of the key counter: a camera that draws a key into a render texture while the key
// turns slowly; RotateKey gives it a quick extra turn when a key is collected.
class KeyCamera : public engine::Component {
public:
    void RotateKey() { _boost = 360.0f; }

    void Update() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::ObjectRef<engine::Transform> _key;
    float _degreesPerSecond = 60.0f;
    float _boost = 0.0f; // degrees of the quick turn still to go
};

} // namespace game
