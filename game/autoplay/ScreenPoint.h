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
// The same for a spot that shows where to press something larger that takes the press (the
// hold button's pad, drawn on the button that fills the screen): the spot's centre, when the
// topmost thing there is `taker` or inside it.
std::optional<glm::vec2> PressPointOf(const engine::GameObject& spot,
                                      const engine::GameObject& taker);

} // namespace game
