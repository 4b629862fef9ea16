#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class GameObject;
class Material;
} // namespace engine

namespace game {

// Cuts one part of a broken thing (a brick of a wall) in two and throws the halves: the upper
// half up and spinning, the lower half down onto the road. Both fly as debris and are gone 2 s
// later. The cut runs across the part at half its height, leaning up to 25 degrees either way
// about the track's axis, and its faces are drawn with the part's own material.
//
// A part that cannot be cut (no mesh of its own, or a mesh the plane misses) is thrown whole
// instead of vanishing.
class MeshSlicer : public engine::Component {
public:
    static constexpr float UPPER_MASS = 4.0f;
    static constexpr float UPPER_IMPULSE = 20.0f; // times (up + a random vector in the ball)
    static constexpr int MIN_UPPER_TORQUE = 50;   // a push about the track's axis for one step
    static constexpr int MAX_UPPER_TORQUE = 249;
    static constexpr float LOWER_FORCE = 300.0f; // times (down + a random vector), for one step
    static constexpr int MAX_TILT = 25;          // degrees the cut leans, either way
    static constexpr float PIECE_LIFETIME = 2.0f;

    struct Pieces {
        engine::GameObject* upper = nullptr; // null when the part was thrown whole
        engine::GameObject* lower = nullptr;
    };

    // Deactivates the part and throws its two halves, or throws it whole when it cannot be cut.
    Pieces SliceMesh();

    int slices() const { return _slices; }

    void Awake() override;
    void Reflect(engine::Reflector& r) override;

private:
    void ThrowWhole();

    int _slices = 5; // designer setting; one cut is made whatever it says
    std::shared_ptr<engine::Material> _sliceCutMaterial; // the object's own renderer's
};

} // namespace game
