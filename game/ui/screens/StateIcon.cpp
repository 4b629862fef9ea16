#include "game/ui/screens/StateIcon.h"

#include "engine/ui/Image.h"

namespace game {

namespace {

// The toolkit's shape of that name, or None when the icon names a picture.
engine::ImageShape ShapeNamed(const std::string& icon) {
    for (const engine::EnumEntry& entry : EnumNames(engine::ImageShape{})) {
        if (entry.value != 0 && icon == entry.name) {
            return static_cast<engine::ImageShape>(entry.value);
        }
    }
    return engine::ImageShape::None;
}

} // namespace

void ShowStateIcon(engine::Image& image, const std::string& icon) {
    const engine::ImageShape shape = ShapeNamed(icon);
    image.SetShape(shape);
    image.SetSprite(shape == engine::ImageShape::None ? icon : std::string());
}

} // namespace game
