/*
 * Builds a small world, dumps it to JSON and checks the objects' order, paths and fields. Crate
 * offers one field through Reflect and one only through a registered dumper, which shows that both
 * sources end up in the same entry.
 */
#include "apps/rushline/SceneDump.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

// A component with one designer field and one piece of live state.
class Crate : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override { r.Field("hits", _hits); }
    int _hits = 3;
    int hitsTaken = 0;
};

TEST(SceneDumpTest, ObjectsInOrderWithDesignerFieldsAndDumperExtras) {
    engine::World world;
    engine::GameObject* level = world.CreateObject("Level");
    engine::GameObject* crate = world.CreateObject("Crate", level);
    crate->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    crate->AddComponent<Crate>()->hitsTaken = 2;
    world.CreateObject("Agent")->SetActive(false);

    game::SceneDump::AddDumper<Crate>([](Crate& c) {
        return nlohmann::json{{"hitsTaken", c.hitsTaken}};
    });
    const nlohmann::json dump = game::SceneDump::Build(world);
    // Dumpers are registered outside the world, so they are removed here to keep this one from
    // reaching other tests.
    game::SceneDump::ClearDumpers();

    ASSERT_EQ(dump.size(), 3u);
    EXPECT_EQ(dump[0]["path"], "Level");
    EXPECT_EQ(dump[1]["path"], "Level/Crate");
    EXPECT_EQ(dump[2]["path"], "Agent");
    EXPECT_EQ(dump[2]["active"], false);
    EXPECT_EQ(dump[1]["position"], nlohmann::json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_EQ(dump[1]["components"], nlohmann::json::parse(R"(["Transform", "Crate"])"));
    // Entries of "fields" line up with "components": index 1 is Crate in both, with hits 3 from
    // its default and hitsTaken 2 from the dumper.
    EXPECT_EQ(dump[1]["fields"][1], nlohmann::json::parse(R"({"hits": 3, "hitsTaken": 2})"));
    world.Shutdown();
}

} // namespace
