#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

#include <span>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class RectTransform;

// How a canvas reaches the screen: drawn over everything in screen pixels, or placed in front
// of a camera at the plane distance (drawn with that camera, so 3D objects on the interface
// layer can sit between its elements).
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
std::span<const EnumEntry> EnumNames(CanvasRenderMode);

// How a canvas's units relate to pixels.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
std::span<const EnumEntry> EnumNames(CanvasScaleMode);

// The root of a user-interface tree. With ScaleWithScreenSize its rectangle keeps the
// reference resolution's width, its height, or a blend of both (`matchWidthOrHeight`, 0 =
// width, 1 = height, blended on a logarithmic scale), so a 360 x 640 layout fills any portrait
// screen. The canvas places its own object every layout pass: in screen pixels for the
// overlay, or facing the camera at `planeDistance` so that it just fills its view.
class Canvas : public Component {
public:
    CanvasRenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    Camera* worldCamera() const { return _camera.get(); }
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    // A nested canvas with override sorting draws (and takes the pointer) at its own sorting
    // order among the root canvases; without it, it is part of its parent's drawing.
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on);
    CanvasScaleMode scaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    glm::vec2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 r) { _referenceResolution = r; }
    float matchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { _match = m; }
    void SetConstantScaleFactor(float f) { _constantScale = f; }

    // True when the canvas renders through a camera it has.
    bool usesCamera() const;
    // No canvas above it.
    bool isRootCanvas() const;
    // The topmost canvas of its tree (itself when root): it places the tree on the screen, and
    // its render mode, camera and scale hold for every canvas nested in it.
    Canvas* rootCanvas() const;
    // Whether it has a draw list of its own: a root canvas, or a nested one with override
    // sorting that is active.
    bool ownsDrawList() const;
    // Pixels per canvas unit.
    float scaleFactor() const { return _scaleFactor; }
    // The screen this canvas covers, in pixels.
    glm::vec2 screenSize() const;

    // Sizes and places the canvas for the current screen (run every frame; a change of its size
    // marks its layout out of date).
    void UpdateCanvas();
    // The same for a canvas known to be a root.
    void PlaceOnScreen();

    // Whether its tree is laid out again at the next pass: set by whatever changes a rectangle,
    // a size, a text, an active flag or a place in the tree below it, cleared by the pass.
    bool layoutDirty() const { return _layoutDirty; }
    void MarkLayoutDirty() { _layoutDirty = true; }
    void ClearLayoutDirty() { _layoutDirty = false; }

    // The ray through a screen point in world space (straight into the screen for the overlay,
    // whose world units are pixels).
    std::pair<glm::vec3, glm::vec3> ScreenPointToRay(glm::vec2 screen) const;
    glm::vec2 WorldToScreenPoint(const glm::vec3& world) const;
    // Screen pixels and canvas points (canvas units from its lower-left corner).
    glm::vec2 ScreenToCanvasPoint(glm::vec2 screen) const;
    glm::vec2 CanvasToScreenPoint(glm::vec2 canvasPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnHierarchyMoved() override;
    void Reflect(Reflector& r) override;
    void OnCloned(const CloneMap& map) override { _camera.Remap(map); }

    static constexpr float REFERENCE_WIDTH = 360.0f;
    static constexpr float REFERENCE_HEIGHT = 640.0f;

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    ObjectRef<Camera> _camera;
    float _planeDistance = 100.0f;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 _referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    float _match = 0.0f;
    float _constantScale = 1.0f;
    float _scaleFactor = 1.0f; // run time
    bool _layoutDirty = true;  // run time
    Ref<RectTransform> _rect;  // its own rectangle, from Awake
};

} // namespace engine
