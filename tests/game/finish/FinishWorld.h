/*
 * Supplies the fixture and the recording fakes that finish tests run against. The fixture makes
 * its stage the current one before a test builds a finish, and the finish then reaches its windows
 * and camera through that stage. The fakes note what they are told, while the test plays the
 * player by raising the aim window's click and hold events. Log lines and end events are gathered
 * alongside for the checks.
 */
#pragma once

#include "../units/UnitWorld.h"

#include "engine/core/Component.h"
#include "engine/render/RenderPlatform.h"
#include "game/finish/Finish.h"
#include "game/finish/FinishComponents.h"
#include "game/finish/IAimWindow.h"
#include "game/finish/IBulletsWindow.h"
#include "game/finish/IFinishStage.h"

#include <string>
#include <vector>

namespace game::testing {

// The aim window as the finish sees it, with the value of the arrow set by the test.
class FakeAim : public engine::Component, public IAimWindow {
public:
    void SetGesture(Gesture g) override { gesture = g; }
    // Handed out by reference, so a handler the finish adds is the one run when the test invokes
    // the event.
    engine::Event<float>& OnClick() override { return click; }
    engine::Event<float>& OnHold() override { return hold; }
    float Value() const override { return value; }
    void SpawnDecal() override { ++decals; }

    engine::Event<float> click;
    engine::Event<float> hold;
    float value = 0.0f;
    Gesture gesture = Gesture::Tap;
    int decals = 0;
};

// Keeps every call in order, so a test can compare a whole countdown such as 9, 8, 7 and not just
// the last number.
class FakeBullets : public engine::Component, public IBulletsWindow {
public:
    void Load(int count) override { loaded.push_back(count); }
    void UpdateState(int actives) override { states.push_back(actives); }

    std::vector<int> loaded;
    std::vector<int> states;
};

// The level loop's side of the finish: windows made on demand, shown and closed as told (a
// closed window is destroyed, as the window framework does), the camera's target kept.
class FakeStage : public IFinishStage {
public:
    explicit FakeStage(engine::World& world) : _world(world) {}

    IAimWindow* GetAimWindow() override {
        // The reference is empty before the first request and again once a closed window is
        // destroyed; the next finish then gets a new window with no old handlers.
        if (!aim) {
            aim = engine::Ref<FakeAim>(_world.CreateObject("AimWindow")->AddComponent<FakeAim>());
        }
        return aim.get();
    }
    void ShowAimWindow() override { aimShown = true; }
    void CloseAimWindow() override {
        aimShown = false;
        ++aimCloses;
        // Closing without a window is allowed and still counted above.
        if (aim) {
            engine::Destroy(&aim->gameObject());
        }
    }
    IBulletsWindow* GetBulletsWindow() override {
        if (!bullets) {
            bullets = engine::Ref<FakeBullets>(
                _world.CreateObject("BulletsWindow")->AddComponent<FakeBullets>());
        }
        return bullets.get();
    }
    void ShowBulletsWindow() override { bulletsShown = true; }
    // Only the flag changes: the window lives on, so its recorded states can be read after the
    // finish has ended.
    void CloseBulletsWindow() override { bulletsShown = false; }
    void SetActiveCameraTarget(engine::Transform* target) override { cameraTarget = target; }
    void SetTargetOffset(const glm::vec3& offset) override { cameraOffset = offset; }
    engine::Event<>& OnVictory() override { return victory; }

    engine::Ref<FakeAim> aim;
    engine::Ref<FakeBullets> bullets;
    bool aimShown = false;
    bool bulletsShown = false;
    int aimCloses = 0;
    engine::Transform* cameraTarget = nullptr;
    glm::vec3 cameraOffset{0.0f};
    engine::Event<> victory;

private:
    // The world belongs to the base fixture, so it is built before the stage and outlives it.
    engine::World& _world;
};

// A unit world with the finish's types and a stage of the level loop's.
class FinishWorld : public UnitWorld {
protected:
    FinishWorld() : stage(world) {
        // Each test builds a new fixture, but the component types are registered once per process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::RegisterRenderPlatformComponents();
            RegisterFinishComponents();
        }
        IFinishStage::SetCurrent(&stage);
        // Errors go into both lists, so Count finds them too.
        engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) {
                errors.push_back(line);
            }
            log.push_back(line);
        });
        Road();
    }
    // The stage dies with the fixture, so the global pointer to it is cleared first.
    ~FinishWorld() override { IFinishStage::SetCurrent(nullptr); }

    // The finish template at z.
    template <class F> F* Build(const std::string& path, float z) {
        engine::GameObject* made = engine::Assets::Instantiate(
            path, nullptr, glm::vec3(0.0f, 0.0f, z), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        F* finish = made->GetComponent<F>();
        // Counts every end, so a finish that ends twice shows up as 2.
        finish->OnEnd.Add(this, [this] { ++ends; });
        return finish;
    }
    // Counts the log lines containing the text, each once however often it occurs there.
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log) {
            n += l.find(line) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    FakeStage stage;
    std::vector<std::string> log;
    int ends = 0;
};

} // namespace game::testing
