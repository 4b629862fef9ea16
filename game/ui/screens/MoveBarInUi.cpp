/*
 * Places a health bar on the canvas by passing one world point through two conversions each frame.
 * AnchorPoint takes the owner's position and raises it by the configured height, then CanvasPoint
 * turns that into parent-rectangle coordinates. LateUpdate joins the two and keeps no state
 * between frames.
 */
#include "game/ui/screens/MoveBarInUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/HealthBar.h"
#include "game/units/Health.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

Health* MoveBarInUi::owner() const {
    const HealthBar* bar = GetComponent<HealthBar>();
    return bar ? bar->owner() : nullptr;
}

// For an owner at (2, 0, 5) with a configured height of 3, the result is (2, 3, 5).
std::optional<glm::vec3> MoveBarInUi::AnchorPoint() const {
    const Health* health = owner();
    if (!health) {
        return std::nullopt;
    }
    return health->transform().position() + glm::vec3(0.0f, health->conf().height, 0.0f);
}

std::optional<glm::vec2> MoveBarInUi::CanvasPoint(const engine::RectTransform& parent,
                                                  const engine::Camera& camera,
                                                  const glm::vec3& world) {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // The depth has to be tested before x and y are used, because a point behind the camera still
    // projects to plausible screen coordinates.
    if (screen.z <= 0.0f) {
        return std::nullopt;
    }
    glm::vec2 local(0.0f);
    if (!parent.ScreenPointToLocalPoint(glm::vec2(screen), local)) {
        return std::nullopt;
    }
    return local;
}

void MoveBarInUi::Start() {
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void MoveBarInUi::LateUpdate() {
    auto* rect = GetComponent<engine::RectTransform>();
    const engine::RectTransform* parent = rect ? rect->parentRectTransform() : nullptr;
    const engine::Camera* camera = engine::Camera::Main(world());
    const std::optional<glm::vec3> anchor = AnchorPoint();
    // With any of the four missing, the bar keeps its last position.
    if (!rect || !parent || !camera || !anchor) {
        return;
    }
    const std::optional<glm::vec2> point = CanvasPoint(*parent, *camera, *anchor);
    if (!point) {
        // Behind the camera: out of sight, well off the screen.
        rect->SetAnchoredPosition(glm::vec2(0.0f, -100000.0f));
        return;
    }
    rect->SetAnchoredPosition(*point);
}

} // namespace game
