#pragma once

#include <string>

namespace engine {
class Image;
}

namespace game {

// Draws a behaviour's icon (State::icon) on an image: a vector shape of the toolkit by its name
// ("Crosshair" shoot, "Shield" defence, "Sword" breaking, "Cross" for none), else the picture
// at that asset path. Every control scheme shows its behaviours so.
void ShowStateIcon(engine::Image& image, const std::string& icon);

} // namespace game
