#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Camera;
class Component;
class GlyphAtlas;

// A corner of an interface triangle, in screen pixels (origin bottom left).
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color;
};

// What an item samples: nothing (white), a picture asset by name, a texture or render
// texture by name, or a font atlas (coverage in one 8-bit channel, times the vertex colour).
enum class UiTextureKind { None, Sprite, Texture, FontAtlas };

// What an item is: triangles of a graphic, or 3D objects of a camera canvas (models, particle
// systems) drawn at their place in the canvas's order with the canvas's camera.
enum class UiItemKind { Triangles, Models };

// One batch of triangles of a graphic, or one run of 3D objects, drawn in list order.
struct UiDrawItem {
    UiItemKind kind = UiItemKind::Triangles;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices; // triangles, counter-clockwise on screen
    UiTextureKind textureKind = UiTextureKind::None;
    std::string texture;               // Sprite and Texture kinds
    const GlyphAtlas* atlas = nullptr; // FontAtlas kind
    bool clipped = false;
    glm::vec4 clipRect{0.0f};   // x min, y min, x max, y max in screen pixels, when clipped
    bool additive = false;      // light added over what is below (the shine band)
    bool textureIsMask = false; // the texture gives only the alpha (coverage for an atlas): a
                                // shine band cut to the picture or letters it sweeps
    const Component* source = nullptr;
    // Models: the renderers and particle systems of one run of 3D objects with no graphic
    // between them (the parts of one model), drawn in a depth range of their own.
    std::vector<Component*> models;
};

// The items of one canvas, in drawing order, and how the canvas reaches the screen.
struct UiDrawList {
    const Canvas* canvas = nullptr;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Camera* camera = nullptr; // the camera it is drawn with (ScreenSpaceCamera)
    float planeDistance = 0.0f;
    int sortingOrder = 0;
    std::vector<UiDrawItem> items;
    // Every 3D object of the canvas, drawn in an item or hidden this frame (a faded-out window):
    // no camera draws them on its own.
    std::vector<Component*> models;
};

} // namespace engine
