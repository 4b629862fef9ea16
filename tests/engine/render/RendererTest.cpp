/*
 * Checks that materials keep named properties apart from their copies, and that renderers report
 * bounds which follow transforms, bones and line points. The renderer tests each get a new World,
 * build a small object tree in it, pose it, and compare the result with figures worked out from
 * primitives that reach 0.5 from their centre. Order matters in places: material() turns shared
 * slots into private copies, and a component reads its designer fields at Awake, so those fields
 * have to be filled in before its object becomes active.
 */
#include "engine/assets/JsonFieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geometry/MeshSource.h"
#include "engine/geometry/Primitives.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBounds.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MaterialTest, NamedPropertiesWithDefaultsAndIndependentCopies) {
    Material m("Unlit/Color");
    EXPECT_EQ(m.color(), Color::White());
    EXPECT_FALSE(m.HasProperty("_TintColor"));
    m.SetColor("_TintColor", Color(1, 1, 1, 0));
    m.SetFloat("_Rotation", 90.0f);
    m.SetVector("_Wind", {1, 0, 0, 0});
    m.SetTexture("_MainTex", "Textures/Road");
    m.SetTextureOffset("_MainTex", {0.0f, -0.5f});
    EXPECT_TRUE(m.HasProperty("_TintColor"));
    EXPECT_EQ(m.GetColor("_TintColor").a, 0.0f);
    EXPECT_EQ(m.GetFloat("_Rotation"), 90.0f);
    EXPECT_EQ(m.GetTextureSlot("_MainTex").texture, "Textures/Road");
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.0f, -0.5f));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), glm::vec2(1.0f));
    // Reading a name that was never set gives zero instead of failing, so only HasProperty can
    // tell an unset property from one set to 0.
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);

    Material copy(m);
    copy.SetColor(Color::Red());
    EXPECT_EQ(m.color(), Color::White());
    EXPECT_EQ(copy.shader(), "Unlit/Color");
    EXPECT_EQ(copy.GetFloat("_Rotation"), 90.0f);
}

class RendererTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(RendererTest, OwnMaterialsAreCopiesThatLeaveTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Standard");
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    // One pointer fills both slots, so a single material() call has two entries to replace, while
    // rb keeps the shared pointer as the control.
    ra->SetSharedMaterials({shared, shared});
    rb->SetSharedMaterial(shared);
    // The call swaps in private copies before it returns, so the red lands on a copy and neither
    // the shared material nor rb sees it.
    ra->material()->SetColor(Color::Red());
    EXPECT_EQ(shared->color(), Color::White());
    EXPECT_EQ(rb->sharedMaterial(), shared);
    EXPECT_NE(ra->sharedMaterials()[0], shared);
    EXPECT_NE(ra->sharedMaterials()[1], shared); // every slot got its own copy
    EXPECT_EQ(ra->material(), ra->material());   // made once
    // A material assigned after instancing is copied too.
    ra->SetSharedMaterial(shared);
    // Having instanced once, the renderer stays private: sharedMaterial() now returns a copy of
    // what was assigned, not the pointer passed in.
    EXPECT_NE(ra->sharedMaterial(), shared);
}

TEST_F(RendererTest, MeshRendererBoundsFollowThePoseAndATemplateGetsAMaterial) {
    GameObject* o = world.CreateObject("Crate");
    auto* r = o->AddComponent<MeshRenderer>();
    EXPECT_NE(r->sharedMaterial(), nullptr); // made at Awake from the designer fields
    r->SetMesh(Primitives::Shared("Box"));
    o->transform().SetPosition({1, 2, 3});
    o->transform().SetLocalScale({2, 1, 1});
    o->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    const Bounds b = r->bounds();
    EXPECT_NEAR(glm::length(b.center - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    // The unit box is stretched to 2 along its own X, and the quarter turn about Y lays that side
    // along world Z. The world box is therefore 1 wide and 2 deep; ignoring the rotation would
    // swap the two.
    EXPECT_NEAR(b.size().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.size().z, 2.0f, 1e-5f);
    // The layers below rendering (a mesh collider) find the mesh through its MeshSource side.
    const MeshSource* source = o->GetComponent<MeshSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->mesh(), r->mesh());
}

TEST_F(RendererTest, SkinnedPartsFollowTheirBonesAndGoWithThem) {
    GameObject* model = world.CreateObject("Model");
    GameObject* hips = world.CreateObject("Hips", model);
    GameObject* hand = world.CreateObject("Hand", hips);
    hand->transform().SetLocalPosition({1, 0, 0});
    auto* skin = model->AddComponent<SkinnedMeshRenderer>();
    // Parts name their bone by its index in this list, so the order fixes that 0 is the hips and 1
    // the hand.
    skin->SetBones({&hips->transform(), &hand->transform()});
    skin->AddPart(Primitives::Shared("Box"), 0);
    skin->AddPart(Primitives::Shared("Sphere"), 1,
                  glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 0)));
    Bounds b = skin->bounds();
    // The hand sits at x = 1 and the sphere reaches 0.5 further, giving 1.5. In y the part's own
    // offset of 0.5 plus the radius 0.5 gives 1.0, above the box's 0.5.
    EXPECT_NEAR(b.max().x, 1.5f, 1e-4f);
    EXPECT_NEAR(b.max().y, 1.0f, 1e-4f);

    hips->transform().SetPosition({0, 10, 0});
    glm::mat4 world1;
    ASSERT_TRUE(skin->PartMatrix(1, world1));
    // Column 3 of the matrix holds the translation: the hips' 10 reaches the hand through the
    // hierarchy, and the part's offset adds 0.5.
    EXPECT_NEAR(world1[3].y, 10.5f, 1e-4f);

    DestroyImmediate(hand);
    // A part whose bone is destroyed reports false and drops out of the bounds, which leaves only
    // the box on the hips, reaching 0.5.
    EXPECT_FALSE(skin->PartMatrix(1, world1));
    b = skin->bounds();
    EXPECT_NEAR(b.max().x, 0.5f, 1e-4f);
}

TEST_F(RendererTest, LineWidthsColoursAndBoundsInEitherSpace) {
    GameObject* rope = world.CreateObject("Rope");
    rope->transform().SetPosition({0, 5, 0});
    auto* line = rope->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}});
    line->SetWidths(0.2f, 0.6f);
    line->SetColors(Color::Black(), Color::White());
    // Point 1 of three is halfway by index and also by length, so the width is (0.2 + 0.6) / 2 =
    // 0.4 and black to white gives 0.5.
    EXPECT_FLOAT_EQ(line->WidthAt(1), 0.4f);
    EXPECT_FLOAT_EQ(line->ColorAt(1).r, 0.5f);
    // The last point is at z = 4 and the bounds are padded by half the widest width, 0.6 / 2 =
    // 0.3.
    EXPECT_NEAR(line->bounds().max().z, 4.3f, 1e-5f);
    // Positions start out as world space, so the rope's own height of 5 does not count until world
    // space is switched off below.
    EXPECT_NEAR(line->bounds().center.y, 0.0f, 1e-5f);
    line->SetUseWorldSpace(false);
    EXPECT_NEAR(line->bounds().center.y, 5.0f, 1e-5f);
    line->SetPosition(7, {1, 1, 1}); // out of range: ignored
    EXPECT_EQ(line->positionCount(), 3u);
}

TEST_F(RendererTest, RenderBoundsOfATreeCountOnlyWhatDraws) {
    GameObject* root = world.CreateObject("Car");
    GameObject* body = world.CreateObject("Body", root);
    GameObject* flag = world.CreateObject("Flag", root);
    body->AddComponent<MeshRenderer>()->SetMesh(Primitives::Shared("Box"));
    flag->AddComponent<MeshRenderer>()->SetMesh(Primitives::Shared("Box"));
    flag->transform().SetPosition({0, 10, 0});
    EXPECT_NEAR(RenderBounds::Of(*root)->max().y, 10.5f, 1e-5f);
    flag->SetActive(false);
    EXPECT_NEAR(RenderBounds::Of(*root)->max().y, 0.5f, 1e-5f);
    // The second argument brings inactive objects back in, so the hidden flag at 10 plus its half
    // height 0.5 counts again.
    EXPECT_NEAR(RenderBounds::Of(*root, true)->max().y, 10.5f, 1e-5f);
    body->GetComponent<MeshRenderer>()->SetEnabled(false);
    // With the flag inactive and the body's renderer disabled nothing draws, and the result is an
    // empty optional, not a zero-sized box at the origin.
    EXPECT_FALSE(RenderBounds::Of(*root).has_value());
}

TEST_F(RendererTest, ATemplatesMaterialListGivesEachSlotItsOwnMaterial) {
    // Built under an inactive holder, as templates are, so that Awake sees the designer fields.
    GameObject* holder = world.CreateObject("Holder");
    holder->SetActive(false);
    GameObject* figure = world.CreateObject("Figure", holder);
    auto* skin = figure->AddComponent<SkinnedMeshRenderer>();
    // Colours may be a hex string or an array, and an array of three numbers leaves alpha at 1, as
    // the emission check below shows.
    const auto fields = nlohmann::json::parse(R"({"materials": [
        {"shader": "Standard", "color": "#2E6BD9"},
        {"shader": "Standard", "color": [1, 1, 1], "emission": [0.2, 0.8, 1]},
        {"shader": "Transparent/Standard", "color": [0.3, 0.9, 1, 0.35]}]})");
    JsonFieldReader(fields, {"Figure.json", "Figure", "SkinnedMeshRenderer"})
        .ReadRecord([skin](Reflector& r) { skin->Reflect(r); });
    // Activating the holder wakes the figure, and only then are the records read above turned into
    // one material per slot.
    holder->SetActive(true);

    const auto& slots = skin->sharedMaterials();
    ASSERT_EQ(slots.size(), 3u);
    // The last hex pair is the blue channel: 0xD9 is 217, and 217 / 255 is about 0.851.
    EXPECT_NEAR(slots[0]->color().b, 0xD9 / 255.0f, 1e-6f);
    EXPECT_FALSE(slots[0]->HasProperty("_EmissionColor")); // no glow unless one is given
    EXPECT_EQ(slots[1]->GetColor("_EmissionColor"), Color(0.2f, 0.8f, 1.0f, 1.0f));
    EXPECT_EQ(slots[2]->shader(), "Transparent/Standard");
    EXPECT_NEAR(slots[2]->color().a, 0.35f, 1e-6f);
}

} // namespace
} // namespace engine
