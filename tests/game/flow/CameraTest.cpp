#include "game/flow/CameraConstantWidth.h"
#include "game/flow/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/vcam/VirtualCamera.h"
#include "engine/vcam/VirtualCameraSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/trigonometric.hpp>

namespace game {
namespace {

// The horizontal field of view a vertical one gives at an aspect (width / height), degrees.
float Across(float vertical, float aspect) {
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(vertical) / 2.0f) * aspect));
}

// The game's camera rig built in code: the rendering camera (60 degrees at the reference
// 360 x 640) beside the main, finish and win virtual cameras under one parent.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        world.MakeCurrent();
        engine::VirtualCameraSystem::Of(world);
        engine::GameObject* rig = world.CreateObject("Camera Rig");
        rig->SetActive(false);
        engine::GameObject* main = world.CreateObject("Main Camera", rig);
        main->SetTag(engine::Camera::MAIN_TAG);
        camera = main->AddComponent<engine::Camera>();
        camera->SetFieldOfView(60.0f);
        width = main->AddComponent<CameraConstantWidth>();
        engine::GameObject* mains = world.CreateObject("Main Cameras", rig);
        follow = world.CreateObject("Follow", mains)->AddComponent<engine::VirtualCamera>();
        finish = world.CreateObject("Finish", rig)->AddComponent<engine::VirtualCamera>();
        win = world.CreateObject("Win", rig)->AddComponent<engine::VirtualCamera>();
        finish->gameObject().SetActive(false);
        win->gameObject().SetActive(false);
        manager = rig->AddComponent<CameraManager>();
        manager->SetCameras(mains, &win->gameObject(), &finish->gameObject());
        target = world.CreateObject("Agent");
        engine::Screen::SetSize(360, 640);
    }
    void Begin() {
        camera->transform().parent()->gameObject().SetActive(true);
        Steps(1);
    }
    ~CameraTest() override {
        world.Shutdown();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }
    // The rig's shake settings as the main scene has them.
    void SetFieldsForShake() { manager->SetShake(1.5f, 0.2f); }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }

    engine::World world;
    engine::Camera* camera = nullptr;
    CameraConstantWidth* width = nullptr;
    CameraManager* manager = nullptr;
    engine::VirtualCamera* follow = nullptr;
    engine::VirtualCamera* finish = nullptr;
    engine::VirtualCamera* win = nullptr;
    engine::GameObject* target = nullptr;
};

// The reference's width stays in view: at 9:16 the field of view is the designer's, on a
// taller screen the vertical one grows so that the horizontal one stays; a resized window is
// followed, and every virtual camera's lens gets the same value (inactive ones too).
TEST_F(CameraTest, TheTracksWidthStaysOnScreenWhateverItsShape) {
    Begin();
    EXPECT_NEAR(width->horizontalFov(), Across(60.0f, 0.5625f), 1e-3);
    struct Case {
        const char* name;
        int w, h;
        float vertical;
    } cases[] = {{"9:16", 1080, 1920, 60.0f},
                 {"9:19.5", 1080, 2340, 70.27f},
                 {"9:16 again", 540, 960, 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetSize(c.w, c.h);
        Steps(1);
        EXPECT_NEAR(camera->fieldOfView(), c.vertical, 0.01);
        EXPECT_NEAR(Across(camera->fieldOfView(), float(c.w) / float(c.h)), width->horizontalFov(),
                    1e-3);
        for (engine::VirtualCamera* lens : {follow, finish, win}) {
            EXPECT_FLOAT_EQ(lens->fieldOfView(), camera->fieldOfView())
                << lens->gameObject().name();
        }
    }
}

// One camera at a time: the main, the finish or the win camera; the target reaches every
// camera from the frame after, and the offset the active one only.
TEST_F(CameraTest, TheManagerSwitchesAndRetargetsItsCameras) {
    Begin();
    EXPECT_EQ(manager->activeCamera(), follow) << "the main camera from the start";
    CameraManager* cameras = manager;
    const std::pair<std::function<void()>, engine::VirtualCamera*> cases[] = {
        {[cameras] { cameras->SetFinishCameraActive(); }, finish},
        {[cameras] { cameras->SetWinCameraActive(); }, win},
        {[cameras] { cameras->SetMainCameraActive(); }, follow}};
    for (const auto& [set, active] : cases) {
        set();
        EXPECT_EQ(manager->activeCamera(), active);
        for (engine::VirtualCamera* lens : {follow, finish, win}) {
            EXPECT_EQ(lens->gameObject().activeSelf(), lens == active) << lens->gameObject().name();
        }
    }

    manager->SetCameraTarget(&target->transform());
    EXPECT_EQ(follow->follow(), nullptr) << "from the next frame";
    Steps(1);
    for (engine::VirtualCamera* lens : {follow, finish, win}) {
        EXPECT_EQ(lens->follow(), &target->transform()) << lens->gameObject().name();
        EXPECT_EQ(lens->lookAt(), &target->transform());
        EXPECT_TRUE(lens->enabled());
    }
    manager->SetTargetOffset({1, 3, -2});
    EXPECT_EQ(follow->followOffset(), glm::vec3(1, 3, -2));
    EXPECT_NE(win->followOffset(), glm::vec3(1, 3, -2));
}

// A shake raises the active camera's noise gain for its time; a second shake 0.1 s later
// overwrites the gain, and the first one's end still sets it to 0, early.
TEST_F(CameraTest, ShakesOverwriteTheGainAndEachEndZeroesIt) {
    Begin();
    SetFieldsForShake();
    manager->Shake(1.0f, 1.0f); // 0.2 s at gain 1.5
    EXPECT_FLOAT_EQ(follow->amplitudeGain(), 1.5f);
    Steps(6);
    manager->Shake(2.0f, 2.0f); // 0.4 s at gain 3
    EXPECT_FLOAT_EQ(follow->amplitudeGain(), 3.0f);
    Steps(7); // 0.22 s after the first
    EXPECT_FLOAT_EQ(follow->amplitudeGain(), 0.0f) << "the first shake's end";
}

} // namespace
} // namespace game
