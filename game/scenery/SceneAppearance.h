#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"

#include <memory>

namespace engine {
class RenderSettings;
}

namespace game {

class LocationAppearance;

// The scene's side of a location's look. While enabled it is the game's LocationAppearance, so
// applying a location (at every level load) writes its sky, fog and light into the scene: the
// sky material and fog of the RenderSettings on its own object, and the sun. The main scene
// carries one on its root beside the RenderSettings.
class SceneAppearance : public engine::Component {
public:
    engine::RenderSettings* settings() const { return _settings.get(); }
    engine::Light* sun() const { return _sun.get(); }

    void Awake() override;
    void OnEnable() override;  // installs itself as the game's appearance
    void OnDisable() override; // removes itself, unless another has been installed since
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::ObjectRef<engine::Light> _sun; // the light the location's sun colour goes to
    engine::Ref<engine::RenderSettings> _settings;
    std::shared_ptr<LocationAppearance> _installed;
};

} // namespace game
