#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "game/movement/MovementAnimation.h"
#include "game/movement/MovementComponents.h"
#include "game/movement/MovementOwner.h"
#include "game/movement/PlayerMovement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::testing {

// What the movement tells the figure.
class RecordingFigure : public engine::Component, public MovementAnimation {
public:
    void SetSpeed(float s) override { speed = s; }
    void StartJump() override { ++jumps; }
    void EndJump() override { ++landings; }
    void Falling() override { ++falls; }

    float speed = -1.0f;
    int jumps = 0;
    int landings = 0;
    int falls = 0;
};

// The unit's side of the movement, with its life in the test's hands.
class TestOwner : public engine::Component, public MovementOwner {
public:
    bool CanMove() const override { return alive; }
    bool alive = true;
};

// Asks to run every physics tick, as the running behaviours do, and notes what the run set.
class RunEveryTick : public engine::Component {
public:
    void FixedUpdate() override {
        auto* body = GetComponent<engine::Rigidbody>();
        before = body->velocity();
        GetComponent<PlayerMovement>()->Run();
        velocity = body->velocity();
    }
    glm::vec3 before{0.0f};
    glm::vec3 velocity{0.0f};
};

inline void RegisterMovementTestTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterParticleTypes();
    RegisterMovementComponents();
}

// A world with physics and a floor along +Z (its top at 0), the build's assets for effects,
// runners built in code and track objects built from templates written in the test. Frames are
// 1/60 s, physics steps 0.02 s.
class MovementWorld : public ::testing::Test {
protected:
    MovementWorld() {
        RegisterMovementTestTypes();
        engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
        world.MakeCurrent();
        engine::InstallPhysics(world);
        engine::GameObject* floor = world.CreateObject("Floor");
        floor->transform().SetPosition({0.0f, -0.5f, 100.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 300.0f});
        engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) {
                errors.push_back(line);
            }
        });
        engine::Log::SetDiagnosticListener(
            [this](engine::LogLevel, const std::string& message) { debug.push_back(message); });
    }
    ~MovementWorld() override {
        engine::Log::SetListener({});
        engine::Log::SetDiagnosticListener({});
    }

    // A runner standing at position, its figure on a child as on a unit's model; with an owner
    // when asked, whose life the test sets.
    PlayerMovement* Runner(const glm::vec3& position, bool withOwner = false) {
        engine::GameObject* runner = world.CreateObject("Runner");
        runner->SetActive(false);
        runner->transform().SetPosition(position);
        auto* box = runner->AddComponent<engine::BoxCollider>();
        box->SetCenter({0.0f, 1.0f, 0.0f});
        box->SetSize({0.8f, 2.0f, 0.8f});
        runner->AddComponent<engine::Rigidbody>()->SetConstraints(engine::FREEZE_ROTATION);
        owner = withOwner ? runner->AddComponent<TestOwner>() : nullptr;
        auto* movement = runner->AddComponent<PlayerMovement>();
        figure = world.CreateObject("Model", runner)->AddComponent<RecordingFigure>();
        runner->SetActive(true);
        return movement;
    }

    engine::GameObject* Build(const nlohmann::json& source) {
        auto parsed = engine::Template::Parse(
            "Test/TrackObject", source,
            [](const std::string& path, const std::string&, const std::string&) {
                return std::shared_ptr<const engine::Template>(engine::Assets::LoadTemplate(path));
            });
        return parsed->Instantiate(world, nullptr, nullptr, nullptr, true);
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
    // Steps until the condition holds or the seconds of game time are up; the time it took.
    template <class Condition> double StepUntil(Condition condition, double seconds) {
        const double start = engine::Time::time();
        while (!condition() && engine::Time::time() - start < seconds) {
            world.Step();
        }
        return engine::Time::time() - start;
    }

    engine::World world;
    RecordingFigure* figure = nullptr;
    TestOwner* owner = nullptr;
    std::vector<std::string> errors; // error lines of the log
    std::vector<std::string> debug;  // debug and warning messages
};

} // namespace game::testing
