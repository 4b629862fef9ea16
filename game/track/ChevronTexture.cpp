/*
 * Generates a square two-colour chevron texture and puts it on one material slot at start. Make
 * looks the name up before it paints, so surfaces with the same name share the first pattern made,
 * and the colours and count passed by later callers have no effect while it lives. Start keeps the
 * returned pointer in the component and gives the material only the name.
 */
#include "game/track/ChevronTexture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

// Clamping comes first so that a channel outside 0 to 1 cannot wrap in the cast; rounding turns
// 0.5 into 128.
std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

} // namespace

void ChevronTexture::Reflect(engine::Reflector& r) {
    r.Field("slot", _slot);
    r.Field("textureName", _textureName);
    r.Field("ground", _ground);
    r.Field("chevron", _chevron);
    r.Field("chevrons", _chevrons);
    r.Field("repeats", _repeats);
}

// A chevron is the band where the fraction of (v × chevrons − |u − ½|) lies in the lower half:
// a V whose point leads toward +v.
std::shared_ptr<engine::Texture2D> ChevronTexture::Make(const std::string& name,
                                                        const engine::Color& ground,
                                                        const engine::Color& chevron,
                                                        int chevrons) {
    if (auto made = engine::Texture2D::Find(name)) {
        return made;
    }
    auto texture = engine::Texture2D::Create(name, SIZE, SIZE);
    // A count of zero or less is painted as one chevron.
    const int count = std::max(1, chevrons);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // The half samples each pixel at its centre: x = 0 gives u = 0.5 / 64, about 0.008.
            const float u = (float(x) + 0.5f) / float(SIZE);
            const float v = (float(y) + 0.5f) / float(SIZE);
            const float band = v * float(count) - std::abs(u - 0.5f);
            // Subtracting the floor keeps the fraction in 0 to 1 for negative bands too. With 2
            // chevrons, pixel (0, 0) has band 0.016 - 0.492 = -0.477, fraction 0.523, so ground;
            // pixel (32, 0) has band 0.008, so chevron.
            const bool inChevron = band - std::floor(band) < 0.5f;
            const engine::Color& c = inChevron ? chevron : ground;
            texture->SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        }
    }
    texture->Apply();
    return texture;
}

// Before the first frame, when the renderer has made its materials.
void ChevronTexture::Start() {
    auto* renderer = GetComponent<engine::Renderer>();
    // Without a renderer, or with a slot it does not have, no pattern is made and the object keeps
    // its look.
    if (!renderer || _slot < 0 || std::size_t(_slot) >= renderer->materialCount()) {
        return;
    }
    _texture = Make(_textureName, _ground, _chevron, _chevrons);
    engine::Material& material = *renderer->materials()[std::size_t(_slot)];
    material.SetColor(engine::Color::White());
    material.SetTexture(engine::Material::MAIN_TEXTURE, _textureName);
    // Only v is repeated: with 2 chevrons and 3 repeats, a surface whose v runs from 0 to 1 shows
    // 6 along its length.
    material.SetTextureScale(engine::Material::MAIN_TEXTURE, glm::vec2(1.0f, _repeats));
}

} // namespace game
