#include "engine/gl/GlRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gl/GlInterface.h"
#include "engine/gl/GlResources.h"
#include "engine/gl/Shader.h"
#include "engine/gl/Window.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/UiSystem.h"

#include <GL/glew.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

constexpr Color MISSING_SHADER_COLOR{1.0f, 0.0f, 1.0f, 1.0f};
constexpr float LIGHT_PLACEHOLDER = 0.0f;

// The six planes of a view-projection, pointing inwards (x, y, z normal; w distance).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Outside(const std::array<glm::vec4, 6>& planes, const Bounds& b) {
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        const float reach = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w < -reach) {
            return true;
        }
    }
    return false;
}

void PushVertex(std::vector<float>& v, const glm::vec3& p, const glm::vec3& n, const Color& c,
                glm::vec2 uv) {
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
}

void PushQuad(std::vector<float>& v, const std::array<glm::vec3, 4>& corners, const glm::vec3& n,
              const Color& c0, const Color& c1) {
    // corners: start left, start right, end right, end left
    PushVertex(v, corners[0], n, c0, {0, 0});
    PushVertex(v, corners[1], n, c0, {1, 0});
    PushVertex(v, corners[2], n, c1, {1, 1});
    PushVertex(v, corners[0], n, c0, {0, 0});
    PushVertex(v, corners[2], n, c1, {1, 1});
    PushVertex(v, corners[3], n, c1, {0, 1});
}

// The material of a slot: the last one for slots past the list, null when there are none.
const Material* MaterialFor(const Renderer& renderer, std::size_t slot) {
    const auto& materials = renderer.sharedMaterials();
    if (materials.empty()) {
        return nullptr;
    }
    return materials[std::min(slot, materials.size() - 1)].get();
}

} // namespace

// One thing to draw with one material: a sub-mesh at a pose, or a stream of triangles.
struct GlRenderer::DrawItem {
    const GlMesh* mesh = nullptr;
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
    int stream = -1; // index into Frame::streams
    glm::mat4 model{1.0f};
    const Material* material = nullptr; // null: the particle spot
    const ShaderInfo* shader = nullptr;
    bool missingShader = false;
    bool castShadows = false;
    bool receiveShadows = false;
    bool cull = true;
    Bounds bounds;
    float distance = 0.0f;
};

// What every camera of a frame shares.
struct GlRenderer::Frame {
    RenderSettings* settings = nullptr;
    Light* sun = nullptr;
    bool shadows = false;
    glm::mat4 lightViewProjection{1.0f};
    std::vector<std::vector<float>> streams;
    Material particleMaterial{"Particles/Additive"};
};

// What collecting one camera's items works with: the camera's eye and frustum, the frame (which
// holds the streamed vertices) and the list being filled.
struct GlRenderer::Collection {
    Camera& camera;
    Frame& frame;
    std::vector<DrawItem>& items;
    glm::vec3 eye;
    std::array<glm::vec4, 6> planes; // the camera's frustum, pointing inwards
};

// What every item of one pass of DrawItems shares: the camera, the sun, the fog and the ambient
// light, and whether shadows are looked up.
struct GlRenderer::Pass {
    glm::mat4 viewProjection{1.0f};
    glm::mat4 lightViewProjection{1.0f};
    glm::vec3 eye{0.0f};
    Color fogColor = Color::Gray();
    glm::vec3 fogRange{0.0f}; // start, end, and 1 when fog is on
    Color ambient = Color::Gray();
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{LIGHT_PLACEHOLDER}; // no sun: no sunlight
    float shadowStrength = 0.0f;
    bool shadows = false; // the shadow map was drawn and the items are not a canvas's models
};

// The values a material gives one item.
struct GlRenderer::Surface {
    Color color = Color::White();
    Color emission = Color::Black();
    glm::vec4 textureST{1.0f, 1.0f, 0.0f, 0.0f}; // scale x, y, offset x, y
    unsigned texture = 0;
};

GlRenderer::GlRenderer(Window& window)
    : _window(window), _shaders(std::make_unique<ShaderLibrary>()),
      _resources(std::make_unique<GlResources>()),
      _shadowMap(std::make_unique<GlShadowMap>(SHADOW_MAP_SIZE)),
      _stream(std::make_unique<GlStream>()), _interface(std::make_unique<GlInterface>()),
      _instances(std::make_unique<GlInstances>()) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::RequestScreenshot(std::filesystem::path path) {
    _screenshot = std::move(path);
    _screenshotError.clear();
}

void GlRenderer::RequestScreenshotAt(std::filesystem::path path, double seconds) {
    _screenshotAtPath = std::move(path);
    _screenshotAt = seconds;
}

const ShaderInfo& GlRenderer::ShaderOf(const Material& material) {
    if (const ShaderInfo* info = ShaderLibrary::Find(material.shader())) {
        return *info;
    }
    if (_unknownShaders.insert(material.shader()).second) {
        Log::Warning("Shader \"" + material.shader() + "\" of material \"" + material.name() +
                     "\" is not one of the game's shaders; drawing it in magenta");
    }
    return *ShaderLibrary::Find("Unlit/Color");
}

void GlRenderer::OnRender() {
    _stats = {};
    Frame frame;
    frame.settings = RenderSettings::Of(world());
    frame.sun = Light::Sun(world());
    frame.particleMaterial.SetColor("_TintColor", Color::White());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW); // the world is left-handed; the view flips it into GL's frame

    const std::vector<Camera*> cameras = Camera::AllCameras(world());
    std::vector<UiDrawList> interface;
    if (UiSystem* ui = UiSystem::Find(world())) {
        interface = ui->BuildDrawLists();
    }
    _canvasModels.clear();
    for (const UiDrawList& list : interface) {
        _canvasModels.insert(list.models.begin(), list.models.end());
    }
    if (_shadowsEnabled && frame.sun && frame.sun->shadows()) {
        ShadowPass(frame);
    }
    // Cameras that fill render textures go first, so that the screen shows this frame's images.
    std::vector<bool> drawn(interface.size(), false);
    for (bool toTexture : {true, false}) {
        for (Camera* camera : cameras) {
            if (bool(camera->targetTexture()) != toTexture) {
                continue;
            }
            DrawCamera(*camera, frame);
            for (std::size_t i = 0; i < interface.size(); ++i) {
                if (!drawn[i] && interface[i].renderMode == CanvasRenderMode::ScreenSpaceCamera &&
                    interface[i].camera == camera) {
                    DrawInterface(interface[i], camera, frame);
                    drawn[i] = true;
                }
            }
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (cameras.empty()) {
        glViewport(0, 0, Screen::width(), Screen::height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The overlays, and camera canvases whose camera drew nothing this frame, over everything.
    for (std::size_t i = 0; i < interface.size(); ++i) {
        if (!drawn[i]) {
            DrawInterface(interface[i], nullptr, frame);
        }
    }
    const TimeState& time = world().timeState();
    const bool timed = _screenshotAt >= 0.0 && time.time + 0.5 * time.deltaTime >= _screenshotAt;
    if (timed) {
        RequestScreenshot(_screenshotAtPath);
    }
    if (!_screenshot.empty()) {
        WriteScreenshot();
    }
    if (timed) {
        _screenshotAt = -1.0;
        Application::Quit();
    }
    if (_present) {
        _window.SwapBuffers();
    }
    if (world().timeState().frameCount % 120 == 0) {
        _resources->Collect();
        _interface->Collect();
    }
}

void GlRenderer::DrawInterface(const UiDrawList& list, const Camera* camera, Frame& frame) {
    int width = Screen::width(), height = Screen::height();
    const auto& target = camera ? camera->targetTexture() : nullptr;
    if (target) {
        GlRenderTarget& gl = _resources->TargetFor(target);
        glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer());
        width = gl.width();
        height = gl.height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Models are seen through the canvas's camera even when it drew nothing of the world.
    const auto drawModels = [&](const UiDrawItem& item) {
        return list.camera ? DrawCanvasModels(item, *list.camera, frame) : 0;
    };
    const int draws =
        _interface->Draw(list, _shaders->Program("ui"), *_resources, width, height, drawModels);
    _stats.drawCalls += draws - _canvasModelDraws;
    _stats.interfaceDrawCalls += draws;
    _canvasModelDraws = 0;
    if (target && target->readBackRequested()) {
        target->pixels().resize(std::size_t(target->width()) * std::size_t(target->height()) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, target->width(), target->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                     target->pixels().data());
    }
}

int GlRenderer::DrawCanvasModels(const UiDrawItem& item, Camera& camera, Frame& frame) {
    const glm::vec4 rect = camera.pixelRect();
    GLint x0 = GLint(std::lround(rect.x)), y0 = GLint(std::lround(rect.y));
    GLint x1 = x0 + GLint(std::lround(rect.z)), y1 = y0 + GLint(std::lround(rect.w));
    glViewport(x0, y0, x1 - x0, y1 - y0);
    if (item.clipped) {
        x0 = std::max(x0, GLint(std::floor(item.clipRect.x)));
        y0 = std::max(y0, GLint(std::floor(item.clipRect.y)));
        x1 = std::min(x1, GLint(std::ceil(item.clipRect.z)));
        y1 = std::min(y1, GLint(std::ceil(item.clipRect.w)));
    }
    if (x1 <= x0 || y1 <= y0) {
        return 0;
    }
    std::vector<DrawItem> items;
    CollectItems(camera, frame, items, &item.models);
    if (items.empty()) {
        return 0;
    }
    // A depth range of their own: the parts of the run hide each other, but nothing drawn before
    // them (the world, panels, earlier models) does.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    const int before = _stats.drawCalls;
    DrawItems(items, camera, frame, true);
    glDisable(GL_SCISSOR_TEST);
    const int draws = _stats.drawCalls - before;
    _canvasModelDraws += draws;
    return draws;
}

void GlRenderer::ShadowPass(Frame& frame) {
    Camera* focus = Camera::Main(world());
    if (!focus) {
        const auto cameras = Camera::AllCameras(world());
        if (cameras.empty()) {
            return;
        }
        focus = cameras.front();
    }
    const glm::vec3 direction = glm::normalize(frame.sun->direction());
    const float radius = SHADOW_DISTANCE * 0.5f;
    const glm::vec3 center =
        focus->transform().position() + focus->transform().forward() * (radius * 0.8f);
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(center - direction * radius * 2.0f, center, up);
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
    frame.lightViewProjection = projection * view;
    frame.shadows = true;

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowMap->framebuffer());
    glViewport(0, 0, _shadowMap->size(), _shadowMap->size());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    const ShaderProgram& program = _shaders->Program("depth");
    program.Use();
    program.Set("uViewProjection", frame.lightViewProjection);
    program.Set("uLightViewProjection", glm::mat4(1.0f));
    program.Set("uMainTexST", glm::vec4(1, 1, 0, 0));
    const auto planes = FrustumPlanes(frame.lightViewProjection);
    // Casters are gathered, then drawn mesh by mesh, each mesh's casters as one instanced draw:
    // the pass writes depth only, whose result does not depend on the order of the draws.
    struct Caster {
        const std::shared_ptr<const Mesh>* mesh;
        glm::mat4 model;
    };
    std::vector<Caster> casters;
    auto cast = [&](const std::shared_ptr<const Mesh>& mesh, const glm::mat4& model) {
        casters.push_back({&mesh, model});
    };
    const auto* registry = ComponentRegistry<Renderer>::Find(world());
    for (Renderer* renderer : registry ? registry->members() : std::vector<Renderer*>()) {
        // A canvas's model is part of the interface: it throws no shadow into the world.
        if (!renderer->isVisible() || !renderer->castShadows() ||
            _canvasModels.contains(renderer)) {
            continue;
        }
        const auto material = renderer->sharedMaterial();
        if (material && ShaderOf(*material).queue != RenderQueue::Opaque) {
            continue;
        }
        if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer)) {
            if (meshRenderer->mesh() && !Outside(planes, renderer->bounds())) {
                cast(meshRenderer->mesh(), renderer->transform().localToWorldMatrix());
            }
        } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
            for (std::size_t i = 0; i < skinned->parts().size(); ++i) {
                glm::mat4 pose;
                if (skinned->PartMatrix(i, pose) && skinned->parts()[i].resolved) {
                    cast(skinned->parts()[i].resolved, pose);
                }
            }
        }
    }
    std::stable_sort(casters.begin(), casters.end(), [](const Caster& a, const Caster& b) {
        return std::less<const Mesh*>()(a.mesh->get(), b.mesh->get());
    });
    for (std::size_t first = 0; first < casters.size();) {
        std::size_t last = first + 1;
        while (last < casters.size() && casters[last].mesh->get() == casters[first].mesh->get()) {
            ++last;
        }
        const std::shared_ptr<const Mesh>& mesh = *casters[first].mesh;
        const GlMesh& gl = _resources->MeshFor(mesh);
        const auto indices = std::uint32_t(mesh->indices.size());
        if (last - first == 1) {
            SetMeshPose(casters[first].model, glm::mat3(1.0f));
            gl.Draw(0, indices);
        } else {
            _instances->Clear();
            for (std::size_t i = first; i < last; ++i) {
                _instances->Add(casters[i].model, glm::mat3(1.0f));
            }
            _instances->Upload();
            gl.DrawInstanced(0, indices, *_instances);
        }
        ++_stats.drawCalls;
        _stats.shadowCasters += int(last - first);
        first = last;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::DrawCamera(Camera& camera, Frame& frame) {
    ++_stats.cameras;
    const auto& target = camera.targetTexture();
    glBindFramebuffer(GL_FRAMEBUFFER, target ? _resources->TargetFor(target).framebuffer() : 0);
    const glm::vec4 rect = camera.pixelRect();
    const GLint x = GLint(std::lround(rect.x)), y = GLint(std::lround(rect.y));
    const GLsizei w = GLsizei(std::lround(rect.z)), h = GLsizei(std::lround(rect.w));
    if (w <= 0 || h <= 0) {
        return;
    }
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color bg = camera.backgroundColor();
    const Material* sky =
        frame.settings && frame.settings->skybox() ? frame.settings->skybox().get() : nullptr;
    switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox:
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (sky) {
            DrawSky(camera, *sky);
        }
        break;
    case CameraClearFlags::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    std::vector<DrawItem> items;
    CollectItems(camera, frame, items);
    DrawItems(items, camera, frame);
    glDisable(GL_SCISSOR_TEST);

    if (target && target->readBackRequested()) {
        target->pixels().resize(std::size_t(target->width()) * std::size_t(target->height()) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, target->width(), target->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                     target->pixels().data());
    }
}

void GlRenderer::DrawSky(Camera& camera, const Material& sky) {
    const ShaderProgram& program = _shaders->Program("sky");
    program.Use();
    glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 viewProjection = camera.projectionMatrix() * view;
    program.Set("uInverseViewProjection", glm::inverse(viewProjection));
    program.Set("_TopColor", sky.GetColor(RenderSettings::SKY_TOP).ToVec4());
    program.Set("_HorizonColor", sky.GetColor(RenderSettings::SKY_HORIZON).ToVec4());
    program.Set("_BottomColor", sky.GetColor(RenderSettings::SKY_BOTTOM).ToVec4());
    program.Set("_Rotation", sky.GetFloat(RenderSettings::SKY_ROTATION));
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _stream->Bind(); // the sky makes its corners from gl_VertexID
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++_stats.drawCalls;
}

// Gathers what the camera sees, renderers first, then particle systems, each in the order its
// registry keeps (the order they were enabled), which is the drawing order of opaque items.
void GlRenderer::CollectItems(Camera& camera, Frame& frame, std::vector<DrawItem>& items,
                              const std::vector<Component*>* only) {
    Collection collection{camera, frame, items, camera.transform().position(),
                          FrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix())};
    for (Renderer* renderer : RenderersToCollect(only)) {
        if (!renderer->isVisible() || !camera.Draws(renderer->gameObject().layer())) {
            continue;
        }
        if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer)) {
            CollectMesh(*mesh, collection);
        } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
            CollectSkinned(*skinned, collection);
        } else if (auto* line = dynamic_cast<LineRenderer*>(renderer)) {
            CollectLine(*line, collection);
        }
    }
    for (ParticleSystem* system : ParticleSystemsToCollect(only)) {
        if (system->isActiveAndEnabled() && camera.Draws(system->gameObject().layer()) &&
            !system->particles().empty()) {
            CollectParticles(*system, collection);
        }
    }
}

// The renderers of a canvas's run of models, or every enabled one but the canvases' models.
std::vector<Renderer*> GlRenderer::RenderersToCollect(const std::vector<Component*>* only) const {
    std::vector<Renderer*> renderers;
    if (only) {
        for (Component* component : *only) {
            if (auto* renderer = dynamic_cast<Renderer*>(component)) {
                renderers.push_back(renderer);
            }
        }
        return renderers;
    }
    if (const auto* registry = ComponentRegistry<Renderer>::Find(world())) {
        renderers = registry->members();
    }
    std::erase_if(renderers, [this](const Renderer* r) { return _canvasModels.contains(r); });
    return renderers;
}

// The particle systems of a canvas's run of models, or every enabled one but the canvases'.
std::vector<ParticleSystem*>
GlRenderer::ParticleSystemsToCollect(const std::vector<Component*>* only) const {
    std::vector<ParticleSystem*> systems;
    if (only) {
        for (Component* component : *only) {
            if (auto* system = dynamic_cast<ParticleSystem*>(component)) {
                systems.push_back(system);
            }
        }
        return systems;
    }
    if (const auto* simulation = world().GetSystem<ParticleSimulation>()) {
        systems = simulation->systems();
    }
    std::erase_if(systems, [this](const ParticleSystem* p) { return _canvasModels.contains(p); });
    return systems;
}

// One item per sub-mesh, each with the material of its slot, unless the mesh is out of view.
void GlRenderer::CollectMesh(const MeshRenderer& renderer, Collection& collection) {
    const auto& mesh = renderer.mesh();
    if (!mesh || mesh->indices.empty()) {
        return;
    }
    const Bounds bounds = renderer.bounds();
    if (Outside(collection.planes, bounds)) {
        return;
    }
    const GlMesh& gl = _resources->MeshFor(mesh);
    for (std::size_t i = 0; i < mesh->subMeshCount(); ++i) {
        const SubMesh sub = mesh->GetSubMesh(i);
        DrawItem item;
        item.mesh = &gl;
        item.indexStart = sub.indexStart;
        item.indexCount = sub.indexCount;
        item.model = renderer.transform().localToWorldMatrix();
        item.bounds = bounds;
        AddRendererItem(item, MaterialFor(renderer, i), renderer, collection);
    }
}

// One item per resolved part that is in view, at the pose of its bone.
void GlRenderer::CollectSkinned(const SkinnedMeshRenderer& renderer, Collection& collection) {
    for (std::size_t i = 0; i < renderer.parts().size(); ++i) {
        const SkinnedPart& part = renderer.parts()[i];
        DrawItem item;
        if (!part.resolved || !renderer.PartMatrix(i, item.model)) {
            continue;
        }
        item.bounds = part.resolved->bounds().Transformed(item.model);
        if (Outside(collection.planes, item.bounds)) {
            continue;
        }
        item.mesh = &_resources->MeshFor(part.resolved);
        item.indexCount = std::uint32_t(part.resolved->indices.size());
        const auto slot = std::size_t(std::max(part.materialSlot, 0));
        AddRendererItem(item, MaterialFor(renderer, slot), renderer, collection);
    }
}

// A strip of quads turned towards the eye, one per segment, streamed this frame; it throws no
// shadow.
void GlRenderer::CollectLine(const LineRenderer& line, Collection& collection) {
    const std::vector<glm::vec3> points = line.WorldPositions();
    if (points.size() < 2) {
        return;
    }
    const glm::vec3 eye = collection.eye;
    std::vector<float> vertices;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 a = points[i], b = points[i + 1];
        glm::vec3 side = glm::cross(b - a, eye - a);
        if (glm::length(side) < 1e-6f) {
            continue;
        }
        side = glm::normalize(side);
        const glm::vec3 sa = side * (line.WidthAt(i) * 0.5f);
        const glm::vec3 sb = side * (line.WidthAt(i + 1) * 0.5f);
        PushQuad(vertices, {a - sa, a + sa, b + sb, b - sb}, glm::normalize(eye - a),
                 line.ColorAt(i), line.ColorAt(i + 1));
    }
    DrawItem item;
    item.stream = int(collection.frame.streams.size());
    collection.frame.streams.push_back(std::move(vertices));
    item.bounds = line.bounds();
    item.cull = false;
    AddRendererItem(item, MaterialFor(line, 0), line, collection);
    collection.items.back().castShadows = false;
}

// One camera-facing quad per particle, streamed this frame and drawn additively with the soft
// spot texture.
void GlRenderer::CollectParticles(const ParticleSystem& system, Collection& collection) {
    const Transform& view = collection.camera.transform();
    const glm::vec3 right = view.right();
    const glm::vec3 up = view.up();
    std::vector<float> vertices;
    for (const Particle& particle : system.particles()) {
        const glm::vec3 p = system.WorldPosition(particle);
        const float half = system.SizeOf(particle) * 0.5f;
        const Color c = system.ColorOf(particle);
        const glm::vec3 r = right * half, u = up * half;
        PushQuad(vertices, {p - r - u, p + r - u, p + r + u, p - r + u}, -view.forward(), c, c);
    }
    DrawItem item;
    item.stream = int(collection.frame.streams.size());
    collection.frame.streams.push_back(std::move(vertices));
    item.bounds = Bounds(system.transform().position(), glm::vec3(0.0f));
    item.cull = false;
    item.material = nullptr;
    item.shader = ShaderLibrary::Find("Particles/Additive");
    item.distance = glm::length(system.transform().position() - collection.eye);
    collection.items.push_back(item);
}

// Completes a renderer's item with its material's shader (magenta's for none or an unknown
// one), the renderer's shadow switches and the distance from the eye, and lists it.
void GlRenderer::AddRendererItem(DrawItem item, const Material* material, const Renderer& renderer,
                                 Collection& collection) {
    item.material = material;
    if (material) {
        item.shader = &ShaderOf(*material);
        item.missingShader = ShaderLibrary::Find(material->shader()) == nullptr;
    } else {
        item.shader = ShaderLibrary::Find("Unlit/Color");
        item.missingShader = true;
    }
    item.castShadows = renderer.castShadows();
    item.receiveShadows = renderer.receiveShadows();
    item.distance = glm::length(item.bounds.center - collection.eye);
    collection.items.push_back(std::move(item));
}

// Sorts the items, then draws each with its shader's program, blending and material, and leaves
// blending off and depth on for what comes next.
void GlRenderer::DrawItems(std::vector<DrawItem>& items, Camera& camera, Frame& frame,
                           bool inCanvas) {
    SortForDrawing(items);
    const Pass pass = PassOf(camera, frame, inCanvas);
    const ShaderProgram* current = nullptr;
    for (std::size_t index = 0; index < items.size();) {
        const DrawItem& item = items[index];
        // Neighbours in the drawing order that draw the same mesh run with the same material
        // become one instanced draw; the order of the draws is kept.
        std::size_t runEnd = index + 1;
        while (runEnd < items.size() && SameDraw(item, items[runEnd])) {
            ++runEnd;
        }
        const ShaderInfo& shader = *item.shader;
        const ShaderProgram& program = _shaders->Program(shader.program);
        if (&program != current) {
            StartProgram(program, shader, pass);
            current = &program;
        }
        // Unlit shaders with and without fog share a program, so its switch goes with each item.
        if (!shader.lit) {
            program.Set("uFog", shader.fog ? pass.fogRange : glm::vec3(0.0f));
        }
        ApplyBlendAndDepth(shader, item.cull);
        ApplyMaterial(program, shader, item, pass);
        if (runEnd - index > 1) {
            SubmitInstanced(&items[index], items.data() + runEnd);
        } else {
            Submit(item, frame);
        }
        index = runEnd;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Opaque first (in the order collected), then transparent from far to near, then overlays.
void GlRenderer::SortForDrawing(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.shader->queue != b.shader->queue) {
            return a.shader->queue < b.shader->queue;
        }
        if (a.shader->queue == RenderQueue::Transparent) {
            return a.distance > b.distance;
        }
        return false;
    });
}

// The camera's matrices, the scene's fog and ambient light and the sun, as this pass uses them:
// models in a canvas get no fog and no shadows.
GlRenderer::Pass GlRenderer::PassOf(const Camera& camera, const Frame& frame, bool inCanvas) {
    Pass pass;
    pass.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    pass.lightViewProjection = frame.lightViewProjection;
    pass.eye = camera.transform().position();
    const RenderSettings* settings = frame.settings;
    const bool fog = settings && !inCanvas ? settings->fog() : false;
    pass.fogColor = settings ? settings->fogColor() : Color::Gray();
    pass.fogRange = settings ? glm::vec3(settings->fogStartDistance(), settings->fogEndDistance(),
                                         fog ? 1.0f : 0.0f)
                             : glm::vec3(0.0f);
    pass.ambient = settings ? settings->ambientLight() : Color(0.4f, 0.4f, 0.45f, 1.0f);
    if (frame.sun) {
        pass.lightDirection = frame.sun->direction();
        const Color c = frame.sun->color();
        pass.lightColor = glm::vec3(c.r, c.g, c.b) * frame.sun->intensity();
        pass.shadowStrength = frame.sun->shadowStrength();
    }
    pass.shadows = frame.shadows && !inCanvas;
    return pass;
}

// Makes the program current with what all of the pass's items share.
void GlRenderer::StartProgram(const ShaderProgram& program, const ShaderInfo& shader,
                              const Pass& pass) {
    program.Use();
    program.Set("uViewProjection", pass.viewProjection);
    program.Set("uLightViewProjection", pass.lightViewProjection);
    program.Set("uCameraPosition", pass.eye);
    program.Set("uFogColor", pass.fogColor.ToVec4());
    program.Set("uFog", shader.fog ? pass.fogRange : glm::vec3(0.0f));
    program.Set("_MainTex", 0);
    if (shader.lit) {
        program.Set("uShadowMap", 1);
        program.Set("uLightDirection", pass.lightDirection);
        program.Set("uLightColor", pass.lightColor);
        program.Set("uAmbient", glm::vec3(pass.ambient.r, pass.ambient.g, pass.ambient.b));
    }
}

// Blending by the shader's mode; depth written by opaque items only and tested by all but
// overlays; back faces culled for opaque items that allow it.
void GlRenderer::ApplyBlendAndDepth(const ShaderInfo& shader, bool cull) {
    switch (shader.blend) {
    case BlendMode::None:
        glDisable(GL_BLEND);
        break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
    glDepthMask(shader.queue == RenderQueue::Opaque ? GL_TRUE : GL_FALSE);
    if (shader.queue == RenderQueue::Overlay) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
    }
    if (cull && shader.queue == RenderQueue::Opaque) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

// Sets the item's colour and texture and, for lit shaders, its emission and the shadow lookup.
void GlRenderer::ApplyMaterial(const ShaderProgram& program, const ShaderInfo& shader,
                               const DrawItem& item, const Pass& pass) {
    const Surface surface = SurfaceOf(item, shader);
    program.Set("_Color", surface.color.ToVec4());
    program.Set("uMainTexST", surface.textureST);
    program.Set("uFogToBlack", shader.blend == BlendMode::Additive ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, surface.texture);
    if (shader.lit) {
        program.Set("_EmissionColor", surface.emission.ToVec4());
        program.Set("uShadow", glm::vec2(pass.shadowStrength,
                                         pass.shadows && item.receiveShadows ? 1.0f : 0.0f));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _shadowMap->depthTexture());
        glActiveTexture(GL_TEXTURE0);
    }
}

// The item's material values: magenta for a missing shader, the soft spot for particles, else
// the material's colour (its tint colour for additive shaders), emission and main texture.
GlRenderer::Surface GlRenderer::SurfaceOf(const DrawItem& item, const ShaderInfo& shader) {
    Surface surface;
    surface.texture = _resources->white();
    if (item.missingShader) {
        surface.color = MISSING_SHADER_COLOR;
        return surface;
    }
    if (!item.material) {
        surface.texture = _resources->particle();
        return surface;
    }
    const Material& m = *item.material;
    surface.color = shader.blend == BlendMode::Additive ? m.GetColor("_TintColor") : m.color();
    if (m.HasProperty("_EmissionColor")) {
        surface.emission = m.GetColor("_EmissionColor");
    }
    const TextureSlot& slot = m.GetTextureSlot(Material::MAIN_TEXTURE);
    surface.textureST = glm::vec4(slot.scale, slot.offset);
    surface.texture = _resources->TextureFor(slot.texture);
    if (slot.texture.empty() && shader.blend == BlendMode::Additive) {
        surface.texture = _resources->particle();
    }
    return surface;
}

// Places the item and draws its stream or its run of the mesh.
void GlRenderer::Submit(const DrawItem& item, Frame& frame) {
    SetMeshPose(item.model, glm::inverseTranspose(glm::mat3(item.model)));
    if (item.stream >= 0) {
        _stream->Draw(frame.streams[std::size_t(item.stream)]);
    } else {
        item.mesh->Draw(item.indexStart, item.indexCount);
    }
    ++_stats.drawCalls;
}

// Opaque items only: a transparent run is sorted by distance, and its members blend in that
// order, which one instanced draw would not keep per pixel.
bool GlRenderer::SameDraw(const DrawItem& a, const DrawItem& b) {
    return a.stream < 0 && b.stream < 0 && a.mesh != nullptr && a.mesh == b.mesh &&
           a.indexStart == b.indexStart && a.indexCount == b.indexCount &&
           a.material == b.material && a.shader == b.shader && a.missingShader == b.missingShader &&
           a.receiveShadows == b.receiveShadows && a.cull == b.cull &&
           a.shader->queue == RenderQueue::Opaque;
}

void GlRenderer::SubmitInstanced(const DrawItem* first, const DrawItem* last) {
    _instances->Clear();
    for (const DrawItem* item = first; item != last; ++item) {
        _instances->Add(item->model, glm::inverseTranspose(glm::mat3(item->model)));
    }
    _instances->Upload();
    first->mesh->DrawInstanced(first->indexStart, first->indexCount, *_instances);
    ++_stats.drawCalls;
}

std::vector<std::uint8_t> GlRenderer::ReadScreen(int& width, int& height) const {
    width = Screen::width();
    height = Screen::height();
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255; // the screen is opaque whatever alpha the cameras left
    }
    return pixels;
}

void GlRenderer::WriteScreenshot() {
    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = ReadScreen(width, height);
    _screenshotTaken = true;
    stbi_flip_vertically_on_write(1);
    const std::string path = _screenshot.string();
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        _screenshotError = "cannot write the screenshot " + path;
    } else {
        Log::Info("screenshot " + path + " at " + std::to_string(world().timeState().time) + " s");
    }
    _screenshot.clear();
}

} // namespace engine
