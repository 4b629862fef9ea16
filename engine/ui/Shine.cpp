#include "engine/ui/Shine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Shine::Shine() {
    SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    SetRaycastTarget(false);
}

void Shine::Play() {
    _playing = true;
    _progress = 0.0f;
    _pauseLeft = 0.0f;
}

void Shine::Stop() {
    _playing = false;
    _progress = 0.0f;
    _pauseLeft = 0.0f;
}

void Shine::Advance(float dt) {
    if (!_playing || dt <= 0.0f) {
        return;
    }
    if (_pauseLeft > 0.0f) {
        _pauseLeft -= dt;
        if (_pauseLeft > 0.0f) {
            return;
        }
        dt = -_pauseLeft; // the rest of the frame goes to the next sweep
        _pauseLeft = 0.0f;
    }
    if (speed <= 0.0f) {
        return;
    }
    _progress += dt * speed;
    if (_progress >= 1.0f) {
        _progress = 0.0f;
        if (!loop) {
            _playing = false;
            return;
        }
        _pauseLeft = pause;
    }
}

const Graphic* Shine::target() const {
    for (const auto& component : gameObject().components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic && graphic != this && !dynamic_cast<const Shine*>(graphic) &&
            graphic->enabled()) {
            return graphic;
        }
    }
    return nullptr;
}

UiTextureKind Shine::textureKind() const {
    const Graphic* shape = target();
    return shape ? shape->textureKind() : UiTextureKind::None;
}

std::string Shine::textureName() const {
    const Graphic* shape = target();
    return shape ? shape->textureName() : std::string();
}

const GlyphAtlas* Shine::atlas() const {
    const Graphic* shape = target();
    return shape ? shape->atlas() : nullptr;
}

void Shine::PopulateMesh(UiMesh& mesh) const {
    if (!_playing || _pauseLeft > 0.0f) {
        return;
    }
    const UiRect r = rectTransform().rect();
    const float band = std::max(0.0f, width) * r.width;
    const float slant = std::tan(angle * std::numbers::pi_v<float> / 180.0f) * r.height;
    // The band's middle runs from fully left of the rectangle to fully right of it.
    const float from = r.x - band * 0.5f - std::abs(slant) * 0.5f;
    const float to = r.x + r.width + band * 0.5f + std::abs(slant) * 0.5f;
    const float middle = from + (to - from) * _progress;
    const float bottom = r.y;
    const float top = r.y + r.height;
    // Counter-clockwise, as clipping wants its region.
    const glm::vec2 quad[4] = {{middle - band * 0.5f - slant * 0.5f, bottom},
                               {middle + band * 0.5f - slant * 0.5f, bottom},
                               {middle + band * 0.5f + slant * 0.5f, top},
                               {middle - band * 0.5f + slant * 0.5f, top}};
    UiMesh shape;
    if (const Graphic* graphic = target()) {
        graphic->PopulateMesh(shape);
    } else {
        shape.AddQuad(r.min(), r.max(), {0.0f, 0.0f}, {1.0f, 1.0f});
    }
    mesh = shape.ClippedTo(quad);
    // The band has its own colour: the shape lends its outline and texture coordinates only.
    for (UiMeshVertex& v : mesh.vertices) {
        v.color = Color::White();
        v.ownColor = false;
    }
}

void Shine::Awake() {
    Graphic::Awake();
    if (playOnAwake) {
        Play();
    }
}

void Shine::Update() {
    Advance(Time::unscaledDeltaTime());
}

void Shine::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("speed", speed);
    r.Field("width", width);
    r.Field("pause", pause);
    r.Field("angle", angle);
    r.Field("loop", loop);
    r.Field("playOnAwake", playOnAwake);
}

} // namespace engine
