#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>

#include <glm/vec3.hpp>

namespace game {

// A smoothly moving look point that a figure's head follows: it glides toward its current target
// at a limited speed. By default it rests two units ahead of the figure (at its look height); the
// behaviours point it at a target's collider, the finish at a world position.
class LookAtObjectController : public engine::Component {
public:
    // Something the look point can follow.
    class ILookTarget {
    public:
        virtual ~ILookTarget() = default;
        virtual glm::vec3 Position() const = 0;
        virtual void Update(float deltaTime) = 0;
    };
    // A transform's position plus a fixed offset; it keeps its last position once the transform
    // is gone.
    class LookAtTransform : public ILookTarget {
    public:
        LookAtTransform(engine::Transform* target, const glm::vec3& offset);
        glm::vec3 Position() const override { return _position; }
        void Update(float deltaTime) override;
        bool HasLookTransform() const { return static_cast<bool>(_target); }
        engine::Transform* target() const { return _target.get(); }
        const glm::vec3& offset() const { return _offset; }

    private:
        engine::Ref<engine::Transform> _target;
        glm::vec3 _offset;
        glm::vec3 _position{0.0f};
    };

    static constexpr const char* LOOK_POINT_NAME = "LookIK";
    static constexpr float DEFAULT_DISTANCE = 2.0f; // how far ahead the point rests by default

    LookAtObjectController() = default;
    LookAtObjectController(const LookAtObjectController& other); // no look point yet

    glm::vec3 LookPosition() const; // where the look point is now
    void SetDefaultState();         // back to resting ahead of the figure
    void LootAtWorldPosition(const glm::vec3& position);
    void LootAtTransform(engine::Transform* target, const glm::vec3& offset);

    bool IsDefault() const { return _target == _defaultTarget; }
    const ILookTarget* currentTarget() const { return _target.get(); }
    engine::Transform* lookAtObject() const { return _lookAtObject.get(); }
    float moveSpeed() const { return _moveSpeed; }

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Transform> _lookAtObject; // the look point, made before the first frame
    float _moveSpeed = 10.0f;                     // metres a second
    // How far above the figure's origin (its feet) the point rests by default: at 0 the figure
    // looks at the road two units ahead, at eye height straight ahead.
    float _lookHeight = 0.0f;
    std::shared_ptr<ILookTarget> _defaultTarget;
    std::shared_ptr<ILookTarget> _target;
};

} // namespace game
