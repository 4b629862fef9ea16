#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPlatform.h"
#include "game/catalogue/LocationsSet.h"
#include "game/scenery/SceneryComponents.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

// Where the levels are: the track runs along +Z from 20 m behind the start to the end of the
// longest level (300 m) and its finish area; the road is 5 m wide with its top 0.5 m above the
// ground, and the agent, the enemies and the camera's view of them need the air above it clear.
constexpr float TRACK_FROM = -20.0f;
constexpr float TRACK_TO = 340.0f;
constexpr float ROAD_HALF_WIDTH = 2.5f;
constexpr float CLEAR_FROM_HEIGHT = 0.6f; // below: the road itself, marks and light on it
constexpr float CLEAR_TO_HEIGHT = 4.0f;   // above: lamp heads may reach over the road
constexpr int MAX_RENDERERS = 400;        // a few hundred primitives keep a phone's frame short
constexpr float STRETCH = 30.0f;          // no stretch of the track this long goes bare on a side

// Every location's scenery, woken as a level load builds it, on the game's content.
class EnvironmentContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            engine::RegisterRenderComponents();
            engine::RegisterRenderPlatformComponents();
            RegisterSceneryComponents();
            registered = true;
        }
        engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
        engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    void TearDown() override { engine::Log::SetListener({}); }

    static std::vector<std::string> Environments() {
        const auto set = engine::Assets::Load<LocationsSet>(LocationsSet::ASSET_PATH);
        std::vector<std::string> paths{set->tutorialLocation->Environment};
        for (const auto& location : set->locations) {
            paths.push_back(location->Environment);
        }
        return paths;
    }

    std::vector<std::string> errors;
};

// Each location's scenery runs the whole length of any level on both sides of the track, lies on
// the ground the level drops onto, leaves the track clear, and stays within the budget.
TEST_F(EnvironmentContentTest, EveryLocationLinesTheWholeTrackAndLeavesItClear) {
    const std::vector<std::string> paths = Environments();
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size())
        << "two locations share their scenery";
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::World world;
        errors.clear();
        engine::GameObject* environment = engine::Assets::Instantiate(path);
        ASSERT_NE(environment, nullptr);
        EXPECT_TRUE(errors.empty()) << errors.front();

        const auto renderers = environment->GetComponentsInChildren<engine::MeshRenderer>();
        EXPECT_LE(int(renderers.size()), MAX_RENDERERS);
        bool ground = false;
        std::vector<bool> left(std::size_t((TRACK_TO - TRACK_FROM) / STRETCH), false);
        std::vector<bool> right(left.size(), false);
        for (engine::MeshRenderer* renderer : renderers) {
            const engine::Bounds b = renderer->bounds();
            const glm::vec3 lo = b.min();
            const glm::vec3 hi = b.max();
            if (std::abs(lo.y) < 0.05f && std::abs(hi.y) < 0.05f && lo.x < -30.0f && hi.x > 30.0f &&
                lo.z < TRACK_FROM && hi.z > TRACK_TO + 60.0f) {
                ground = true;
                continue;
            }
            const bool overTheRoad = lo.x < ROAD_HALF_WIDTH && hi.x > -ROAD_HALF_WIDTH &&
                                     lo.y < CLEAR_TO_HEIGHT && hi.y > CLEAR_FROM_HEIGHT &&
                                     lo.z < TRACK_TO && hi.z > TRACK_FROM;
            EXPECT_FALSE(overTheRoad) << renderer->gameObject().path() << " stands on the track";
            // A prop within sight of the track counts for the stretch it stands in.
            const float x = b.center.x;
            const float z = b.center.z;
            if (std::abs(x) < 25.0f && z >= TRACK_FROM && z < TRACK_TO) {
                std::vector<bool>& side = x < 0.0f ? left : right;
                side[std::size_t((z - TRACK_FROM) / STRETCH)] = true;
            }
        }
        EXPECT_TRUE(ground) << "no ground at height 0 under the whole track and beyond the fog";
        for (std::size_t i = 0; i < left.size(); ++i) {
            const float from = TRACK_FROM + STRETCH * float(i);
            EXPECT_TRUE(left[i]) << "nothing left of the track from z " << from;
            EXPECT_TRUE(right[i]) << "nothing right of the track from z " << from;
        }
    }
}

} // namespace
} // namespace game
