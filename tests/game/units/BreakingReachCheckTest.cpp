#include "UnitWorld.h"

#include "engine/assets/ComponentTypes.h"
#include "game/units/BreakingReachCheck.h"
#include "game/units/IDestructible.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace game::testing {
namespace {

// Something a level places for the agent to break.
class Crate : public engine::Component, public IDestructible {
public:
    engine::Event<>& OnDie() override { return _onDie; }
    glm::vec3 GetPosition() const override { return transform().position(); }
    glm::vec3 GetForward() const override { return transform().forward(); }
    glm::vec3 GetCenter() const override { return transform().position(); }
    engine::Collider* GetCollider() const override { return nullptr; }
    float GetCurrentSpeed() const override { return 0.0f; }
    bool CanBeTarget() const override { return true; }
    void Destruct(const glm::vec3&) override {}

private:
    engine::Event<> _onDie;
};

// Content of its own under a scratch folder: the agent (stopping 2 m before obstacles), its
// breaking with the reach given, an enemy's swing of 3 m, and a level with a breakable wall 3 m
// thick and 3 m tall on the obstacle layer and a crate beside the track the agent never stops
// for.
class BreakingReachCheckTest : public UnitWorld {
protected:
    BreakingReachCheckTest() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::RegisterComponent<Crate>("TestCrate");
        }
    }
    ~BreakingReachCheckTest() override {
        engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const nlohmann::json& content) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / (path + ".json")) << content.dump(2);
    }
    std::vector<std::string> Check(float reach) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Physics");
        std::filesystem::copy_file(std::filesystem::path(RUSHLINE_ASSETS_DIR) /
                                       "Physics/Layers.json",
                                   root / "Physics/Layers.json");
        Write("Characters/Player", {{"name", "Player"},
                                    {"components",
                                     {{{"$type", "PlayerMovement"},
                                       {"stayDistance", 2},
                                       {"obstacleMask", {"Obstacle"}}}}}});
        Write("Data/States/Agent/Breaking",
              {{"$type", "BreakingState"}, {"type", "Breaking"}, {"distanceToBreak", reach}});
        Write("Data/States/Enemy/Swing",
              {{"$type", "BreakingIdleState"}, {"type", "Breaking"}, {"distanceToBreak", 3}});
        const nlohmann::json wall = {
            {"name", "Wall"},
            {"layer", "Obstacle"},
            {"position", {0, 1.5, 20}},
            {"components",
             {{{"$type", "BoxCollider"}, {"size", {3, 3, 3}}}, {{"$type", "TestCrate"}}}}};
        const nlohmann::json crate = {
            {"name", "Crate"},
            {"position", {4, 5, 30}},
            {"components",
             {{{"$type", "BoxCollider"}, {"size", {9, 9, 9}}}, {{"$type", "TestCrate"}}}}};
        Write("Levels/Level1", {{"name", "Level1"}, {"children", {wall, crate}}});
        engine::Assets::SetRoot(root);
        return BreakingReachCheck::Run();
    }

    // Tests run side by side in processes of their own: each has its own folder.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("rushline-breaking-reach-" + std::to_string(::getpid()));
};

// The game's own breaking states. Its levels need every component of the game to be built, which
// this test does not register: the executable's --check-content runs the check over them (the
// end-to-end test of the built assets).
TEST_F(BreakingReachCheckTest, TheGamesBreakingStatesReachPastTheAgentsStop) {
    for (const std::string& problem : BreakingReachCheck::Run()) {
        EXPECT_FALSE(problem.starts_with("Data/States")) << problem;
        EXPECT_FALSE(problem.starts_with("Characters")) << problem;
    }
}

// Stopped 2 m before the 3 m wall, the agent's feet are sqrt(3.5^2 + 1.5^2) = 3.81 m from its
// centre: a reach of 2 fails the state and the level, one of 3 the level only, 4 nothing.
TEST_F(BreakingReachCheckTest, AReachThatDoesNotGoPastTheStopIsReported) {
    EXPECT_NEAR(BreakingReachCheck::ReachNeeded(engine::Bounds({0, 1.5f, 20}, {3, 3, 3}), 2.0f),
                3.807886f, 1e-4f);
    struct Case {
        float reach;
        std::vector<std::string> problems; // the start of each
    } cases[] = {
        {2.0f,
         {"Data/States/Agent/Breaking.json: the breaking distance 2 m does not reach past the "
          "agent's stop distance 2 m (Characters/Player)",
          "Levels/Level1.json: \"Level1/Wall\": the agent stops 2 m before it and its centre is "
          "then 3.80789 m away, but the agent breaks within 2 m (Data/States/Agent/Breaking)"}},
        {3.0f, {"Levels/Level1.json: \"Level1/Wall\""}},
        {4.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reach);
        const std::vector<std::string> found = Check(c.reach);
        ASSERT_EQ(found.size(), c.problems.size()) << (found.empty() ? "" : found.front());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].rfind(c.problems[i], 0), 0u) << found[i];
        }
    }
}

} // namespace
} // namespace game::testing
