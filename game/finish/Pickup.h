#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>

#include <glm/vec3.hpp>

namespace engine {
class Template;
}

namespace game {

// What the track's coins and keys share: they stand turning on the track, the first touch of a
// unit collects them once, and they can fly up into their counter on the heads-up display.
//
// The idle spin turns the pickup about its own forward axis after it was stood up by (90, 0, 0),
// so that a model drawn facing the track in the pickup's own x-y plane turns about the vertical.
// Turns are in degrees per frame of 60 frames a second (so that a faster screen does not spin
// them faster).
class Pickup : public engine::Component {
public:
    static constexpr float FLIGHT_TIME = 0.5f; // seconds of scaled time into the counter

    // Collected: touched once, or sent to its counter.
    bool isCollected() const { return _isCollected; }
    bool isFlying() const { return _isFlying; }
    bool isSpinning() const { return _spinning; }
    glm::vec3 startPos() const { return _startPos; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

protected:
    // Marks the pickup collected; false when it was collected already.
    bool TryCollect();
    void StopSpin() { _spinning = false; }
    // The depth of the flight: the distance along z from where the pickup was made to the camera.
    float DepthFromStart() const;
    // Stops the spin and flies to the counter window of that type, at `depth` before the main
    // camera, tumbling; then calls `arrive`. Without a main camera it arrives at once.
    void FlyToCounter(const std::string& windowType, float depth, std::function<void()> arrive);
    // Plays an effect where the pickup is, for two seconds, beside it in the level.
    void PlayEffectHere(const engine::Template* effect);

private:
    engine::Routine Flight(glm::vec3 target, float tumble, std::function<void()> arrive);

    float _minSpeed = 1.0f; // tumble during the flight, degrees per frame
    float _maxSpeed = 10.0f;
    float _rotateSpeed = 3.0f; // idle spin, degrees per frame
    glm::vec3 _startPos{0.0f};
    bool _spinning = false;
    bool _isCollected = false;
    bool _isFlying = false;
};

} // namespace game
