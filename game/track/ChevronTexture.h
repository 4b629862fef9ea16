#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace game {

// Paints one material slot of the renderer on its object with a generated pattern of chevrons
// pointing along the texture's v (a surface's forward), so that a surface whose texture scrolls
// (a trampoline's bed) shows which way it runs. The pattern is a memory texture made once per
// name and shared by every surface that names it; the slot's colour is set to white, so that
// the pattern's own colours, the designer's, are the ones seen.
class ChevronTexture : public engine::Component {
public:
    static constexpr int SIZE = 64; // pixels a side

    // The pattern of a name, made now if nobody has made it.
    static std::shared_ptr<engine::Texture2D> Make(const std::string& name,
                                                   const engine::Color& ground,
                                                   const engine::Color& chevron, int chevrons);

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    int _slot = 0;
    std::string _textureName = "Chevrons";
    engine::Color _ground = engine::Color::Black();
    engine::Color _chevron = engine::Color::White();
    int _chevrons = 2;     // one above the other in each repeat of the texture
    float _repeats = 1.0f; // texture repeats along the surface
    // Memory textures live while someone holds them: each surface holds its pattern.
    std::shared_ptr<engine::Texture2D> _texture;
};

} // namespace game
