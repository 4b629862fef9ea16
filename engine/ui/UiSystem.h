#pragma once

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/UiDrawList.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Canvas;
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
    // every rectangle.
    void UpdateLayout();
    static void UpdateLayout(Canvas& canvas);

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
    std::vector<Ref<Canvas>> _canvases;
    std::unique_ptr<PointerSource> _source;
    PointerDispatch _dispatch;
    std::vector<PointerSample> _samples;
};

} // namespace engine
