/*
 * Builds a row of copies of one prop when the component wakes. Build checks the fields, then goes
 * line by line and step by step, making each prop a child and adjusting its local transform. All
 * the lines draw from one seeded generator in turn, so a change in the number of props on one line
 * also changes the look of the lines after it.
 */
#include "game/scenery/SceneryRow.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "game/util/Log.h"

#include <cmath>
#include <string>

namespace game {

namespace {

// splitmix64: the same numbers on every platform and standard library, which the standard
// distributions do not promise.
class RowRandom {
public:
    explicit RowRandom(std::uint64_t seed) : _state(seed) {}

    // Keeps the top 24 bits of a draw, which a float holds exactly; divided by 2^24 they give a
    // fraction from 0 to just below 1. A draw of 2^23 is one half, so Between(1, 3) gives 2.
    float Between(float low, float high) {
        return low + (high - low) * float(Next() >> 40) / float(1 << 24);
    }
    float Spread(float amount) { return Between(-amount, amount); }

private:
    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t _state;
};

bool Finite(float value) {
    return std::isfinite(value);
}

} // namespace

void SceneryRow::Awake() {
    Build();
}

void SceneryRow::Build() {
    const std::string where = "SceneryRow on \"" + gameObject().path() + "\"";
    if (!_prop) {
        Log::Error(where + " has no prop: nothing is built");
        return;
    }
    // With a step of zero or less, or a _to that is NaN or infinite, z would not pass the end and
    // the row would fill up to the prop limit.
    if (!Finite(_step) || _step <= 0.0f || !Finite(_from) || !Finite(_to)) {
        Log::Error(where + ": step " + std::to_string(_step) + " from " + std::to_string(_from) +
                   " to " + std::to_string(_to) +
                   " make no row (the step must be a positive number): nothing is built");
        return;
    }
    RowRandom random{std::uint64_t(_seed)};
    for (std::size_t line = 0; line < _lines.size(); ++line) {
        const float x = _lines[line];
        const float start = _from + (_stagger && line % 2 == 1 ? _step * 0.5f : 0.0f);
        // Counted, not summed, so that a long row does not drift by rounding.
        for (int i = 0;; ++i) {
            const float z = start + _step * float(i);
            // The margin keeps the prop that belongs exactly at _to when rounding puts z a hair
            // above it. From 0 to 100 by 10 gives 11 props.
            if (z > _to + 1e-4f) {
                break;
            }
            // The limit covers all the lines together, and the props already built stay.
            if (_built == MAX_PROPS) {
                Log::Error(where + " stops at " + std::to_string(MAX_PROPS) +
                           " props: its step is too small for its length");
                return;
            }
            engine::GameObject* prop = engine::Assets::Instantiate(*_prop, &gameObject());
            if (!prop) {
                return; // a hook of the prop took it, or this row, away
            }
            engine::Transform& t = prop->transform();
            // Each prop takes five draws even where an amount is zero, so changing the jitter,
            // turn or scale does not shift the numbers the others get.
            const glm::vec3 offset(random.Spread(_jitter.x), random.Spread(_jitter.y),
                                   random.Spread(_jitter.z));
            float yaw = random.Spread(_turn);
            // A line at x = 4 gets -90 degrees, which turns +Z towards -X; a line at x = 0 has no
            // side to face and keeps only its random turn.
            if (_faceTrack && x != 0.0f) {
                yaw += x > 0.0f ? -90.0f : 90.0f;
            }
            const float scale = random.Between(_scale.x, _scale.y);
            // The prop's own transform stays the base. The yaw is multiplied on the left, so a
            // tilted prop turns about its parent's Y axis and not its own.
            t.SetLocalPositionAndRotation(t.localPosition() + glm::vec3(x, 0.0f, z) + offset,
                                          engine::Mathf::Euler(0.0f, yaw, 0.0f) *
                                              t.localRotation());
            t.SetLocalScale(t.localScale() * scale);
            ++_built;
        }
    }
}

void SceneryRow::Reflect(engine::Reflector& r) {
    r.Field("prop", _prop);
    r.Field("from", _from);
    r.Field("to", _to);
    r.Field("step", _step);
    r.Field("lines", _lines);
    r.Field("stagger", _stagger);
    r.Field("faceTrack", _faceTrack);
    r.Field("jitter", _jitter);
    r.Field("turn", _turn);
    r.Field("scale", _scale);
    r.Field("seed", _seed);
}

} // namespace game
