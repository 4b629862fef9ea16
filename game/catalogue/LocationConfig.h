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

// How a location is lit and how far one sees in it: the ambient light that lifts the shadowed
// sides, the sun's colour and strength, and the distances over which the fog closes in (from the
// camera; nothing is seen past fogEnd). The defaults are a clear day.
struct LocationLight {
    engine::Color ambient{0.4f, 0.43f, 0.5f, 1.0f};
    engine::Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 1.05f;
    float fogStart = 15.0f;
    float fogEnd = 90.0f;

    void Reflect(engine::Reflector& r) {
        r.Field("ambient", ambient);
        r.Field("sunColor", sunColor);
        r.Field("sunIntensity", sunIntensity);
        r.Field("fogStart", fogStart);
        r.Field("fogEnd", fogEnd);
    }
};

// One environment the game cycles through: its sky, fog, light, scenery and music.
class LocationConfig : public engine::DataAsset {
public:
    SkyColors skybox;                               // set as the scene's sky
    engine::Color fogColor{0.7f, 0.8f, 0.9f, 1.0f}; // set as the scene's fog colour
    LocationLight light;                            // the scene's ambient, sun and fog distances
    // Asset paths of the scenery built under each level's holder (a template), the map's picture
    // and an unused finish template. They stay paths so that reading the location set parses no
    // template; the catalogue check holds Environment to an existing template file.
    std::string Environment;
    std::string Preview;
    std::string Finish;
    std::string clipName; // music: "InGameBgr" + clipName in play, "MenuBgr" + clipName in menus

    void Reflect(engine::Reflector& r) override {
        r.Field("skybox", skybox);
        r.Field("fogColor", fogColor);
        r.Field("light", light);
        r.Field("Environment", Environment);
        r.Field("Preview", Preview);
        r.Field("Finish", Finish);
        r.Field("clipName", clipName);
    }
};

} // namespace game
