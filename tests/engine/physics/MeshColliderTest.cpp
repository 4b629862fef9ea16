#include "PhysicsFixture.h"

#include "engine/geometry/Mesh.h"
#include "engine/geometry/MeshSource.h"
#include "engine/geometry/Primitives.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"

#include <memory>

namespace engine::testing {
namespace {

// Shows a mesh on its object, as a renderer would.
class ShownMesh : public Component, public MeshSource {
public:
    explicit ShownMesh(std::shared_ptr<const Mesh> mesh) : _mesh(std::move(mesh)) {}
    const std::shared_ptr<const Mesh>& mesh() const override { return _mesh; }

private:
    std::shared_ptr<const Mesh> _mesh;
};

using MeshColliderTest = PhysicsTest;

// A collider given no mesh takes the one its object shows when it is enabled, and collides with
// it; with nothing shown it stays empty and nothing hits it. A mesh set in code is kept.
TEST_F(MeshColliderTest, WithoutAMeshItTakesTheMeshItsObjectShows) {
    const auto floor = std::make_shared<const Mesh>(Primitives::Plane(10.0f, 10.0f));
    GameObject* shown = world.CreateObject("Shown");
    shown->AddComponent<ShownMesh>(floor);
    auto* taken = shown->AddComponent<MeshCollider>();
    EXPECT_EQ(taken->mesh(), floor);

    GameObject* bare = world.CreateObject("Bare");
    bare->transform().SetPosition({20.0f, 0.0f, 0.0f});
    bare->AddComponent<ShownMesh>(nullptr);
    EXPECT_EQ(bare->AddComponent<MeshCollider>()->mesh(), nullptr);

    const auto box = std::make_shared<const Mesh>(Primitives::Box());
    GameObject* own = world.CreateObject("Own");
    own->transform().SetPosition({-20.0f, 0.0f, 0.0f});
    own->SetActive(false);
    own->AddComponent<ShownMesh>(floor);
    own->AddComponent<MeshCollider>()->SetMesh(box);
    own->SetActive(true);
    EXPECT_EQ(own->GetComponent<MeshCollider>()->mesh(), box);

    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 10.0f));
    EXPECT_EQ(hit.collider, taken);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_FALSE(physics.Raycast({20.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 10.0f));
}

} // namespace
} // namespace engine::testing
