#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class RectTransform;
} // namespace engine

namespace game {

class Health;

// Keeps a health bar over its unit on the screen: every frame, after everything has moved, the
// bar goes to where the point above the unit's feet (its record's bar height) shows, and is kept
// out of sight while that point is behind the camera.
class MoveBarInUi : public engine::Component {
public:
    MoveBarInUi() = default;
    MoveBarInUi(const MoveBarInUi& other) : Component(other) {}

    // The point in world space the bar stands at; none without an owner.
    std::optional<glm::vec3> AnchorPoint() const;
    // Where a world point shows in the bar's parent rectangle, through the game's camera; none
    // behind the camera.
    static std::optional<glm::vec2> CanvasPoint(const engine::RectTransform& parent,
                                                const engine::Camera& camera,
                                                const glm::vec3& world);

    void Start() override;
    void LateUpdate() override;

private:
    Health* owner() const;
};

} // namespace game
