/*
 * Checks how a scenery row turns its fields into child props: where they stand, how they vary and
 * what it does with fields that make no sense. Each test hands JSON fields to the fixture's Row
 * helper, which writes them to a scratch asset file and instantiates it, so the row is built
 * through the same asset loading as any other object. The props are then read back as the row's
 * children, in child order, and errors are read from the captured log.
 */
#include "game/scenery/SceneryRow.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "game/scenery/SceneryComponents.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A scratch asset root holding a one-box prop, and rows written case by case.
class SceneryRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            engine::RegisterRenderComponents();
            RegisterSceneryComponents();
            registered = true;
        }
        char pattern[] = "/tmp/rushline-scenery-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _root = pattern;
        // An output stream does not create folders, so this one has to exist before the prop is
        // written into it.
        fs::create_directories(_root / "Props");
        std::ofstream(_root / "Props/Marker.json")
            << json{{"name", "Marker"},
                    {"components", {{{"$type", "MeshRenderer"}, {"mesh", "Box"}}}}}
                   .dump();
        engine::Assets::SetRoot(_root);
        engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    void TearDown() override {
        // The listener writes into `errors`, so it goes before the fixture's members do.
        engine::Log::SetListener({});
        fs::remove_all(_root);
    }

    // A row object at `position` with these fields, built in `world`.
    engine::GameObject* Row(engine::World& world, const json& fields,
                            const glm::vec3& position = glm::vec3(0.0f)) {
        // `fields` must be a JSON object or null, since the component's type is added to a copy of
        // it by key.
        json component = fields;
        component["$type"] = "SceneryRow";
        // Each call gets a file of its own (Row1, Row2 and so on), while the object inside is
        // named "Trees" each time, the name the error messages are checked for.
        const std::string name = "Row" + std::to_string(++_rows);
        std::ofstream(_root / (name + ".json"))
            << json{{"name", "Trees"}, {"components", {component}}}.dump();
        // Instantiate takes no world, so the given one is made current for the call and the former
        // one, if there was one, is put back afterwards.
        engine::World* previous = engine::World::Current();
        world.MakeCurrent();
        engine::GameObject* row =
            engine::Assets::Instantiate(name, nullptr, position, glm::quat(1, 0, 0, 0));
        if (previous) {
            previous->MakeCurrent();
        }
        return row;
    }
    // Direct children only, in the order the row added them. The tests rely on that order to tell
    // which place a prop should have.
    static std::vector<engine::Transform*> Props(engine::GameObject& row) {
        std::vector<engine::Transform*> props;
        for (std::size_t i = 0; i < row.transform().childCount(); ++i) {
            props.push_back(row.transform().GetChild(i));
        }
        return props;
    }

    engine::World world;
    std::vector<std::string> errors;

private:
    fs::path _root;
    int _rows = 0;
};

TEST_F(SceneryRowTest, PropsStandEveryStepOnEachLineFromStartToEnd) {
    engine::GameObject* row = Row(world,
                                  {{"prop", "Props/Marker"},
                                   {"from", 0},
                                   {"to", 40},
                                   {"step", 10},
                                   {"lines", {-5, 5}},
                                   {"stagger", true},
                                   {"faceTrack", true}},
                                  {0.0f, 0.0f, 100.0f});
    ASSERT_NE(row, nullptr);
    const auto props = Props(*row);
    // The first line at 0, 10 .. 40; the second, staggered, at 5 .. 35 (45 is past the end).
    ASSERT_EQ(props.size(), 9u);
    EXPECT_EQ(row->GetComponent<SceneryRow>()->builtCount(), 9);
    for (std::size_t i = 0; i < props.size(); ++i) {
        // Children come line by line, so 0 to 4 are the left line and 5 to 8 the right one. Prop 6
        // is the right line's second: 5 + 10 * 1 = 15 along the row, 115 in the world.
        const bool left = i < 5;
        const float z = left ? 10.0f * float(i) : 5.0f + 10.0f * float(i - 5);
        const glm::vec3 at = props[i]->position();
        EXPECT_FLOAT_EQ(at.x, left ? -5.0f : 5.0f) << i;
        EXPECT_FLOAT_EQ(at.z, 100.0f + z) << i; // the row's own place along the track counts
        // Turned to the track: the left line looks along +X, the right one along -X.
        const glm::vec3 forward = props[i]->forward();
        EXPECT_NEAR(forward.x, left ? 1.0f : -1.0f, 1e-5f) << i;
        EXPECT_NEAR(forward.z, 0.0f, 1e-5f) << i;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Nudges, turns and sizes stay inside what the row allows, differ from prop to prop, and are the
// same for the same seed on every build of the row.
TEST_F(SceneryRowTest, VariationStaysWithinItsLimitsAndRepeatsForItsSeed) {
    // From 0 to 490 in steps of 10, both ends included, makes 50 props on the one line, enough for
    // the spread checks below to mean something.
    const json fields = {
        {"prop", "Props/Marker"}, {"from", 0},  {"to", 490},           {"step", 10}, {"lines", {8}},
        {"jitter", {1, 0.5, 2}},  {"turn", 30}, {"scale", {0.5, 1.5}}, {"seed", 7}};
    // Flattens a row into six numbers per prop (local position, heading, size), so two rows can be
    // compared whole and exactly.
    auto poses = [](engine::GameObject& row) {
        std::vector<float> values;
        for (engine::Transform* prop : Props(row)) {
            const glm::vec3 p = prop->localPosition();
            const glm::vec3 f = prop->forward();
            values.insert(values.end(), {p.x, p.y, p.z, f.x, f.z, prop->localScale().x});
        }
        return values;
    };
    engine::GameObject* row = Row(world, fields);
    const auto props = Props(*row);
    ASSERT_EQ(props.size(), 50u);
    // The starting values lie outside the allowed sizes of 0.5 to 1.5, so the first prop replaces
    // both.
    float smallest = 2.0f;
    float largest = 0.0f;
    float widestTurn = 0.0f;
    for (std::size_t i = 0; i < props.size(); ++i) {
        const glm::vec3 p = props[i]->localPosition();
        EXPECT_LE(std::abs(p.x - 8.0f), 1.0f) << i;
        EXPECT_LE(std::abs(p.y), 0.5f) << i;
        // The limit counts from the prop's own step: prop 3 belongs at 30 and may stand anywhere
        // from 28 to 32.
        EXPECT_LE(std::abs(p.z - 10.0f * float(i)), 2.0f) << i;
        // The angle away from +Z, which is 0 for an unturned prop. The small slack below allows
        // for rounding in the trigonometry.
        const float turn = std::abs(std::atan2(props[i]->forward().x, props[i]->forward().z));
        EXPECT_LE(turn, glm::radians(30.0f) + 1e-4f) << i;
        widestTurn = std::max(widestTurn, turn);
        const glm::vec3 s = props[i]->localScale();
        EXPECT_FLOAT_EQ(s.x, s.y); // sized evenly, never squashed
        EXPECT_GE(s.x, 0.5f);
        EXPECT_LE(s.x, 1.5f);
        smallest = std::min(smallest, s.x);
        largest = std::max(largest, s.x);
    }
    // Half of the allowed range of 1.0. The seed is fixed, so the result does not change from run
    // to run.
    EXPECT_GT(largest - smallest, 0.5f); // the sizes do vary
    EXPECT_GT(widestTurn, glm::radians(15.0f));

    // A second world and a new file name: neither may influence the poses, only the fields and
    // their seed.
    engine::World again;
    EXPECT_EQ(poses(*Row(again, fields)), poses(*row));
    json reseeded = fields;
    reseeded["seed"] = 8;
    EXPECT_NE(poses(*Row(again, reseeded)), poses(*row));
}

// A row that cannot be built says so, naming its object, and builds what it may: nothing for a
// missing prop or a step that is no step, at most MAX_PROPS for a step far too small.
TEST_F(SceneryRowTest, ARowThatMakesNoSenseSaysWhyInsteadOfHanging) {
    struct Case {
        const char* name;
        json fields;
        std::size_t built;
        std::string error; // "" for none
    };
    // Fields left out of a case take the component's defaults. An end before the start counts as
    // an empty row, not as an error. The tiny step has two lines and still ends at MAX_PROPS, so
    // the limit holds for the whole row and not for each line. Its message spells out 400, which
    // has to follow if MAX_PROPS changes.
    const std::vector<Case> cases = {
        {"no prop", {{"step", 5}}, 0, "SceneryRow on \"Trees\" has no prop"},
        {"step 0",
         {{"prop", "Props/Marker"}, {"step", 0}},
         0,
         "the step must be a positive number"},
        {"step below 0",
         {{"prop", "Props/Marker"}, {"step", -4}},
         0,
         "the step must be a positive"},
        {"end before start", {{"prop", "Props/Marker"}, {"from", 50}, {"to", 10}}, 0, ""},
        {"a tiny step",
         {{"prop", "Props/Marker"}, {"to", 1000}, {"step", 0.001}, {"lines", {-4, 4}}},
         std::size_t(SceneryRow::MAX_PROPS),
         "stops at 400 props"},
    };
    for (const Case& c : cases) {
        // The rows of earlier cases stay in `world`, but only this case's errors may count.
        errors.clear();
        engine::GameObject* row = Row(world, c.fields);
        // The row object itself is created even when it builds no props.
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(Props(*row).size(), c.built) << c.name;
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty()) << c.name << ": " << errors.front();
        } else {
            // Exactly one error, so a row reports its trouble once and not per prop or per line.
            // Stopping here on a mismatch also keeps front() off an empty list.
            ASSERT_EQ(errors.size(), 1u) << c.name;
            EXPECT_NE(errors.front().find(c.error), std::string::npos)
                << c.name << ": " << errors.front();
        }
    }
}

} // namespace
} // namespace game
