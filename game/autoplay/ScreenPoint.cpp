/*
 * Finds the screen point where a touch would reach an interface object, or none if it would not.
 * The object must be active and have a rectangle, and its centre must lie on the screen; a raycast
 * at that point must then hit the taker or one of its descendants.
 */
#include "game/autoplay/ScreenPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {

// Whether `inner` is `outer` or lies below it.
bool Within(const engine::GameObject* inner, const engine::GameObject& outer) {
    // Climbs from `inner` through its parents. A null `inner` skips the loop, so a point where
    // nothing is hit gives false.
    for (const engine::GameObject* o = inner; o;) {
        if (o == &outer) {
            return true;
        }
        const engine::Transform* parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    return false;
}

} // namespace

std::optional<glm::vec2> PressPointOf(const engine::GameObject& object) {
    return PressPointOf(object, object);
}

std::optional<glm::vec2> PressPointOf(const engine::GameObject& object,
                                      const engine::GameObject& taker) {
    if (!object.activeInHierarchy()) {
        return std::nullopt;
    }
    const auto* rect = object.GetComponent<engine::RectTransform>();
    engine::UiSystem* ui = engine::UiSystem::Find(object.world());
    if (!rect || !ui) {
        return std::nullopt;
    }
    const auto corners = rect->GetWorldCorners();
    // The mean of two opposite corners is the centre: (100, 40) and (300, 100) give (200, 70).
    const glm::vec2 point = rect->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    // Points exactly on the screen's edge still count as on it.
    if (point.x < 0.0f || point.y < 0.0f || point.x > width || point.y > height) {
        return std::nullopt;
    }
    if (!Within(ui->RaycastTop(point), taker)) {
        return std::nullopt;
    }
    return point;
}

} // namespace game
