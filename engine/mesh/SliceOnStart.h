#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine {

// Cuts its own object in two before its first frame, from designer data: breakables that start
// broken, and the check that a model slices cleanly. The plane passes through the object's
// point `planePoint` (in its own space) with the normal `planeNormal` (in its own space too);
// the cut face is drawn in `cutColor`. The halves get bodies when `addBodies`, and the object
// itself is hidden when `hideSource`.
class SliceOnStart : public Component {
public:
    void Start() override;
    void Reflect(Reflector& r) override;
    // Live state for the scene dump: the halves' names, volumes and whether each is closed.
    nlohmann::json DumpState() const;

    glm::vec3 planePoint{0.0f};
    glm::vec3 planeNormal{0.0f, 1.0f, 0.0f};
    Color cutColor{1.0f, 0.5f, 0.3f, 1.0f};
    bool addBodies = true;
    bool hideSource = true;

private:
    nlohmann::json _result = nlohmann::json::object();
};

// Makes the mesh components available to templates ("SliceOnStart").
void RegisterMeshComponents();

} // namespace engine
