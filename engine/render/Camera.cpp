/*
 * Turns a camera's settings and its object's transform into matrices, and converts points between
 * world, viewport and screen space. The rectangle is clipped against the target first; its aspect
 * then shapes the visible extent on which both projections and the viewport conversions rest.
 * Screen conversions go through viewport space, and rays are built from viewport points. Nothing
 * is cached, so a changed setting, transform or screen size counts from the next call. Enabling
 * and disabling keep the world's registry up to date, and the static lookups read from it.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {
// The numbers follow the order of the enumerators in CameraClearFlags, so a change there must be
// repeated here.
constexpr std::array<EnumEntry, 4> CLEAR_NAMES{
    {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}}};

// Half the visible extent at distance 1 (perspective) or in world units (orthographic).
glm::vec2 HalfExtent(const Camera& camera) {
    // With a 60 degree field of view, half the height at distance 1 is tan(30°), about 0.577; an
    // orthographic size of 5 shows 10 units from bottom to top.
    const float halfHeight = camera.orthographic()
                                 ? camera.orthographicSize()
                                 : std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    return {halfHeight * camera.aspect(), halfHeight};
}
} // namespace

// The unnamed argument only selects the overload; the span stays valid because the table has
// static storage.
std::span<const EnumEntry> EnumNames(CameraClearFlags) {
    return CLEAR_NAMES;
}

glm::vec2 Camera::targetSize() const {
    if (_targetTexture) {
        return {float(_targetTexture->width()), float(_targetTexture->height())};
    }
    return {float(Screen::width()), float(Screen::height())};
}

glm::vec4 Camera::pixelRect() const {
    const glm::vec2 size = targetSize();
    // The rectangle is clipped to the target, as the viewport can only cover it.
    const float x0 = std::clamp(_rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(_rect.y, 0.0f, 1.0f);
    // The far edges are clamped, not the width and height, so a part hanging over is cut off
    // instead of shifted. On an 800x600 target, the rect (0.5, 0, 1, 1) gives x from 0.5 to 1,
    // hence (400, 0, 400, 600).
    const float x1 = std::clamp(_rect.x + _rect.z, 0.0f, 1.0f);
    const float y1 = std::clamp(_rect.y + _rect.w, 0.0f, 1.0f);
    return {x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    // A rectangle with no height counts as square, which avoids a division by zero.
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The pose leaves out the object's scale, so scaling a camera does not change its view. The
    // flip of z comes after the inverse: a point 5 units ahead along +Z ends at view z -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    const glm::vec2 half = HalfExtent(*this);
    if (_orthographic) {
        return glm::ortho(-half.x, half.x, -half.y, half.y, _nearClipPlane, _farClipPlane);
    }
    return glm::perspective(glm::radians(_fieldOfView), aspect(), _nearClipPlane, _farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    // Ahead of the camera this is positive. Behind it, it is negative and the perspective divide
    // below mirrors x and y, so callers should check z before using the point.
    const float distance = -view.z;
    const glm::vec2 half = HalfExtent(*this);
    glm::vec2 ndc(view.x / half.x, view.y / half.y);
    if (!_orthographic) {
        ndc /= distance;
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 half = HalfExtent(*this);
    glm::vec2 xy((viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y);
    if (!_orthographic) {
        xy *= viewport.z;
    }
    // Undoes WorldToViewportPoint. With a 60 degree field of view and aspect 1, viewport (1, 0.5,
    // 10) lies about 5.77 units to the right and 10 ahead. In perspective, a z of 0 gives the
    // camera's own position for every x and y.
    const glm::vec4 view(xy, -viewport.z, 1.0f);
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * view);
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec4 r = pixelRect();
    // The small floor keeps an empty rectangle from dividing by zero; z passes through as a
    // distance.
    return {(screen.x - r.x) / std::max(r.z, 1e-6f), (screen.y - r.y) / std::max(r.w, 1e-6f),
            screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec4 r = pixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

CameraRay Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    // Two points one unit apart in depth give the direction for both projections: perspective rays
    // spread out from the camera, while orthographic ones all run straight ahead.
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, _nearClipPlane});
    const glm::vec3 farPoint =
        ViewportToWorldPoint({viewport.x, viewport.y, _nearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

CameraRay Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

std::vector<Camera*> Camera::AllCameras(const World& world) {
    const auto* registry = ComponentRegistry<Camera>::Find(world);
    if (registry == nullptr) {
        return {};
    }
    // Sorting works on a copy, so the registry keeps its enabling order, which the stable sort
    // preserves among equal depths.
    std::vector<Camera*> cameras = registry->members();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cameras;
}

Camera* Camera::Main(const World& world) {
    const auto* registry = ComponentRegistry<Camera>::Find(world);
    if (registry == nullptr) {
        return nullptr;
    }
    // Depth plays no part here: the first match in registry order wins.
    return registry->First([](const Camera& camera) { return camera.CompareTag(MAIN_TAG); });
}

Camera* Camera::main() {
    const World* world = World::Current();
    return world ? Main(*world) : nullptr;
}

void Camera::Awake() {
    // A texture set before Awake takes precedence over the name. Otherwise an existing texture of
    // that name is used whatever its size, and _targetPixels matters only when a new one is
    // created.
    if (!_targetTexture && !_targetName.empty()) {
        _targetTexture = RenderTexture::Find(_targetName);
        if (!_targetTexture) {
            _targetTexture =
                RenderTexture::Create(_targetName, int(_targetPixels.x), int(_targetPixels.y));
        }
    }
}

void Camera::OnEnable() {
    ComponentRegistry<Camera>::Of(world()).Add(*this);
}

void Camera::OnDisable() {
    // Find can return null, unlike the reference from Of, so leaving a world without a registry
    // does nothing.
    if (auto* registry = ComponentRegistry<Camera>::Find(world())) {
        registry->Remove(*this);
    }
}

void Camera::Reflect(Reflector& r) {
    r.Field("fieldOfView", _fieldOfView);
    r.Field("orthographic", _orthographic);
    r.Field("orthographicSize", _orthographicSize);
    r.Field("nearClipPlane", _nearClipPlane);
    r.Field("farClipPlane", _farClipPlane);
    r.Field("rect", _rect);
    r.Field("depth", _depth);
    r.Field("cullingMask", _cullingMask);
    r.Field("clearFlags", _clearFlags);
    r.Field("backgroundColor", _backgroundColor);
    // The name is reflected, not the texture pointer; Awake turns it into a texture.
    r.Field("targetTexture", _targetName);
    r.Field("targetSize", _targetPixels);
}

} // namespace engine
