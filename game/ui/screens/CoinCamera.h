#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace game {

// The spinning coin of the coin counter: a gold coin model in front of a camera of its own, far
// from the track, whose picture the counter shows. Each payout turns it half over, or a key
// whole over, with a short swell; at most one turn and one swell run at a time, and a request
// that finds one running is dropped, so rapid payouts never stack turns.
class CoinCamera : public engine::Component {
public:
    static constexpr float COIN_TURN_DEGREES = 180.0f;
    static constexpr float COIN_TURN_TIME = 0.4f;
    static constexpr float KEY_TURN_DEGREES = 360.0f;
    static constexpr float KEY_TURN_TIME = 0.6f;
    static constexpr float PULSE_TIME = 0.4f;
    static constexpr float PULSE_SCALE = 1.2f;

    CoinCamera() = default;
    CoinCamera(const CoinCamera& other)
        : Component(other), _view(other._view), _camera(other._camera) {}

    void RotateCoin();
    void RotateKey();
    void ScaleCoin();

    bool isRotating() const { return _rotating; }
    bool isScaling() const { return _scaling; }
    engine::Transform* view() const { return _view.get(); }
    engine::Camera* camera() const { return _camera.get(); }

    void Awake() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void Turn(float degrees, float time);
    engine::Routine Rotate(float degrees, float time);
    engine::Routine Pulse(float time);

    engine::ObjectRef<engine::Transform> _view;
    engine::ObjectRef<engine::Camera> _camera;
    glm::vec3 _restScale{1.0f}; // the view's pose as it rests: turns and swells are about it
    glm::quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _rotating = false;
    bool _scaling = false;
};

} // namespace game
