#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"
#include "engine/render/RenderTexture.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class GameObject;
class World;

// What a camera paints before drawing: the sky, a solid colour (alpha kept, for render
// textures shown over other things), only a cleared depth, or nothing at all.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
std::span<const EnumEntry>
    EnumNames(CameraClearFlags); // "Skybox", "SolidColor", "Depth", "Nothing"

// A ray from a point along a direction of length 1.
struct CameraRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A view of the world: looks along its object's +Z with +Y up, through a perspective (vertical
// field of view in degrees) or orthographic (half the visible height) projection, between the
// near and far planes, into a rectangle of the screen or of its target texture given in
// viewport units (0..1 from the bottom left). Cameras draw in depth order, lowest first; each
// draws the renderers on the layers of its culling mask. The main camera is the first enabled
// camera tagged "MainCamera".
//
// Screen points are pixels from the bottom left of the screen (or target texture) with z the
// distance in front of the camera in world units; viewport points are the same in 0..1 of the
// camera's rectangle.
class Camera : public Component {
public:
    static constexpr const char* MAIN_TAG = "MainCamera";

    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float nearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float farClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    // x, y, width, height in viewport units.
    const glm::vec4& rect() const { return _rect; }
    void SetRect(const glm::vec4& rect) { _rect = rect; }
    float depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    LayerMask cullingMask() const { return _cullingMask; }
    void SetCullingMask(LayerMask mask) { _cullingMask = mask; }
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    const Color& backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }

    // The texture drawn into instead of the screen; null draws on the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
        _targetTexture = std::move(texture);
    }

    // Size of what the camera draws into (screen or target), and its rectangle in pixels.
    glm::vec2 targetSize() const;
    glm::vec4 pixelRect() const; // x, y, width, height
    float aspect() const;        // width over height of pixelRect

    glm::mat4 worldToCameraMatrix() const; // view space looks down -Z, as GL expects
    glm::mat4 projectionMatrix() const;

    // Whether this camera draws an object on the given layer.
    bool Draws(int layer) const { return _cullingMask.Contains(layer); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point (x, y; z ignored).
    CameraRay ScreenPointToRay(const glm::vec3& screen) const;
    CameraRay ViewportPointToRay(const glm::vec3& viewport) const;

    // The enabled cameras of the world in drawing order (depth, then the order they were
    // enabled in), and the main one: the first enabled camera tagged MainCamera, or null.
    static std::vector<Camera*> AllCameras(const World& world);
    static Camera* Main(const World& world);
    static Camera* main(); // of the current world

    void Awake() override;
    void OnEnable() override;  // joins the world's ComponentRegistry<Camera>
    void OnDisable() override; // leaves it
    void Reflect(Reflector& reflector) override;

private:
    float _fieldOfView = 60.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    glm::vec4 _rect{0.0f, 0.0f, 1.0f, 1.0f};
    float _depth = 0.0f;
    LayerMask _cullingMask = LayerMask::Everything();
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> _targetTexture;
    // Designer description of the target: a render texture of this name and size, made at Awake.
    std::string _targetName;
    glm::vec2 _targetPixels{256.0f, 256.0f};
};

} // namespace engine
