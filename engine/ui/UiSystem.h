#pragma once

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class RectTransform;
class World;

// A graphic under a screen point.
struct UiRaycastHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// The interface of a world: its canvases, their layout pass, hit testing, pointer events and
// the lists of draw items the renderer draws after the world. Add it after the input system,
// so that the pointer is read after the frame's input has arrived; UiSystem::Of adds it to a
// world that lacks it.
class UiSystem : public WorldSystem {
public:
    UiSystem();
    ~UiSystem() override;

    static UiSystem& Of(World& world);
    static UiSystem* Find(World& world);

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // The canvases with draw lists of their own (root canvases and nested ones with override
    // sorting), back to front: camera canvases, then overlays, each by sorting order (a nested
    // canvas after its parents when the orders are equal). Hit testing goes front to back.
    std::vector<Canvas*> canvases() const;
    // The root canvases, which lay out their whole trees.
    std::vector<Canvas*> rootCanvases() const;

    // Sizes every canvas for the screen, fits content and arranges layout groups, then places
    // every rectangle, whether or not anything changed.
    void UpdateLayout();
    static void UpdateLayout(Canvas& canvas);
    // The frame's layout pass: sizes every root canvas for the screen and lays out only the
    // canvases whose layout is out of date (Canvas::layoutDirty); a frame in which nothing
    // changed does no layout work. Returns how many canvases were laid out.
    int UpdateChangedLayout();

    // What the interface's components report, through the world of the component given: a
    // rectangle's shape changed (its canvas is laid out again, or, during a layout pass, the
    // pass goes once more), and the tree changed (an object or interface component became
    // active or inactive, moved in the tree, or a canvas's order changed), which makes the
    // canvas order and the hit-test order again; allLayouts lays out every canvas again too.
    static void LayoutChanged(RectTransform& rect);
    static void TreeChanged(const Component& component, bool allLayouts = false);
    // Moves on whenever any interface tree may have changed (of any world), so that a rectangle
    // or a text can keep what it found up the tree (its parent's rectangle, its canvas) until
    // then. Main thread only.
    static std::uint64_t treeEpoch() { return s_treeEpoch; }
    // How many times the hit-test order has been made since the system began (for tests).
    std::uint64_t orderBuilds() const { return _orderBuilds; }

    // Graphics under a screen point, front first, as the pointer sees them (raycast-target
    // switches, canvas groups, masks and raycasters applied).
    std::vector<UiRaycastHit> RaycastAll(glm::vec2 screen) const;
    GameObject* RaycastTop(glm::vec2 screen) const;
    // The graphics of a canvas's own list in drawing order (back to front), without those of
    // nested canvases that sort on their own.
    static std::vector<Graphic*> GraphicsInOrder(const Canvas& canvas);

    // One list per canvas of canvases(), in that order. In a camera canvas, 3D objects on a
    // layer its camera draws (models, particle systems) become Models items at their place in
    // the order, and no camera draws them on its own.
    std::vector<UiDrawList> BuildDrawLists() const;
    static UiDrawList BuildDrawList(const Canvas& canvas);

    // The alpha (0..1) of a picture at a texture coordinate (origin bottom left): a memory
    // texture as it is now, or a picture asset (Assets::LoadPicture). Nothing for a render
    // texture or a picture that cannot be read.
    static std::optional<float> SpriteAlpha(const std::string& name, glm::vec2 uv);

    // Null goes back to the game's input.
    void SetPointerSource(std::unique_ptr<PointerSource> source);
    // One frame of pointer input: enter and exit, down, up, click and dragging.
    void ProcessPointers(std::span<const PointerSample> samples);
    PointerDispatch& pointerDispatch() { return _dispatch; }

    void OnFrameBegin() override;
    void OnLateUpdate() override;

private:
    // A graphic in hit-test order with what decides whether the pointer reaches it: the nearest
    // raycaster above it, and the ranges of _masks and _groups above it (nearest first).
    struct OrderedGraphic {
        Graphic* graphic = nullptr;
        const Raycaster* raycaster = nullptr;
        std::uint32_t masksBegin = 0;
        std::uint32_t masksEnd = 0;
        std::uint32_t groupsBegin = 0;
        std::uint32_t groupsEnd = 0;
    };
    struct OrderedCanvas {
        Canvas* canvas = nullptr;
        const Canvas* root = nullptr; // its root canvas
        bool usesCamera = false;      // when it was ordered: its camera may go without telling
        std::size_t graphicsBegin = 0;
        std::size_t graphicsEnd = 0;
    };
    struct OrderedMask {
        const RectMask* mask = nullptr;
        const RectTransform* rect = nullptr;
    };

    // Makes the canvas order and the graphics' order again when the tree changed.
    void RefreshOrder() const;
    void BuildOrder() const;
    CanvasGroup::Effect EffectOf(const OrderedGraphic& entry) const;
    bool PointerReaches(const OrderedGraphic& entry, glm::vec2 screen) const;
    // Calls hit(graphic, canvas) for every graphic under the point, front first, until it
    // returns true.
    template <class F> void Raycast(glm::vec2 screen, F&& hit) const;
    UiDrawList BuildOrderedDrawList(const OrderedCanvas& ordered) const;
    static void LayOut(Canvas& canvas);

    static inline std::uint64_t s_treeEpoch = 1;

    std::vector<Ref<Canvas>> _canvases;
    mutable bool _orderDirty = true;
    mutable std::uint64_t _orderBuilds = 0;
    mutable std::vector<Canvas*> _roots;           // active root canvases
    mutable std::vector<OrderedCanvas> _order;     // canvases(), back to front
    mutable std::vector<OrderedGraphic> _graphics; // each canvas's graphics, back to front
    mutable std::vector<OrderedMask> _masks;
    mutable std::vector<const CanvasGroup*> _groups;
    std::unique_ptr<PointerSource> _source;
    PointerDispatch _dispatch;
    std::vector<PointerSample> _samples;
};

} // namespace engine
