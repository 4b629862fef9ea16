#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

    Camera& MakeCamera(const std::string& name = "Camera") {
        GameObject* object = world.CreateObject(name);
        object->transform().SetPosition({1.0f, 6.0f, -8.0f});
        object->transform().SetRotation(glm::quat(glm::radians(glm::vec3(25.0f, 10.0f, 0.0f))));
        return *object->AddComponent<Camera>();
    }

    World world;
};

// Conversions go both ways for both projections, full-screen and in a corner of the screen or
// of a render texture, and agree with the matrices the renderer draws with.
TEST_F(CameraTest, ConversionsRoundTripAndMatchTheDrawingMatrices) {
    struct Case {
        const char* name;
        bool orthographic;
        glm::vec4 rect;
        bool target;
    };
    const std::vector<Case> cases = {
        {"perspective, full screen", false, {0, 0, 1, 1}, false},
        {"perspective, corner viewport", false, {0.5f, 0.25f, 0.5f, 0.5f}, false},
        {"orthographic, full screen", true, {0, 0, 1, 1}, false},
        {"orthographic, corner viewport", true, {0.1f, 0.6f, 0.3f, 0.4f}, false},
        {"perspective into a render texture", false, {0, 0, 1, 1}, true},
    };
    const std::vector<glm::vec3> points = {{0, 0, 0}, {3, -1, 12}, {-4, 2.5f, 30}, {1, 6, 5}};
    for (const Case& c : cases) {
        World scratch;
        GameObject* object = scratch.CreateObject("Camera");
        object->transform().SetPosition({1.0f, 6.0f, -8.0f});
        object->transform().SetRotation(glm::quat(glm::radians(glm::vec3(25.0f, 10.0f, 0.0f))));
        Camera& camera = *object->AddComponent<Camera>();
        camera.SetOrthographic(c.orthographic);
        camera.SetOrthographicSize(7.0f);
        camera.SetFieldOfView(50.0f);
        camera.SetRect(c.rect);
        if (c.target) {
            camera.SetTargetTexture(std::make_shared<RenderTexture>("View", 256, 128));
        }
        const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
        for (const glm::vec3& p : points) {
            const glm::vec3 screen = camera.WorldToScreenPoint(p);
            ExpectNear(camera.ScreenToWorldPoint(screen), p, 1e-3f, c.name);
            const glm::vec3 viewport = camera.WorldToViewportPoint(p);
            ExpectNear(camera.ViewportToWorldPoint(viewport), p, 1e-3f, c.name);
            // The viewport point is where the projection puts it on the drawn image.
            const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
            EXPECT_NEAR(viewport.x, clip.x / clip.w * 0.5f + 0.5f, 1e-4f) << c.name;
            EXPECT_NEAR(viewport.y, clip.y / clip.w * 0.5f + 0.5f, 1e-4f) << c.name;
            // z is the distance in front of the camera.
            const glm::vec3 toPoint = p - object->transform().position();
            EXPECT_NEAR(screen.z, glm::dot(toPoint, object->transform().forward()), 1e-3f)
                << c.name;
        }
        // A ray through a screen point passes through the points that map onto it.
        const glm::vec3 target{-4, 2.5f, 30};
        const glm::vec3 screen = camera.WorldToScreenPoint(target);
        const CameraRay ray = camera.ScreenPointToRay(screen);
        const glm::vec3 closest =
            ray.origin + ray.direction * glm::dot(target - ray.origin, ray.direction);
        ExpectNear(closest, target, 2e-3f, c.name);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
}

TEST_F(CameraTest, KnownPointsLandWhereThePlayerSeesThem) {
    Camera& camera = MakeCamera();
    camera.transform().SetPosition({0, 0, 0});
    camera.transform().SetRotation(glm::quat(1, 0, 0, 0));
    // Straight ahead is the middle of the screen, whatever the distance.
    ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {270, 480, 10}, 1e-3f, "ahead");
    // +X is right and +Y is up on the screen, with the origin at the bottom left.
    const glm::vec3 rightUp = camera.WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(rightUp.x, 270);
    EXPECT_GT(rightUp.y, 480);
    // The top edge of a 60 degree view at distance 1 is tan(30 degrees) up.
    EXPECT_NEAR(camera.WorldToViewportPoint({0, std::tan(glm::radians(30.0f)), 1}).y, 1.0f, 1e-5f);
    // Orthographic: half the visible height is the size, at any distance.
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(4.0f);
    EXPECT_NEAR(camera.WorldToViewportPoint({0, 4, 50}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(camera.WorldToViewportPoint({4 * 540.0f / 960.0f, 0, 3}).x, 1.0f, 1e-5f);
    // A point behind the camera has a negative distance.
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, CamerasDrawInDepthOrderAndTheMainOneIsTagged) {
    Camera& back = MakeCamera("Back");
    Camera& front = MakeCamera("Front");
    Camera& main = MakeCamera("Main");
    back.SetDepth(-1);
    front.SetDepth(5);
    EXPECT_EQ(Camera::Main(world), nullptr); // nothing tagged yet
    main.gameObject().SetTag(Camera::MAIN_TAG);
    EXPECT_EQ(Camera::Main(world), &main);
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{&back, &main, &front}));
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
    front.gameObject().SetActive(false);
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{&back}));
}

// Cameras of one depth draw in the order they were enabled, and the main camera, the sun and the
// scene's settings are each the first enabled one: switched off and on again, it goes last.
TEST_F(CameraTest, CamerasLightsAndSettingsGoByTheOrderTheyWereEnabled) {
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    Camera& c = MakeCamera("C");
    a.gameObject().SetTag(Camera::MAIN_TAG);
    c.gameObject().SetTag(Camera::MAIN_TAG);
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{&a, &b, &c}));
    EXPECT_EQ(Camera::Main(world), &a);
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    EXPECT_EQ(Camera::AllCameras(world), (std::vector<Camera*>{&b, &c, &a}));
    EXPECT_EQ(Camera::Main(world), &c);
    DestroyImmediate(&c.gameObject());
    EXPECT_EQ(Camera::Main(world), &a);

    auto* firstLight = world.CreateObject("Sun")->AddComponent<Light>();
    auto* secondLight = world.CreateObject("Moon")->AddComponent<Light>();
    auto* firstSettings = world.CreateObject("Day")->AddComponent<RenderSettings>();
    auto* secondSettings = world.CreateObject("Night")->AddComponent<RenderSettings>();
    EXPECT_EQ(Light::Sun(world), firstLight);
    EXPECT_EQ(RenderSettings::Of(world), firstSettings);
    firstLight->SetEnabled(false);
    firstSettings->SetEnabled(false);
    EXPECT_EQ(Light::Sun(world), secondLight);
    EXPECT_EQ(RenderSettings::Of(world), secondSettings);
    firstLight->SetEnabled(true);
    firstSettings->SetEnabled(true);
    EXPECT_EQ(Light::Sun(world), secondLight);
    EXPECT_EQ(RenderSettings::Of(world), secondSettings);
    DestroyImmediate(&secondLight->gameObject());
    secondSettings->gameObject().SetActive(false);
    EXPECT_EQ(Light::Sun(world), firstLight);
    EXPECT_EQ(RenderSettings::Of(world), firstSettings);

    World empty;
    EXPECT_TRUE(Camera::AllCameras(empty).empty());
    EXPECT_EQ(Camera::Main(empty), nullptr);
    EXPECT_EQ(Light::Sun(empty), nullptr);
    EXPECT_EQ(RenderSettings::Of(empty), nullptr);
}

TEST_F(CameraTest, CullingMaskPicksLayers) {
    Camera& camera = MakeCamera();
    EXPECT_TRUE(camera.Draws(0));
    EXPECT_TRUE(camera.Draws(31));
    camera.SetCullingMask(LayerMask::Of(5) | LayerMask::Of(8));
    EXPECT_TRUE(camera.Draws(5));
    EXPECT_TRUE(camera.Draws(8));
    EXPECT_FALSE(camera.Draws(0));
    EXPECT_FALSE(camera.Draws(-1));
    EXPECT_FALSE(camera.Draws(32));
}

TEST_F(CameraTest, ViewportOutsideTheScreenIsClippedToIt) {
    Camera& camera = MakeCamera();
    camera.SetRect({0.75f, -0.5f, 0.5f, 1.0f});
    EXPECT_EQ(camera.pixelRect(), glm::vec4(405, 0, 135, 480));
    EXPECT_FLOAT_EQ(camera.aspect(), 135.0f / 480.0f);
    camera.SetRect({2, 2, 1, 1}); // nothing left: no division by zero
    EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
}

} // namespace
} // namespace engine
