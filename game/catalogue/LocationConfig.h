#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Color.h"
#include "engine/core/Reflect.h"

#include <string>

namespace game {

// The three colours of the procedural gradient sky of a location.
struct SkyColors {
    engine::Color top{0.25f, 0.45f, 0.85f, 1.0f};
    engine::Color horizon{0.75f, 0.85f, 0.95f, 1.0f};
    engine::Color bottom{0.55f, 0.55f, 0.55f, 1.0f};

    void Reflect(engine::Reflector& r) {
        r.Field("top", top);
        r.Field("horizon", horizon);
        r.Field("bottom", bottom);
    }
};

// One environment the game cycles through: its sky, fog, scenery and music.
class LocationConfig : public engine::DataAsset {
public:
    SkyColors skybox;                               // set as the scene's sky
    engine::Color fogColor{0.7f, 0.8f, 0.9f, 1.0f}; // set as the scene's fog colour
    // Asset paths of the scenery built under each level's holder, the map's picture and an
    // unused finish template. They are kept as paths until the renderer brings the templates and
    // pictures, so that a location names them before they exist.
    std::string Environment;
    std::string Preview;
    std::string Finish;
    std::string clipName; // music: "InGameBgr" + clipName in play, "MenuBgr" + clipName in menus

    void Reflect(engine::Reflector& r) override {
        r.Field("skybox", skybox);
        r.Field("fogColor", fogColor);
        r.Field("Environment", Environment);
        r.Field("Preview", Preview);
        r.Field("Finish", Finish);
        r.Field("clipName", clipName);
    }
};

} // namespace game
