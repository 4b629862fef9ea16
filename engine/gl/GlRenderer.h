#pragma once

#include "engine/core/WorldSystem.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>

namespace engine {

class Camera;
class Component;
class GlInterface;
class GlResources;
class GlShadowMap;
class GlStream;
class GlInstances;
class LineRenderer;
class Material;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class ShaderLibrary;
class ShaderProgram;
class SkinnedMeshRenderer;
class Window;
struct ShaderInfo;
struct UiDrawItem;
struct UiDrawList;

// What the last frame cost the GPU side.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0; // every draw, the shadow pass and the sky included
    int shadowCasters = 0;
    int interfaceDrawCalls = 0; // the interface's share of drawCalls
};

// Draws the world each frame into the window (OnRender): the cameras in depth order, each with
// its clear mode, into the screen or its render texture; the sun's shadow map first; then
// opaque models, transparent ones from far to near, and overlays. Meshes, skinned models (rigid
// parts following their bones), line renderers and particle systems (camera-facing quads) are
// drawn. A material whose shader is not in the set warns once and draws in magenta. The
// interface comes last: a camera canvas right after its camera, the overlays over everything.
// The 3D objects of a camera canvas are drawn by the canvas at their place in its order, with its
// camera, in a cleared depth range of their own (unfogged, unshadowed, casting no shadow), and
// by no camera on its own.
//
// A screenshot asked for is written as a PNG from the frame just drawn, before it is shown.
class GlRenderer : public WorldSystem {
public:
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;

    void OnRender() override;

    // The next drawn frame is written to path; the result is reported by screenshotError().
    void RequestScreenshot(std::filesystem::path path);
    bool screenshotPending() const { return !_screenshot.empty(); }
    const std::string& screenshotError() const { return _screenshotError; }
    bool screenshotTaken() const { return _screenshotTaken; }
    // The frame whose end is nearest the game time seconds (time + deltaTime / 2 reaches it) is
    // written to path, and then the game is asked to quit.
    void RequestScreenshotAt(std::filesystem::path path, double seconds);
    // Reads the frame just drawn (RGBA rows bottom to top) from the screen.
    std::vector<std::uint8_t> ReadScreen(int& width, int& height) const;

    void SetShadowsEnabled(bool enabled) { _shadowsEnabled = enabled; }
    bool shadowsEnabled() const { return _shadowsEnabled; }
    // Whether OnRender shows the frame; tests keep it on screen to read it.
    void SetPresent(bool present) { _present = present; }
    const RenderStats& stats() const { return _stats; }

    static constexpr int SHADOW_MAP_SIZE = 2048;
    static constexpr float SHADOW_DISTANCE = 60.0f;

private:
    struct DrawItem;
    struct Frame;
    struct Collection;
    struct Pass;
    struct Surface;
    void DrawCamera(Camera& camera, Frame& frame);
    // What camera sees: every renderer and particle system but the canvases' own, or only
    // those of `only` (a canvas's run of models).
    void CollectItems(Camera& camera, Frame& frame, std::vector<DrawItem>& items,
                      const std::vector<Component*>* only = nullptr);
    std::vector<Renderer*> RenderersToCollect(const std::vector<Component*>* only) const;
    std::vector<ParticleSystem*>
    ParticleSystemsToCollect(const std::vector<Component*>* only) const;
    void CollectMesh(const MeshRenderer& renderer, Collection& collection);
    void CollectSkinned(const SkinnedMeshRenderer& renderer, Collection& collection);
    void CollectLine(const LineRenderer& line, Collection& collection);
    void CollectParticles(const ParticleSystem& system, Collection& collection);
    void AddRendererItem(DrawItem item, const Material* material, const Renderer& renderer,
                         Collection& collection);
    void ShadowPass(Frame& frame);
    void DrawSky(Camera& camera, const Material& sky);
    // inCanvas: models of a canvas, drawn without fog and shadows.
    void DrawItems(std::vector<DrawItem>& items, Camera& camera, Frame& frame,
                   bool inCanvas = false);
    static void SortForDrawing(std::vector<DrawItem>& items);
    static Pass PassOf(const Camera& camera, const Frame& frame, bool inCanvas);
    static void StartProgram(const ShaderProgram& program, const ShaderInfo& shader,
                             const Pass& pass);
    static void ApplyBlendAndDepth(const ShaderInfo& shader, bool cull);
    void ApplyMaterial(const ShaderProgram& program, const ShaderInfo& shader, const DrawItem& item,
                       const Pass& pass);
    Surface SurfaceOf(const DrawItem& item, const ShaderInfo& shader);
    void Submit(const DrawItem& item, Frame& frame);
    // Draws items [first, last), runs of one mesh and material, as one instanced draw.
    void SubmitInstanced(const DrawItem* first, const DrawItem* last);
    // Whether two items draw the same run of the same mesh in the same way, so that one
    // instanced draw can make both.
    static bool SameDraw(const DrawItem& a, const DrawItem& b);
    const ShaderInfo& ShaderOf(const Material& material);
    void WriteScreenshot();
    void DrawInterface(const UiDrawList& list, const Camera* camera, Frame& frame);
    int DrawCanvasModels(const UiDrawItem& item, Camera& camera, Frame& frame);

    Window& _window;
    std::unique_ptr<ShaderLibrary> _shaders;
    std::unique_ptr<GlResources> _resources;
    std::unique_ptr<GlShadowMap> _shadowMap;
    std::unique_ptr<GlStream> _stream;
    std::unique_ptr<GlInterface> _interface;
    std::unique_ptr<GlInstances> _instances; // the poses of the instanced draw being made
    std::set<std::string, std::less<>> _unknownShaders; // already warned about
    std::filesystem::path _screenshot;
    std::string _screenshotError;
    std::filesystem::path _screenshotAtPath;
    double _screenshotAt = -1.0;
    bool _screenshotTaken = false;
    bool _shadowsEnabled = true;
    bool _present = true;
    RenderStats _stats;
    // This frame's renderers and particle systems that belong to camera canvases.
    std::unordered_set<const Component*> _canvasModels;
    int _canvasModelDraws = 0; // drawn by the list being drawn, already in drawCalls
};

} // namespace engine
