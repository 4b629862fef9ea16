/*
 * Passes a location's sky, fog and light on to the scene's render settings and sun. Enabling the
 * component installs a link object as the current LocationAppearance, and disabling takes it out
 * again. Each call on the link looks up the component, its settings and its sky material afresh
 * and skips whatever is absent. Awake finds the settings on the component's own object.
 */
#include "game/scenery/SceneAppearance.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "game/catalogue/LocationAppearance.h"
#include "game/util/Log.h"

namespace game {

namespace {

// The installed appearance holds the component weakly: a scene torn down without its disable
// hook (the world's teardown) leaves an appearance that does nothing rather than one that writes
// into freed objects.
class SceneAppearanceLink final : public LocationAppearance {
public:
    explicit SceneAppearanceLink(SceneAppearance& owner) : _owner(&owner) {}

    // Recolours the material in place, so a rotation set through SetSkyRotation is not touched.
    void SetSky(const SkyColors& sky) override {
        if (engine::Material* material = Sky()) {
            material->SetColor(engine::RenderSettings::SKY_TOP, sky.top);
            material->SetColor(engine::RenderSettings::SKY_HORIZON, sky.horizon);
            material->SetColor(engine::RenderSettings::SKY_BOTTOM, sky.bottom);
        }
    }
    void SetFogColor(const engine::Color& color) override {
        if (engine::RenderSettings* settings = Settings()) {
            settings->SetFogColor(color);
        }
    }
    void SetSkyRotation(float degrees) override {
        if (engine::Material* material = Sky()) {
            material->SetFloat(engine::RenderSettings::SKY_ROTATION, degrees);
        }
    }
    void SetLight(const LocationLight& light) override {
        if (engine::RenderSettings* settings = Settings()) {
            settings->SetAmbientLight(light.ambient);
            settings->SetFogDistances(light.fogStart, light.fogEnd);
        }
        // Tested apart from the settings: a scene without RenderSettings still gets its sun colour
        // and intensity, and one without a sun still gets ambient light and fog distances.
        if (_owner && _owner->sun()) {
            _owner->sun()->SetColor(light.sunColor);
            _owner->sun()->SetIntensity(light.sunIntensity);
        }
    }

private:
    engine::RenderSettings* Settings() const { return _owner ? _owner->settings() : nullptr; }
    engine::Material* Sky() const {
        engine::RenderSettings* settings = Settings();
        // Null when the owner, its settings or their skybox is absent, so callers need a single
        // test.
        return settings && settings->skybox() ? settings->skybox().get() : nullptr;
    }

    engine::Ref<SceneAppearance> _owner;
};

} // namespace

void SceneAppearance::Awake() {
    _settings = GetComponent<engine::RenderSettings>();
    if (!_settings) {
        Log::Error("SceneAppearance on \"" + gameObject().path() +
                   "\" has no RenderSettings beside it: locations will not change the sky or fog");
    }
}

void SceneAppearance::OnEnable() {
    // Each enabling makes a new link; the pointer is kept so that OnDisable can recognise its own.
    _installed = std::make_shared<SceneAppearanceLink>(*this);
    LocationAppearance::Install(_installed);
}

void SceneAppearance::OnDisable() {
    // When another appearance is enabled before this one is disabled, clearing without the
    // comparison would remove the newcomer.
    if (_installed && LocationAppearance::Current() == _installed.get()) {
        LocationAppearance::Install(nullptr);
    }
    _installed.reset();
}

void SceneAppearance::Reflect(engine::Reflector& r) {
    r.Field("sun", _sun);
}

void SceneAppearance::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

} // namespace game
