#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

// A row of one roadside prop (a tree, a rock, a lamp) repeated along the track, so that an
// environment runs the whole length of any level without listing every prop. When it wakes it
// builds the prop every `step` metres from `from` to `to` along its object's +Z, on each line
// (an x offset) of `lines`, as children of its object; every prop is nudged, turned and scaled
// a little by a generator seeded with `seed`, so that a row looks grown rather than stamped and
// is the same on every run.
class SceneryRow : public engine::Component {
public:
    static constexpr int MAX_PROPS = 400; // per row: more is a designer's slip (a tiny step)

    int builtCount() const { return _built; } // props built when the row woke

    void Awake() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Build();

    engine::AssetRef<engine::Template> _prop;
    float _from = 0.0f;              // where the row starts, along +Z
    float _to = 100.0f;              // where it ends (a prop stands there when the steps fall so)
    float _step = 10.0f;             // metres between props of a line
    std::vector<float> _lines{0.0f}; // x of each line of props
    bool _stagger = false;           // every second line starts half a step further on
    bool _faceTrack = false;         // props turned so that their +Z points at the track (x = 0)
    glm::vec3 _jitter{0.0f};         // each prop moved by up to this much either way on each axis
    float _turn = 0.0f;              // and turned by up to this many degrees either way about Y
    glm::vec2 _scale{1.0f, 1.0f};    // and scaled by a factor between these two
    std::int64_t _seed = 1;

    int _built = 0;
};

} // namespace game
