/*
 * Sizes and places the root canvas of an interface tree, and converts points between screen
 * pixels, world space and canvas units. UpdateCanvas hands a root to PlaceOnScreen, which works in
 * a fixed order: screen size, then scale factor, then rectangle size, then pose. The conversions
 * read what that pass left behind, so they are only as fresh as the last one. Changes to the tree
 * or its sorting are reported to UiSystem.
 */
#include "engine/ui/Canvas.h"
#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr EnumEntry RENDER_MODE_NAMES[] = {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}};
constexpr EnumEntry SCALE_MODE_NAMES[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};

// Puts a root canvas's object where it belongs, leaving a pose that is already there alone so
// that the tree's world poses are not made again every frame.
void Place(Transform& t, const glm::vec3& position, const glm::quat& rotation, float scale) {
    if (t.position() != position || t.rotation() != rotation) {
        t.SetPositionAndRotation(position, rotation);
    }
    if (t.localScale() != glm::vec3(scale)) {
        t.SetLocalScale(glm::vec3(scale));
    }
}

} // namespace

std::span<const EnumEntry> EnumNames(CanvasRenderMode) {
    return RENDER_MODE_NAMES;
}
std::span<const EnumEntry> EnumNames(CanvasScaleMode) {
    return SCALE_MODE_NAMES;
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    if (_renderMode != mode) {
        _renderMode = mode;
        _layoutDirty = true;
        UiSystem::TreeChanged(*this);
    }
}

// Marks and reports on every call, even when the camera is the one already set.
void Canvas::SetWorldCamera(Camera* camera) {
    _camera.Set(camera);
    _layoutDirty = true;
    UiSystem::TreeChanged(*this);
}

void Canvas::SetSortingOrder(int order) {
    // Sorting changes no rectangle, so the layout is not marked dirty here.
    if (_sortingOrder != order) {
        _sortingOrder = order;
        UiSystem::TreeChanged(*this);
    }
}

void Canvas::SetOverrideSorting(bool on) {
    if (_overrideSorting != on) {
        _overrideSorting = on;
        UiSystem::TreeChanged(*this);
    }
}

bool Canvas::usesCamera() const {
    // Without a live camera the canvas falls back to overlay behaviour wherever this is asked.
    return _renderMode == CanvasRenderMode::ScreenSpaceCamera && _camera.get() != nullptr;
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // Starts from itself for the case with no canvas above; the walk goes on past each hit, so the
    // last one found is the topmost.
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (Canvas* c = t->GetComponent<Canvas>()) {
            root = c;
        }
    }
    return root;
}

bool Canvas::ownsDrawList() const {
    return isActiveAndEnabled() && (isRootCanvas() || _overrideSorting);
}

glm::vec2 Canvas::screenSize() const {
    if (usesCamera()) {
        const glm::vec4 r = _camera->pixelRect();
        // At least one pixel each way, because PlaceOnScreen takes logarithms of this size and
        // divides by the result.
        return {std::max(1.0f, r.z), std::max(1.0f, r.w)};
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::UpdateCanvas() {
    // A nested canvas is left alone here, so its own _scaleFactor is not refreshed; the root's
    // applies.
    if (isRootCanvas()) {
        PlaceOnScreen();
    }
}

void Canvas::PlaceOnScreen() {
    if (!_rect) {
        _rect = &RectOf(gameObject());
    }
    const glm::vec2 screen = screenSize();
    if (_scaleMode == CanvasScaleMode::ScaleWithScreenSize && _referenceResolution.x > 0.0f &&
        _referenceResolution.y > 0.0f) {
        // Blending logarithms gives a geometric mean. A 720 x 1600 screen with a 360 x 640
        // reference has ratios 2 and 2.5: match 0 gives scale 2 and a 360 x 800 canvas, match 0.5
        // gives about 2.236.
        const float match = std::clamp(_match, 0.0f, 1.0f);
        const float logWidth = std::log2(screen.x / _referenceResolution.x);
        const float logHeight = std::log2(screen.y / _referenceResolution.y);
        _scaleFactor = std::exp2(logWidth + (logHeight - logWidth) * match);
    } else {
        // Also taken when the reference resolution is not positive; the floor keeps the division
        // below from blowing up.
        _scaleFactor = std::max(1e-4f, _constantScale);
    }
    RectTransform& rt = *_rect;
    const glm::vec2 size = screen / _scaleFactor;
    // Written only on a difference, so a steady screen does not disturb the layout. The centred
    // pivot matters: the poses below put the object at the middle of the screen or view.
    if (rt.anchorMin() != glm::vec2(0.0f) || rt.anchorMax() != glm::vec2(0.0f) ||
        rt.sizeDelta() != size || rt.pivot() != glm::vec2(0.5f)) {
        rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt.SetPivot({0.5f, 0.5f});
        rt.SetSizeDelta(size);
    }
    Transform& t = transform();
    if (usesCamera()) {
        const Camera& camera = *_camera;
        const glm::vec3 centre = camera.ViewportToWorldPoint({0.5f, 0.5f, _planeDistance});
        const glm::vec3 top = camera.ViewportToWorldPoint({0.5f, 1.0f, _planeDistance});
        // Twice the centre-to-top distance is the view's height at the plane. If that distance is
        // 5 and size.y is 640, one canvas unit is 10 / 640 = 0.015625 world units.
        const float worldPerUnit = glm::length(top - centre) * 2.0f / size.y;
        Place(t, centre, camera.transform().rotation(), worldPerUnit);
    } else {
        // Overlay world units are pixels, so the scale factor serves directly as the object's
        // scale.
        Place(t, {screen.x * 0.5f, screen.y * 0.5f, 0.0f}, glm::quat(1, 0, 0, 0), _scaleFactor);
    }
}

std::pair<glm::vec3, glm::vec3> Canvas::ScreenPointToRay(glm::vec2 screen) const {
    if (usesCamera()) {
        const CameraRay ray = _camera->ScreenPointToRay({screen, 0.0f});
        return {ray.origin, ray.direction};
    }
    // Starts 1000 units in front of the z = 0 plane on which the overlay is placed.
    return {{screen, -1000.0f}, {0.0f, 0.0f, 1.0f}};
}

glm::vec2 Canvas::WorldToScreenPoint(const glm::vec3& world) const {
    if (usesCamera()) {
        return glm::vec2(_camera->WorldToScreenPoint(world));
    }
    return {world.x, world.y};
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 screen) const {
    glm::vec2 local;
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !rt->ScreenPointToLocalPoint(screen, local)) {
        // With no local point to be had, plain scaling stands in and the canvas's pose is ignored.
        return screen / _scaleFactor;
    }
    // Moves the origin from the pivot to the lower-left corner: on a 360 x 800 canvas the centre,
    // local (0, 0), becomes (180, 400).
    return local - rt->rect().min();
}

glm::vec2 Canvas::CanvasToScreenPoint(glm::vec2 canvasPoint) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) {
        return canvasPoint * _scaleFactor;
    }
    const glm::vec2 local = canvasPoint + rt->rect().min();
    return WorldToScreenPoint(transform().TransformPoint({local, 0.0f}));
}

void Canvas::Awake() {
    _rect = &RectOf(gameObject());
    _layoutDirty = true;
    UiSystem::TreeChanged(*this); // the rectangles below have a canvas of their own now
    // Placing a root at once gives it a usable size and scale before the first layout pass.
    UpdateCanvas();
}

void Canvas::OnEnable() {
    _layoutDirty = true;
    UiSystem::Of(gameObject().world()).AddCanvas(this);
}

void Canvas::OnDisable() {
    // Find may give null, and then there is no list to leave.
    if (UiSystem* system = UiSystem::Find(gameObject().world())) {
        system->RemoveCanvas(this);
    }
}

void Canvas::OnHierarchyMoved() {
    _layoutDirty = true;
    UiSystem::TreeChanged(*this);
}

void Canvas::Reflect(Reflector& r) {
    r.Field("renderMode", _renderMode);
    r.Field("camera", _camera);
    r.Field("planeDistance", _planeDistance);
    r.Field("sortingOrder", _sortingOrder);
    r.Field("overrideSorting", _overrideSorting);
    r.Field("scaleMode", _scaleMode);
    r.Field("referenceResolution", _referenceResolution);
    r.Field("matchWidthOrHeight", _match);
    // The saved "scaleFactor" is the constant setting; the computed _scaleFactor is left out, as
    // PlaceOnScreen makes it again.
    r.Field("scaleFactor", _constantScale);
}

} // namespace engine
