#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/movement/JumpTrajectory.h"

#include <memory>

#include <nlohmann/json.hpp>

namespace engine {
class Collider;
class Material;
} // namespace engine

namespace game {

// A trampoline on the track: while armed, its bed scrolls, and the first unit found standing in
// its trigger volume at a physics step is thrown along its trajectory, from the start marker to
// the finish marker; then it is spent until something arms it again (SetCanActivate, or the lever
// of a TrampolineWithLeverArm). Its animator shows it: the bool "IsActive" and the trigger
// "Push" at each launch.
//
// The bed is the second material slot (index 1) of the first renderer below it with two slots:
// its "_MainTex" offset runs backwards at offsetSpeed a second while armed.
class Trampoline : public engine::Component {
public:
    static constexpr const char* IS_ACTIVE = "IsActive"; // animator bool: armed
    static constexpr const char* PUSH_TRIGGER = "Push";  // animator trigger: a launch
    static constexpr int BED_SLOT = 1;

    Trampoline() = default;
    // A copy has the designer settings (armed as designed) and no bed found yet.
    Trampoline(const Trampoline& other);

    // Arms (true) or disarms the trampoline; the animator follows.
    void SetCanActivate(bool can);
    bool canActivate() const { return _canActivate; }
    const JumpTrajectory& jumpTrajectory() const { return _jumpTrajectory; }
    engine::Material* bed() const { return _material.get(); }
    int launches() const { return _launches; }
    nlohmann::json DumpState() const; // armed, launches

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void PushActive();

    // Designer settings.
    JumpTrajectory _jumpTrajectory; // its points are the markers', taken before the first frame
    float _offsetSpeed = 1.0f;      // texture repeats a second the bed scrolls by
    engine::ObjectRef<engine::Animator> _animator;
    bool _canActivate = true;
    engine::ObjectRef<engine::Transform> _startJumpTransform;
    engine::ObjectRef<engine::Transform> _finishJumpTransform;

    std::shared_ptr<engine::Material> _material; // the bed; none when no renderer has two slots
    int _launches = 0;
};

} // namespace game
