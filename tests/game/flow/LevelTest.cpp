#include "game/flow/Level.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/Configs.h"
#include "game/finish/Coin.h"
#include "game/finish/Earnings.h"
#include "game/flow/G.h"
#include "game/flow/InfinityLevel.h"
#include "game/flow/Session.h"
#include "game/units/Health.h"
#include "game/units/State.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"
#include "tests/game/flow/FlowWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using nlohmann::json;

// Levels built on their own, without the root object: a world with physics on the game's
// content and bundle, levels made from templates written here, the game's agent and enemies.
class LevelTest : public ::testing::Test {
protected:
    LevelTest() {
        testing::RegisterFlowTestTypes();
        engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
        world.MakeCurrent();
        engine::InstallPhysics(world);
        auto configs = std::make_shared<Configs>();
        configs->Load(std::make_unique<BufferStream>(engine::Assets::ReadBytes(G::BUNDLE_PATH)));
        Configs::SetGame(configs);
        engine::Log::SetListener(
            [this](engine::LogLevel, const std::string& line) { lines += line; });
    }
    ~LevelTest() override {
        engine::Log::SetListener({});
        world.Shutdown();
        Configs::SetGame(nullptr);
    }

    engine::GameObject* Build(const json& source) {
        auto parsed = engine::Template::Parse(
            "Test/Level", source,
            [](const std::string& path, const std::string&, const std::string&) {
                return std::shared_ptr<const engine::Template>(engine::Assets::LoadTemplate(path));
            });
        return parsed->Instantiate(world, nullptr, nullptr, nullptr, true);
    }
    // A straight level: the spawn at z 0, the finish at z 100 (its action ends at once), a road.
    static json Straight() {
        return json::parse(R"({"name": "Level",
            "components": [{"$type": "Level", "spawn": "Spawn", "finish": "Finish"}],
            "children": [
              {"name": "Spawn"},
              {"name": "Road", "layer": "Road", "position": [0, -0.5, 50],
               "components": [{"$type": "BoxCollider", "size": [10, 1, 200]}]},
              {"name": "Finish", "position": [0, 0, 100],
               "components": [{"$type": "Finish", "jumpLength": 0}]}]})");
    }
    Unit* Spawn(const std::string& path, float z, float yaw) {
        return engine::Assets::Instantiate(path, nullptr, glm::vec3(0.0f, 0.0f, z),
                                           engine::Mathf::Euler(0.0f, yaw, 0.0f))
            ->GetComponent<Unit>();
    }
    // The level takes the agent and counts its outcomes.
    Unit* Begin(Level& level, float agentZ = 0.0f) {
        Unit* agent = Spawn("Characters/Player", agentZ, 0.0f);
        level.Init(
            *agent, [this] { ++victories; }, [this] { ++defeats; });
        level.Play();
        Steps(2);
        return agent;
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
    void RunFor(double seconds) { Steps(int(seconds * 60.0 + 0.5)); }
    int Count(const std::string& text) const {
        int count = 0;
        for (auto at = lines.find(text); at != std::string::npos; at = lines.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

    engine::World world;
    std::string lines;
    int victories = 0;
    int defeats = 0;
};

// A level lands with its lowest drawn point at height 0; the unit box at its position counts,
// so a level drawn wholly above its origin rises by half a unit.
TEST_F(LevelTest, ALevelIsDroppedOntoTheGroundByWhatItDraws) {
    struct Case {
        const char* name;
        float rendererY; // the centre of a 1 x 1 x 1 box
        float raised;
    } cases[] = {{"reaches down to -2.5", -2.0f, 2.5f}, {"above its origin", 3.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json source = json::parse(R"({"name": "Level", "components": [{"$type": "Level"}],
            "children": [{"name": "Box", "components": [{"$type": "MeshRenderer", "mesh": "Box"}]}]})");
        source["children"][0]["position"] = {0, c.rendererY, 0};
        engine::GameObject* level = Build(source);
        EXPECT_NEAR(level->transform().position().y, c.raised, 1e-4);
        engine::DestroyImmediate(level);
    }
}

// Progress runs along z from the spawn to the finish, unclamped; the first poll at or past 1
// starts the finish sequence, and no later poll starts it again.
TEST_F(LevelTest, ProgressIsMeasuredOnTheTrackAndTheFinishStartsOnce) {
    Level* level = Build(Straight())->GetComponent<Level>();
    EXPECT_EQ(level->CalculateCurrentProgress(), 0.0f) << "no agent yet";
    Unit* agent = Begin(*level);
    const std::pair<float, float> polls[] = {{-10.0f, -0.1f}, {0.0f, 0.0f},   {50.0f, 0.5f},
                                             {99.0f, 0.99f},  {100.0f, 1.0f}, {130.0f, 1.3f}};
    for (const auto& [z, progress] : polls) {
        SCOPED_TRACE(z);
        agent->transform().SetPosition({0.0f, 0.0f, z});
        EXPECT_NEAR(level->CalculateCurrentProgress(), progress, 1e-5);
        EXPECT_EQ(level->levelIsFinish(), z >= 100.0f);
        EXPECT_NEAR(level->finish()->lastRemainDistance(), 100.0f - z, 1e-4);
    }
    EXPECT_EQ(Count("the agent reached the finish"), 1);
    RunFor(3.2); // the finish ends, the win camera's 0.5 + 0.5 + 2 s, then the victory
    EXPECT_EQ(victories, 1);
    EXPECT_EQ(defeats, 0);
}

// The level lays the coins of its spawners once, under the holder's "Coins", and each coin the
// agent rides through reports its amount; a level without spawners lays none.
TEST_F(LevelTest, TheLevelsSpawnersLayItsCoinsOnceAndEachReportsItsAmount) {
    json source = Straight();
    source["children"].push_back(json::parse(R"({"name": "CoinLine", "position": [0, 1, 20],
        "components": [
          {"$type": "BezierPath", "points": [{"position": [0, 0, 0], "handleOut": [0, 0, 3]},
                                             {"position": [0, 0, 10], "handleIn": [0, 0, -3]}]},
          {"$type": "CoinsCurveSpawner", "coin": "Loot/Coin", "spawnInterval": 2}]})"));
    Level* level = Build(source)->GetComponent<Level>();
    engine::GameObject* holder = world.CreateObject("Holder");
    int paid = 0;
    EXPECT_EQ(level->TrySpawnCoins(*holder, [&paid](int amount) { paid += amount; }), 5);
    EXPECT_EQ(level->TrySpawnCoins(*holder, [&paid](int amount) { paid += amount; }), 0);
    ASSERT_NE(level->coins(), nullptr);
    const auto coins = level->coins()->GetComponentsInChildren<Coin>();
    ASSERT_EQ(coins.size(), 5u);
    Unit* agent = Begin(*level);
    coins[2]->OnTriggerEnter(*agent->GetComponent<engine::Collider>());
    EXPECT_EQ(paid, 1);

    Level* bare = Build(Straight())->GetComponent<Level>();
    EXPECT_EQ(bare->TrySpawnCoins(*holder, {}), 0);
}

// While a session lives it keeps what the track's keys and loot credit to the world.
TEST_F(LevelTest, TheSessionKeepsWhatTheTracksKeysAndLootEarnWhileItLives) {
    engine::GameObject* object = world.CreateObject("Session");
    Session* session = object->AddComponent<Session>();
    Earnings& earnings = Earnings::Of(world);
    earnings.AddCoins(7);
    earnings.AddKeys(1);
    EXPECT_EQ(session->EarnedCoins(), 7);
    EXPECT_EQ(session->EarnedKeys(), 1);
    engine::DestroyImmediate(object);
    EXPECT_EQ(earnings.holder(), nullptr);
    earnings.AddKeys(1); // counted by the world only
    EXPECT_EQ(earnings.keysCredited(), 2);
}

// One outcome per level: a death after the finish has started is no defeat, and after a death
// the finish does not start.
TEST_F(LevelTest, ALevelHasOneOutcome) {
    struct Case {
        const char* name;
        bool finishFirst;
        int victories;
        int defeats;
    } cases[] = {{"finish, then death", true, 1, 0}, {"death, then finish", false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        victories = defeats = 0;
        engine::GameObject* object = Build(Straight());
        Level* level = object->GetComponent<Level>();
        Unit* agent = Begin(*level);
        const auto finish = [&] {
            agent->transform().SetPosition({0.0f, 0.0f, 100.0f});
            level->CalculateCurrentProgress();
        };
        if (c.finishFirst) {
            finish();
            agent->health()->Kill();
        } else {
            agent->health()->Kill();
            finish();
            EXPECT_FALSE(level->levelIsFinish());
        }
        RunFor(4.0);
        EXPECT_EQ(victories, c.victories);
        EXPECT_EQ(defeats, c.defeats);
        engine::DestroyImmediate(object);
        engine::DestroyImmediate(&agent->gameObject());
    }
}

// Every frame in game each enemy runs the behaviour of the agent's band it stands in (the
// agent's bands are 0..4 and 4..34 ahead of it); one in no band keeps its behaviour.
TEST_F(LevelTest, EnemiesTakeTheBehaviourOfTheAgentsBandTheyStandIn) {
    Level* level = Build(Straight())->GetComponent<Level>();
    Unit* enemy = Spawn("Enemies/ShieldBearer", 10.0f, 180.0f);
    Begin(*level);
    const std::pair<float, const char*> places[] = {
        {10.0f, "DefenceIdleState"}, {2.0f, "ShootIdleState"}, {40.0f, "ShootIdleState"}};
    for (const auto& [z, state] : places) {
        SCOPED_TRACE(z);
        enemy->transform().SetPosition({0.0f, 0.0f, z});
        Steps(3);
        EXPECT_EQ(engine::TypeNameOf(enemy->currentState()), state);
    }
}

// The endless level: four chunks from the first; the first change leaves them, the second
// replaces chunks 0 and 1 by 4 and 5, at chunk length intervals along the track.
TEST_F(LevelTest, TheEndlessTrackKeepsFourChunksAroundTheAgent) {
    const json source = json::parse(R"J({"name": "Level",
        "components": [{"$type": "InfinityLevel", "spawn": "Spawn", "startCorner": "Start",
                        "finishCorner": "End", "viewTemplate": "View"}],
        "children": [{"name": "Spawn"}, {"name": "Start"}, {"name": "End", "position": [0, 0, 10]},
          {"name": "View", "children": [
            {"name": "Road", "layer": "Road", "position": [0, -0.5, 5],
             "components": [{"$type": "BoxCollider", "size": [10, 1, 10]},
                            {"$type": "MeshRenderer", "mesh": "Box(10, 1, 10)"}]}]},
          {"name": "Boss", "tag": "Boss", "template": "Enemies/ShieldBearer", "position": [0, 0, 300]}]})J");
    auto* level = dynamic_cast<InfinityLevel*>(Build(source)->GetComponent<Level>());
    ASSERT_NE(level, nullptr);
    Unit* agent = Begin(*level);
    EXPECT_FLOAT_EQ(level->chunkLength(), 10.0f);
    const auto chunks = [level] {
        std::vector<std::string> names;
        for (const auto& view : level->views()) {
            if (view && !view->isMarkedForDestroy()) {
                names.push_back(view->name());
            }
        }
        return names;
    };
    struct Case {
        float agentZ;
        int completed;
        std::vector<std::string> chunks;
    } cases[] = {
        {12.0f, 0, {"Chunk0", "Chunk1", "Chunk2", "Chunk3"}},
        {12.6f, 1, {"Chunk0", "Chunk1", "Chunk2", "Chunk3"}},
        {22.6f, 2, {"Chunk2", "Chunk3", "Chunk4", "Chunk5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agentZ);
        agent->transform().SetPosition({0.0f, 1.0f, c.agentZ});
        Steps(1);
        EXPECT_EQ(level->completedChunks(), c.completed);
        EXPECT_EQ(chunks(), c.chunks);
    }
    EXPECT_NEAR(level->views().back()->transform().position().z, 50.0f, 1e-4);
    EXPECT_FALSE(level->gameObject().Find("View")->activeSelf());
    EXPECT_EQ(level->CalculateCurrentProgress(), 0.0f) << "never finished by distance";
}

// The boss's fall wins the endless level while the agent lives; with the agent dead first it
// is the defeat, and the agent's death after the boss fell does not lose the level.
TEST_F(LevelTest, TheBossesFallWinsTheEndlessLevelOnlyWithTheAgentAlive) {
    struct Case {
        const char* name;
        bool agentDiesFirst;
        bool agentDiesAfter;
        int victories;
        int defeats;
    } cases[] = {{"boss falls", false, false, 1, 0},
                 {"agent fell first", true, false, 0, 1},
                 {"agent falls after the boss", false, true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        victories = defeats = 0;
        engine::GameObject* object = Build(json::parse(R"({"name": "Level",
            "components": [{"$type": "InfinityLevel", "spawn": "Spawn"}],
            "children": [{"name": "Spawn"},
              {"name": "Road", "layer": "Road", "position": [0, -0.5, 50],
               "components": [{"$type": "BoxCollider", "size": [10, 1, 200]}]},
              {"name": "Boss", "tag": "Boss", "template": "Enemies/ShieldBearer",
               "position": [0, 0, 60]}]})"));
        auto* level = dynamic_cast<InfinityLevel*>(object->GetComponent<Level>());
        Unit* agent = Begin(*level);
        ASSERT_NE(level->boss(), nullptr);
        if (c.agentDiesFirst) {
            agent->health()->Kill();
        }
        level->boss()->health()->Kill();
        if (c.agentDiesAfter) {
            agent->health()->Kill();
        }
        RunFor(1.5);
        EXPECT_EQ(victories, c.victories);
        EXPECT_EQ(defeats, c.defeats);
        engine::DestroyImmediate(object);
        engine::DestroyImmediate(&agent->gameObject());
    }
}

} // namespace
} // namespace game
