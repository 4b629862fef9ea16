#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

class World;

// The look of a scene around its models: the sky material (a procedural gradient,
// "Skybox/Gradient", whose "_Rotation" in degrees turns it about the vertical), linear distance
// fog from fogStart to fogEnd in the fog colour, and the ambient light that lifts the shadowed
// sides. One per scene; a scene without one gets the defaults below.
class RenderSettings : public Component {
public:
    static constexpr const char* SKY_SHADER = "Skybox/Gradient";
    static constexpr const char* SKY_TOP = "_TopColor";
    static constexpr const char* SKY_HORIZON = "_HorizonColor";
    static constexpr const char* SKY_BOTTOM = "_BottomColor";
    static constexpr const char* SKY_ROTATION = "_Rotation";

    // The sky material; the settings make one from their designer colours at Awake.
    const std::shared_ptr<Material>& skybox() const { return _skybox; }
    void SetSkybox(std::shared_ptr<Material> material) { _skybox = std::move(material); }

    bool fog() const { return _fog; }
    void SetFog(bool fog) { _fog = fog; }
    const Color& fogColor() const { return _fogColor; }
    void SetFogColor(const Color& color) { _fogColor = color; }
    float fogStartDistance() const { return _fogStart; }
    float fogEndDistance() const { return _fogEnd; }
    void SetFogDistances(float start, float end) {
        _fogStart = start;
        _fogEnd = end;
    }
    const Color& ambientLight() const { return _ambient; }
    void SetAmbientLight(const Color& color) { _ambient = color; }

    // A sky material with the given colours, turned by rotation degrees.
    static std::shared_ptr<Material> MakeSky(const Color& top, const Color& horizon,
                                             const Color& bottom, float rotation = 0.0f);
    // The world's first enabled settings, or null.
    static RenderSettings* Of(const World& world);

    void Awake() override;
    void OnEnable() override;  // joins the world's ComponentRegistry<RenderSettings>
    void OnDisable() override; // leaves it
    void Reflect(Reflector& reflector) override;

private:
    std::shared_ptr<Material> _skybox;
    Color _skyTop{0.25f, 0.45f, 0.85f, 1.0f};
    Color _skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
    Color _skyBottom{0.55f, 0.55f, 0.55f, 1.0f};
    float _skyRotation = 0.0f;
    bool _fog = true;
    Color _fogColor{0.7f, 0.8f, 0.9f, 1.0f};
    float _fogStart = 30.0f;
    float _fogEnd = 120.0f;
    Color _ambient{0.42f, 0.45f, 0.52f, 1.0f};
};

} // namespace engine
