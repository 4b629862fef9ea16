#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
}

namespace game {

// Where a player would put a finger to press an interface object: the centre of its rectangle
// on the screen, when that point lies on the screen and the object (or something inside it) is
// the topmost thing there, so that nothing covers it. None otherwise.
std::optional<glm::vec2> PressPointOf(const engine::GameObject& object);

} // namespace game
