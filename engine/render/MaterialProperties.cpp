/*
 * Copies listed colours, floats and textures onto a renderer's material once at Start, and turns
 * display objects frame by frame.
 */
#include "engine/render/MaterialProperties.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

void MaterialProperties::Start() {
    Renderer* renderer = GetComponent<Renderer>();
    if (!renderer) {
        return;
    }
    // Asking for material() instead of sharedMaterial() makes the renderer copy its materials
    // first, so others sharing them keep their look.
    const std::shared_ptr<Material> material = renderer->material();
    if (!material) {
        return;
    }
    for (const MaterialColorValue& c : _colors) {
        material->SetColor(c.property, c.value);
    }
    for (const MaterialFloatValue& f : _floats) {
        material->SetFloat(f.property, f.value);
    }
    for (const MaterialTextureValue& t : _textures) {
        material->SetTexture(t.property, t.texture);
        material->SetTextureOffset(t.property, t.offset);
        material->SetTextureScale(t.property, t.scale);
    }
}

void MaterialProperties::Reflect(Reflector& r) {
    r.Field("colors", _colors);
    r.Field("floats", _floats);
    r.Field("textures", _textures);
}

void Turntable::Update() {
    // Scaling by frame time keeps the speed independent of frame rate: at 45 degrees per second, a
    // 0.02 s frame turns 0.9 degrees.
    transform().Rotate(_degreesPerSecond * float(Time::deltaTime()));
}

} // namespace engine
