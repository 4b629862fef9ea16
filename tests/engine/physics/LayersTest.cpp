/*
 * Checks the layer names and the collision matrix: loaded from the game's content file, changed by
 * code, and left alone by input that fails to load. The tables are reached through static calls
 * and so are shared by the tests, which is why the fixture resets both afterwards. The malformed
 * cases run through one parameterised test that inspects the error text and then the state left
 * behind.
 */
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"

#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

class LayersTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so loaded names and ignored pairs don't reach
    // the next test.
    ~LayersTest() override {
        PhysicsLayers::Reset();
        Layers::ResetNames();
    }
};

TEST_F(LayersTest, TheGamesLayerNumbersAndNamesComeFromContent) {
    std::ifstream file(std::string(RUSHLINE_SOURCE_DIR) + "/content/Physics/Layers.json");
    ASSERT_TRUE(file.good());
    PhysicsLayers::Load(nlohmann::json::parse(file), "Physics/Layers.json");
    EXPECT_EQ(Physics::LayerToName(0), "Default");
    EXPECT_EQ(Physics::LayerToName(5), "UI");
    EXPECT_EQ(Physics::LayerToName(12), "Ragdoll");
    EXPECT_EQ(Physics::LayerToName(16), "Debris");
    EXPECT_NE(Physics::LayerToName(1), "");
    EXPECT_GE(Physics::NameToLayer("VehiclePreview"), 0);
    EXPECT_GE(Physics::NameToLayer("Road"), 0);
    EXPECT_EQ(Physics::NameToLayer("NoSuchLayer"), -1);
    // One bit per named layer: Debris is layer 16, so it adds 1 << 16.
    EXPECT_EQ(Physics::GetMask({"Road", "Debris"}),
              (1u << Physics::NameToLayer("Road")) | (1u << 16));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(16, Physics::NameToLayer("Agent")));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(16, Physics::NameToLayer("Road")));
}

TEST_F(LayersTest, MatrixIsSymmetricAndCodeCanChangeIt) {
    EXPECT_TRUE(PhysicsLayers::Meet(3, 4));
    Physics::IgnoreLayerCollision(3, 4);
    // The pair was set as (3, 4) and is read as (4, 3), so both halves of the matrix must change.
    EXPECT_FALSE(PhysicsLayers::Meet(4, 3));
    EXPECT_EQ(PhysicsLayers::CollisionMask(3) & (1u << 4), 0u);
    Physics::IgnoreLayerCollision(4, 3, false);
    EXPECT_TRUE(PhysicsLayers::Meet(3, 4));
    // Layers run from 0 to 31, so 32 is the first number out of range and meets nothing.
    EXPECT_FALSE(PhysicsLayers::Meet(3, 32));
}

struct BadCase {
    const char* name;
    const char* json;
    const char* message; // part of the error
};

class BadLayersTest : public LayersTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadLayersTest, NamesTheFileAndTheEntryAndChangesNothing) {
    // A mark set before the load: had the failed load cleared the matrix, layers 1 and 2 would
    // meet again below.
    Physics::IgnoreLayerCollision(1, 2);
    try {
        PhysicsLayers::Load(nlohmann::json::parse(GetParam().json), "Physics/Layers.json");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Physics/Layers.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
    EXPECT_FALSE(PhysicsLayers::Meet(1, 2));
    // Several cases name layer 3 validly before their bad entry, so a name here would mean a
    // half-applied load.
    EXPECT_EQ(Layers::LayerToName(3), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayersTest,
    ::testing::Values(BadCase{"LayerPast31", R"({"layers": {"32": "Far"}})", "layers.\"32\""},
                      BadCase{"LayerNotANumber", R"({"layers": {"x": "Far"}})", "layers.\"x\""},
                      BadCase{"NameNotAString", R"({"layers": {"3": 7}})", "layers.\"3\""},
                      BadCase{"NameOfTwoLayers", R"({"layers": {"3": "Road", "4": "Road"}})",
                              "\"Road\" names both"},
                      BadCase{"IgnoredPairWithAnUnknownLayer",
                              R"({"layers": {"3": "Road"}, "ignore": [["Road", "Sky"]]})",
                              "ignore[0]"},
                      BadCase{"IgnoredPairOfOne", R"({"ignore": [["Default"]]})", "ignore[0]"},
                      BadCase{"NotAnObject", R"([1, 2])", "expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
