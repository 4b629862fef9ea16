#include "tests/gl/Xvfb.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/geometry/Primitives.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Window.h"
#include "engine/input/Input.h"
#include "engine/locale/Localization.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPlatform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/services/DeviceServiceComponents.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/ui/showcase/ShowcaseComponents.h"
#include "game/ui/windows/BackgroundController.h"
#include "game/ui/windows/WindowComponents.h"

#include <SDL.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// No leak check in this binary: the leak checker stops every thread at exit, and with the
// software GL driver's worker threads its tracer now and then crashes after the tests have
// passed. Our own code is leak-checked by the headless tests; address checks stay on here.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace engine {
namespace {

namespace fs = std::filesystem;

// The display, the window and its GL context, shared by every test of the binary.
class RenderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        xvfb = std::make_unique<test::Xvfb>();
        if (!xvfb->error().empty()) {
            return;
        }
        try {
            window = std::make_unique<Window>(Window::Options{});
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    void TearDown() override {
        window.reset();
        xvfb.reset();
    }
    std::unique_ptr<test::Xvfb> xvfb;
    std::unique_ptr<Window> window;
    std::string error;
};

RenderEnvironment* environment =
    static_cast<RenderEnvironment*>(::testing::AddGlobalTestEnvironment(new RenderEnvironment));

// An image: RGBA rows from the top, as PNG files keep them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* At(int x, int y) const {
        return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    }
};

Image FromScreen(const GlRenderer& renderer) {
    Image image;
    std::vector<std::uint8_t> bottomUp = renderer.ReadScreen(image.width, image.height);
    image.rgba.resize(bottomUp.size());
    const std::size_t row = std::size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(&bottomUp[std::size_t(image.height - 1 - y) * row], row,
                    &image.rgba[std::size_t(y) * row]);
    }
    return image;
}

Image Load(const fs::path& path) {
    Image image;
    int channels = 0;
    stbi_set_flip_vertically_on_load(0);
    stbi_uc* pixels = stbi_load(path.string().c_str(), &image.width, &image.height, &channels, 4);
    if (pixels) {
        image.rgba.assign(pixels,
                          pixels + std::size_t(image.width) * std::size_t(image.height) * 4);
        stbi_image_free(pixels);
    }
    return image;
}

// How far an image is from the reference: the mean difference over all pixels and channels, and
// the worst mean difference over tiles of 30 x 30 pixels, so that a local fault (a missing
// shadow, a blank screen quad) counts even when the rest of the frame is right.
struct Difference {
    double mean = 0.0;
    double worstTile = 0.0;
};

Difference Compare(const Image& a, const Image& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height) {
        d.mean = d.worstTile = 255.0;
        return d;
    }
    constexpr int TILE = 30;
    double total = 0.0;
    for (int ty = 0; ty < a.height; ty += TILE) {
        for (int tx = 0; tx < a.width; tx += TILE) {
            double tile = 0.0;
            int count = 0;
            for (int y = ty; y < std::min(ty + TILE, a.height); ++y) {
                for (int x = tx; x < std::min(tx + TILE, a.width); ++x) {
                    for (int c = 0; c < 3; ++c) {
                        tile += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
                    }
                    ++count;
                }
            }
            total += tile;
            d.worstTile = std::max(d.worstTile, tile / (count * 3.0));
        }
    }
    d.mean = total / (double(a.width) * a.height * 3.0);
    return d;
}

// Within what llvmpipe builds differ by (edges, rounding), well short of a missing feature.
constexpr double MEAN_TOLERANCE = 3.0;
constexpr double TILE_TOLERANCE = 14.0;

bool Matches(const Difference& d) {
    return d.mean <= MEAN_TOLERANCE && d.worstTile <= TILE_TOLERANCE;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(environment->xvfb->error().empty()) << environment->xvfb->error();
        ASSERT_TRUE(environment->error.empty()) << environment->error;
        Assets::SetRoot(fs::path(RUSHLINE_SOURCE_DIR) / "content");
        RegisterRenderComponents();
        RegisterRenderPlatformComponents();
        RegisterParticleTypes();
        RegisterAudioComponents();
        Screen::SetSize(environment->window->drawableWidth(),
                        environment->window->drawableHeight());
        world = std::make_unique<World>();
        world->SetFrameTime(1.0 / 60.0);
        ParticleSimulation::Of(*world);
        renderer = &world->AddSystem<GlRenderer>(*environment->window);
        renderer->SetPresent(false); // keep the frame in the back buffer to read it
        Log::SetDiagnosticListener(
            [this](LogLevel, const std::string& line) { warnings.push_back(line); });
        Log::SetListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    void TearDown() override {
        Log::SetDiagnosticListener({});
        Log::SetListener({});
        if (world) {
            world->Shutdown();
        }
        world.reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world->Step();
        }
    }

    // A camera at the origin looking along +Z, clearing to a colour.
    Camera& PlainCamera(const Color& background = Color(0, 0, 0, 1)) {
        GameObject* object = world->CreateObject("Camera");
        auto* camera = object->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(background);
        return *camera;
    }

    MeshRenderer& Model(const std::string& shader, const Color& color, glm::vec3 position,
                        int layer = 0) {
        GameObject* object = world->CreateObject("Model");
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(Primitives::Shared("Box"));
        auto material = std::make_shared<Material>(shader);
        material->SetColor(color);
        renderer->SetSharedMaterial(material);
        return *renderer;
    }

    std::unique_ptr<World> world;
    GlRenderer* renderer = nullptr;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

fs::path ReferencePath(const std::string& scene = "Showcase") {
    return fs::path(RUSHLINE_SOURCE_DIR) / "tests/gl/reference" / (scene + ".png");
}

// Writes a frame next to the test binaries (to look at when a comparison fails) and, when
// RUSHLINE_UPDATE_REFERENCE is set, makes it the scene's reference.
fs::path KeepFrame(const Image& frame, const std::string& scene) {
    const fs::path out = fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" / (scene + ".png");
    stbi_write_png(out.string().c_str(), frame.width, frame.height, 4, frame.rgba.data(),
                   frame.width * 4);
    if (std::getenv("RUSHLINE_UPDATE_REFERENCE")) {
        fs::create_directories(ReferencePath(scene).parent_path());
        fs::copy_file(out, ReferencePath(scene), fs::copy_options::overwrite_existing);
    }
    return out;
}

// The showcase after one second: sky, fog, lit models with shadows on the road, sparks, the
// render-texture screen and a transparent ball, against the reference frame. The same scene with
// a feature missing must fail the comparison, so the tolerance is known to catch it.
TEST_F(RenderTest, ShowcaseLooksLikeTheReference) {
    GameObject* scene = Assets::Instantiate("Scenes/Showcase");
    ASSERT_NE(scene, nullptr);
    Frames(60);
    const Image frame = FromScreen(*renderer);
    const fs::path out = KeepFrame(frame, "Showcase");
    const Image reference = Load(ReferencePath());
    ASSERT_FALSE(reference.rgba.empty()) << "no reference image at " << ReferencePath();
    const Difference same = Compare(frame, reference);
    EXPECT_TRUE(Matches(same)) << "mean " << same.mean << ", worst tile " << same.worstTile
                               << "; frame in " << out;

    struct Fault {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Fault> faults = {
        {"shadows off", [&] { renderer->SetShadowsEnabled(false); }},
        {"no render texture", [&] { scene->Find("Display Camera")->SetActive(false); }},
        {"no sparks", [&] { scene->Find("Fountain")->SetActive(false); }},
        {"no fog", [&] { scene->GetComponent<RenderSettings>()->SetFog(false); }},
        {"broken lit shader",
         [&] {
             for (auto* r : world->FindObjectsOfType<MeshRenderer>()) {
                 if (r->sharedMaterial() && r->sharedMaterial()->shader() == "Standard") {
                     r->sharedMaterial()->SetShader("Broken");
                 }
             }
         }},
    };
    for (const Fault& fault : faults) {
        world->Shutdown();
        world.reset();
        SetUp();
        scene = Assets::Instantiate("Scenes/Showcase");
        fault.make();
        Frames(60);
        const Difference d = Compare(FromScreen(*renderer), reference);
        EXPECT_FALSE(Matches(d)) << fault.name << " passed: mean " << d.mean << ", worst tile "
                                 << d.worstTile;
    }
    Image black = reference;
    for (std::size_t i = 0; i < black.rgba.size(); ++i) {
        black.rgba[i] = i % 4 == 3 ? 255 : 0;
    }
    EXPECT_FALSE(Matches(Compare(black, reference)));
}

// The game itself, asked for a scene's frame at one second, writes the same picture as the
// drawing tests and quits cleanly: the world showcase, and the interface showcase over the world.
TEST_F(RenderTest, GameWritesTheScreenshotAtTheGivenTime) {
    for (const std::string scene : {"Showcase", "InterfaceShowcase"}) {
        const fs::path folder =
            fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" / ("render-screenshot-" + scene);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path shot = folder / "shot.png";
        // The drivers' own allocations outlive the process here (the headless end-to-end runs
        // check the game for leaks).
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(RUSHLINE_BIN_DIR) +
                                    "/rushline --scene Scenes/" + scene + " --screenshot " +
                                    shot.string() + " --at 1 --data-dir " +
                                    (folder / "data").string() + " > " +
                                    (folder / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_EQ(status, 0) << command;
        const Image image = Load(shot);
        ASSERT_EQ(image.width, 540) << scene;
        ASSERT_EQ(image.height, 960) << scene;
        const Difference d = Compare(image, Load(ReferencePath(scene)));
        EXPECT_TRUE(Matches(d)) << scene << ": mean " << d.mean << ", worst tile " << d.worstTile;
    }
}

// A windowed game on a machine whose sound library finds no card says so in one line of its own,
// not in the library's lines (ALSA prints eight), and plays on without sound. The card is one
// that does not exist; a machine whose ALSA plays through a sound server opens a device anyway.
TEST_F(RenderTest, WindowedGameWithoutASoundDeviceSaysSoInOneLine) {
    const fs::path folder = fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" / "render-sound-off";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The drivers' own allocations outlive the process here, as above.
    const std::string command =
        "SDL_AUDIODRIVER=alsa ALSA_CARD=NoSuchCardForRushline ASAN_OPTIONS=detect_leaks=0 " +
        std::string(RUSHLINE_BIN_DIR) + "/rushline --scene Scenes/Showcase --frames 5 --data-dir " +
        (folder / "data").string() + " > " + (folder / "out.txt").string() + " 2> " +
        (folder / "err.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string out = read(folder / "out.txt");
    const std::string err = read(folder / "err.txt");
    const std::string log = read(folder / "data" / "log.txt");
    if (out.find("sound is off") == std::string::npos &&
        log.find("Sound library: ALSA lib") == std::string::npos) {
        GTEST_SKIP() << "this machine's ALSA opened a device without the card";
    }
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(out.rfind("rushline: no sound device (", 0), 0u) << out;
    EXPECT_NE(out.find("); sound is off\n"), std::string::npos) << out;
    EXPECT_EQ(err.find("ALSA"), std::string::npos) << err;
    EXPECT_NE(log.find("Sound library: ALSA lib"), std::string::npos) << log;
    EXPECT_NE(log.find("sound is off"), std::string::npos) << log;
}

// The duel as the bot plays it, 1.2 s in: the agent running with its gun drawn, its shot and a
// rifleman's in flight, the buttons with Shoot marked and the fever meter, against its reference.
// The scene at that moment (the dump of the same run) says what the frame must hold; blanking
// the buttons or the agent out of the frame must fail the comparison.
TEST_F(RenderTest, DuelLooksLikeTheReference) {
    const fs::path folder = fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" / "render-duel";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path shot = folder / "shot.png";
    const fs::path dump = folder / "dump.json";
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(RUSHLINE_BIN_DIR) +
                                "/rushline --scene Scenes/Duel --autoplay --seed 1 --screenshot " +
                                shot.string() + " --at 1.2 --seconds 1.2 --dump-scene " +
                                dump.string() + " --data-dir " + (folder / "data").string() +
                                " > " + (folder / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream in(dump);
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(scene.is_array());
    int agentShots = 0;
    int enemyShots = 0;
    bool gunDrawn = false;
    std::string agentState;
    for (const nlohmann::json& entry : scene) {
        const std::string path = entry.value("path", "");
        const std::string name = path.substr(path.rfind('/') + 1);
        agentShots += name == "Bullet" && entry.value("active", false);
        enemyShots += name == "EnemyBullet" && entry.value("active", false);
        gunDrawn |= path == "Duel/Agent/Model/Hips/Gun";
        const nlohmann::json& names = entry["components"];
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (path == "Duel/Agent" && names[i] == "Unit") {
                agentState = entry["fields"][i].value("state", "");
            }
        }
    }
    EXPECT_EQ(agentState, "ShootState");
    EXPECT_TRUE(gunDrawn) << "the gun is not in the agent's hands";
    EXPECT_GT(agentShots, 0);
    EXPECT_GT(enemyShots, 0);

    const Image frame = Load(shot);
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    KeepFrame(frame, "Duel");
    const Image reference = Load(ReferencePath("Duel"));
    ASSERT_FALSE(reference.rgba.empty()) << "no reference image at " << ReferencePath("Duel");
    const Difference same = Compare(frame, reference);
    EXPECT_TRUE(Matches(same)) << "mean " << same.mean << ", worst tile " << same.worstTile;

    // The road's own colour painted over a part of the frame, as if it were not drawn.
    const auto without = [&](int x0, int y0, int x1, int y1) {
        Image changed = frame;
        const std::uint8_t* road = frame.At(40, 700);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                std::copy_n(
                    road, 4,
                    &changed
                         .rgba[(std::size_t(y) * std::size_t(changed.width) + std::size_t(x)) * 4]);
            }
        }
        return changed;
    };
    EXPECT_FALSE(Matches(Compare(without(90, 730, 450, 900), reference))) << "no buttons passed";
    EXPECT_FALSE(Matches(Compare(without(215, 390, 325, 610), reference))) << "no agent passed";
}

// The single finish of the finish gallery during its slow-motion jump: the grid over the zone,
// the five enemies behind the line under the arch, and the aim window's gauge with its needle
// and hint, against the reference. Without the gauge or the targets the frame must differ.
TEST_F(RenderTest, FinishAimLooksLikeTheReference) {
    const fs::path folder = fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" / "render-finish";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path shot = folder / "shot.png";
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(RUSHLINE_BIN_DIR) +
                                "/rushline --scene Scenes/FinishGallery --seed 1 --screenshot " +
                                shot.string() + " --at 1.4 --seconds 1.4 --data-dir " +
                                (folder / "data").string() + " > " + (folder / "out.txt").string() +
                                " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const Image frame = Load(shot);
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    KeepFrame(frame, "FinishAim");
    const Image reference = Load(ReferencePath("FinishAim"));
    ASSERT_FALSE(reference.rgba.empty()) << "no reference image at " << ReferencePath("FinishAim");
    const Difference same = Compare(frame, reference);
    EXPECT_TRUE(Matches(same)) << "mean " << same.mean << ", worst tile " << same.worstTile;

    const auto without = [&](int x0, int y0, int x1, int y1) {
        Image changed = frame;
        const std::uint8_t* road = frame.At(270, 300);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                std::copy_n(
                    road, 4,
                    &changed
                         .rgba[(std::size_t(y) * std::size_t(changed.width) + std::size_t(x)) * 4]);
            }
        }
        return changed;
    };
    EXPECT_FALSE(Matches(Compare(without(50, 470, 490, 720), reference))) << "no gauge passed";
    EXPECT_FALSE(Matches(Compare(without(190, 150, 350, 260), reference))) << "no targets passed";
}

// The boss track as the bot plays it, 3 s in: the drone high over the road ahead of the agent,
// lobbing its grenades, with the agent running below it and the buttons, against its reference;
// the drone blanked out of the frame must fail the comparison.
TEST_F(RenderTest, BossTrackLooksLikeTheReference) {
    const fs::path folder = fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" / "render-boss";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path shot = folder / "shot.png";
    const fs::path dump = folder / "dump.json";
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 " + std::string(RUSHLINE_BIN_DIR) +
        "/rushline --scene Scenes/BossTrack --autoplay --seed 1 --screenshot " + shot.string() +
        " --at 3 --seconds 3 --dump-scene " + dump.string() + " --data-dir " +
        (folder / "data").string() + " > " + (folder / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream in(dump);
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(scene.is_array());
    float bossAbove = 0.0f;
    bool bossAlive = false;
    for (const nlohmann::json& entry : scene) {
        const std::string path = entry.value("path", "");
        if (path != "BossTrack/Level/Enemies/Boss") {
            continue;
        }
        bossAbove = entry.value("position", nlohmann::json::array({0, 0, 0}))[1].get<float>();
        const nlohmann::json& names = entry["components"];
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == "Unit") {
                bossAlive = entry["fields"][i].value("alive", false);
            }
        }
    }
    EXPECT_TRUE(bossAlive);
    EXPECT_GT(bossAbove, 6.0f) << "the drone flies over the road";

    const Image frame = Load(shot);
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    KeepFrame(frame, "BossTrack");
    const Image reference = Load(ReferencePath("BossTrack"));
    ASSERT_FALSE(reference.rgba.empty()) << "no reference image at " << ReferencePath("BossTrack");
    const Difference same = Compare(frame, reference);
    EXPECT_TRUE(Matches(same)) << "mean " << same.mean << ", worst tile " << same.worstTile;

    Image blanked = frame;
    const std::uint8_t* sky = frame.At(270, 120);
    for (int y = 260; y < 360; ++y) {
        for (int x = 200; x < 340; ++x) {
            std::copy_n(
                sky, 4,
                &blanked.rgba[(std::size_t(y) * std::size_t(blanked.width) + std::size_t(x)) * 4]);
        }
    }
    EXPECT_FALSE(Matches(Compare(blanked, reference))) << "no drone passed";
}

// A wall bursting: the breakables showcase at 1.4 s, a tenth of a second after the agent's blade
// struck the brick wall, its cut halves flying apart round the agent, against its reference; the
// same frame with the bricks painted over in the road's colour (a wall that never burst) must
// not pass.
TEST_F(RenderTest, WallBurstingLooksLikeTheReference) {
    const fs::path folder = fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" / "render-burst";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path shot = folder / "shot.png";
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(RUSHLINE_BIN_DIR) +
                                "/rushline --scene Scenes/Breakables --seed 1 --screenshot " +
                                shot.string() + " --at 1.4 --seconds 1.4 --data-dir " +
                                (folder / "data").string() + " > " + (folder / "out.txt").string() +
                                " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Image frame = Load(shot);
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    KeepFrame(frame, "WallBurst");
    const Image reference = Load(ReferencePath("WallBurst"));
    ASSERT_FALSE(reference.rgba.empty()) << "no reference image at " << ReferencePath("WallBurst");
    const Difference same = Compare(frame, reference);
    EXPECT_TRUE(Matches(same)) << "mean " << same.mean << ", worst tile " << same.worstTile;

    Image unbroken = frame;
    const std::uint8_t* road = frame.At(300, 800);
    for (int y = 340; y < 560; ++y) {
        for (int x = 100; x < 440; ++x) {
            std::copy_n(
                road, 4,
                &unbroken.rgba[(std::size_t(y) * std::size_t(frame.width) + std::size_t(x)) * 4]);
        }
    }
    EXPECT_FALSE(Matches(Compare(unbroken, reference))) << "no bricks flying passed";
}

// Coins on the track: the loot showcase a third of a second in, the agent riding up to a line of
// gold coins three abreast with the curve of coins beyond, against its reference; the same frame
// with the coins painted over in the road's colour must not pass.
TEST_F(RenderTest, CoinsOnTheTrackLookLikeTheReference) {
    const fs::path folder = fs::path(RUSHLINE_BIN_DIR).parent_path() / "tests" / "render-loot";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path shot = folder / "shot.png";
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(RUSHLINE_BIN_DIR) +
                                "/rushline --scene Scenes/Loot --seed 1 --screenshot " +
                                shot.string() + " --at 0.3 --seconds 0.3 --data-dir " +
                                (folder / "data").string() + " > " + (folder / "out.txt").string() +
                                " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Image frame = Load(shot);
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    KeepFrame(frame, "Loot");
    const Image reference = Load(ReferencePath("Loot"));
    ASSERT_FALSE(reference.rgba.empty()) << "no reference image at " << ReferencePath("Loot");
    const Difference same = Compare(frame, reference);
    EXPECT_TRUE(Matches(same)) << "mean " << same.mean << ", worst tile " << same.worstTile;

    Image withoutCoins = frame;
    const std::uint8_t* road = frame.At(300, 800);
    for (int y = 310; y < 445; ++y) {
        for (int x = 225; x < 340; ++x) {
            std::copy_n(
                road, 4,
                &withoutCoins
                     .rgba[(std::size_t(y) * std::size_t(frame.width) + std::size_t(x)) * 4]);
        }
    }
    EXPECT_FALSE(Matches(Compare(withoutCoins, reference))) << "no coins passed";
}

// The interface showcase drawn over the (empty) world after one second: texts, buttons, check
// box, slider, radial fill and the clipped list, dimmed under the message window that the scene
// opens at start, against its reference. Each fault below changes what a player would see and
// must fail the comparison; a language whose glyphs come after the first frames must still show,
// so the atlas is uploaded again when it fills.
TEST_F(RenderTest, InterfaceShowcaseLooksLikeTheReference) {
    auto registerTypes = [] {
        RegisterUiComponents();
        RegisterAnimationTypes();
        game::RegisterWindowComponents();
        game::RegisterDeviceServiceComponents(); // the language chooser
        game::RegisterShowcaseComponents();
        game::RegisterScreenComponents(); // the game's window set, which the manager names
    };
    registerTypes();
    auto build = [&](const std::function<void(GameObject&)>& fault) {
        PlayerPrefs::Use(PrefsStore::InMemory()); // no language kept from the case before
        Localization::Reset();
        GameObject* scene = Assets::Instantiate("Scenes/InterfaceShowcase");
        EXPECT_NE(scene, nullptr);
        UiSystem::Of(*world);
        if (scene && fault) {
            fault(*scene);
        }
        Frames(60);
        return scene;
    };
    GameObject* scene = build({});
    ASSERT_NE(scene, nullptr);
    const Image frame = FromScreen(*renderer);
    const fs::path out = KeepFrame(frame, "InterfaceShowcase");
    const Image reference = Load(ReferencePath("InterfaceShowcase"));
    ASSERT_FALSE(reference.rgba.empty())
        << "no reference image at " << ReferencePath("InterfaceShowcase");
    const Difference same = Compare(frame, reference);
    EXPECT_TRUE(Matches(same)) << "mean " << same.mean << ", worst tile " << same.worstTile
                               << "; frame in " << out;
    EXPECT_GT(renderer->stats().interfaceDrawCalls, 0);

    // The titles in another script: glyphs placed after the first upload. The panel's title lies
    // under the dimming, the window's in front of it.
    Localization::SetCurrentLanguage("Russian");
    Frames(2);
    const Image russian = FromScreen(*renderer);
    EXPECT_FALSE(Matches(Compare(russian, reference)))
        << "the titles did not change with the language";
    auto brightIn = [&](const char* path, int threshold) {
        const GameObject* object = scene->Find(path);
        EXPECT_NE(object, nullptr) << path;
        const Text* title = object ? object->GetComponent<Text>() : nullptr;
        if (!title) {
            return 0;
        }
        const auto corners = title->rectTransform().GetWorldCorners();
        const glm::vec2 low = title->rectTransform().WorldToScreenPoint(corners[0]);
        const glm::vec2 high = title->rectTransform().WorldToScreenPoint(corners[2]);
        int bright = 0;
        for (int y = int(russian.height - high.y); y < int(russian.height - low.y); ++y) {
            for (int x = int(low.x); x < int(high.x); ++x) {
                bright += russian.At(std::clamp(x, 0, russian.width - 1),
                                     std::clamp(y, 0, russian.height - 1))[0] > threshold;
            }
        }
        return bright;
    };
    // White under half the dimming reads about 127; the panel around it about 15.
    EXPECT_GT(brightIn("Interface/Panel/Title", 90), 100)
        << "the new glyphs of the panel's title are blank";
    EXPECT_GT(brightIn("WindowsController/Canvas/Windows/ShowcaseMessageWindow/Box/Title", 160),
              100)
        << "the new glyphs of the window's title are blank";

    struct Fault {
        const char* name;
        std::function<void(GameObject&)> make;
    };
    const std::vector<Fault> faults = {
        {"no texts",
         [](GameObject& s) {
             for (Text* text : s.GetComponentsInChildren<Text>(true)) {
                 text->SetEnabled(false);
             }
         }},
        {"the title missing",
         [](GameObject& s) { s.Find("Interface/Panel/Title")->SetActive(false); }},
        {"rows spaced wider",
         [](GameObject& s) {
             s.Find("Interface/Panel")->GetComponent<VerticalLayoutGroup>()->spacing = 24;
         }},
        {"no radial fill",
         [](GameObject& s) { s.Find("Interface/Panel/Progress/Fill")->SetActive(false); }},
        {"no panel layer",
         [](GameObject& s) {
             s.Find("Interface/Panel")->GetComponent<engine::Image>()->SetEnabled(false);
         }},
        {"no model on the canvas",
         [](GameObject& s) {
             s.Find("Interface/Panel/Progress/Model/Turntable")->SetActive(false);
         }},
        {"no window", [](GameObject& s) { s.Find("WindowsController")->SetActive(false); }},
        {"no dimming",
         [](GameObject& s) {
             s.Find("WindowsController/Canvas/Windows/Background")
                 ->GetComponent<game::BackgroundController>()
                 ->SetMaxBackgroundAlpha(0.0f);
         }},
    };
    for (const Fault& fault : faults) {
        TearDown();
        SetUp();
        registerTypes();
        build(fault.make);
        const Difference d = Compare(FromScreen(*renderer), reference);
        EXPECT_FALSE(Matches(d)) << fault.name << " passed: mean " << d.mean << ", worst tile "
                                 << d.worstTile;
    }
    Localization::Reset();
    PlayerPrefs::Close();
}

TEST_F(RenderTest, RenderTextureKeepsColourAndAlphaAndReadsBack) {
    Camera& camera = PlainCamera(Color(1, 0, 0, 0.5f));
    camera.SetTargetTexture(RenderTexture::Create("Probe", 64, 32));
    camera.targetTexture()->RequestReadBack();
    Model("Unlit/Color", Color(0, 1, 0, 1), {0, 0, 5});
    Frames(1);
    const auto& pixels = camera.targetTexture()->pixels();
    ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
    auto at = [&](int x, int y) { return &pixels[std::size_t(y * 64 + x) * 4]; };
    EXPECT_EQ(at(0, 0)[0], 255);
    EXPECT_EQ(at(0, 0)[1], 0);
    EXPECT_NEAR(at(0, 0)[3], 128, 1); // the background's alpha is kept
    EXPECT_EQ(at(32, 16)[1], 255);    // the model in the middle
    EXPECT_EQ(at(32, 16)[0], 0);
}

// What each clear mode leaves of the previous camera's picture, and which layers a camera draws.
TEST_F(RenderTest, ClearModesAndCullingMasks) {
    struct Case {
        CameraClearFlags flags;
        bool modelOnHiddenLayer;
        std::array<int, 3> corner; // where the second camera draws nothing
        std::array<int, 3> middle; // where the model is
    };
    const std::vector<Case> cases = {
        {CameraClearFlags::SolidColor, false, {0, 0, 255}, {0, 255, 0}},
        {CameraClearFlags::Depth, false, {255, 0, 0}, {0, 255, 0}},
        {CameraClearFlags::Nothing, false, {255, 0, 0}, {0, 255, 0}},
        {CameraClearFlags::SolidColor, true, {0, 0, 255}, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        auto texture = RenderTexture::Create("Layers", 32, 32);
        texture->RequestReadBack();
        Camera& first = PlainCamera(Color(1, 0, 0, 1));
        first.SetTargetTexture(texture);
        first.SetCullingMask(LayerMask::Nothing());
        first.SetDepth(0);
        Camera& second = PlainCamera(Color(0, 0, 1, 1));
        second.SetTargetTexture(texture);
        second.SetDepth(1);
        second.SetClearFlags(c.flags);
        second.SetCullingMask(~LayerMask::Of(7));
        Model("Unlit/Color", Color(0, 1, 0, 1), {0, 0, 5}, c.modelOnHiddenLayer ? 7 : 0);
        Frames(1);
        const auto& p = texture->pixels();
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_EQ(p[ch], c.corner[std::size_t(ch)]) << int(c.flags);
            EXPECT_EQ(p[std::size_t(16 * 32 + 16) * 4 + std::size_t(ch)], c.middle[std::size_t(ch)])
                << int(c.flags);
        }
    }
}

TEST_F(RenderTest, UnknownShaderWarnsOnceAndDrawsMagenta) {
    Camera& camera = PlainCamera();
    camera.SetTargetTexture(RenderTexture::Create("Magenta", 16, 16));
    camera.targetTexture()->RequestReadBack();
    Model("Toon/Outline", Color(0, 1, 0, 1), {0, 0, 5});
    Frames(3);
    const auto& p = camera.targetTexture()->pixels();
    const std::uint8_t* middle = &p[std::size_t(8 * 16 + 8) * 4];
    EXPECT_GT(middle[0], 200);
    EXPECT_LT(middle[1], 60);
    EXPECT_GT(middle[2], 200);
    const auto mentions = std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.find("Toon/Outline") != std::string::npos;
    });
    EXPECT_EQ(mentions, 1);
}

TEST_F(RenderTest, MemoryTextureChangesShowEveryFrameAndTheSkyTurns) {
    auto frameTexture = Texture2D::Create("Video", 2, 2);
    Camera& camera = PlainCamera();
    camera.SetTargetTexture(RenderTexture::Create("Player", 16, 16));
    camera.targetTexture()->RequestReadBack();
    MeshRenderer& screen = Model("Unlit/Texture", Color::White(), {0, 0, 3});
    screen.material()->SetTexture("_MainTex", "Video");
    for (std::uint8_t level : {std::uint8_t(40), std::uint8_t(200)}) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                frameTexture->SetPixel(x, y, level, level, level);
            }
        }
        frameTexture->Apply();
        Frames(1);
        EXPECT_NEAR(camera.targetTexture()->pixels()[std::size_t(8 * 16 + 8) * 4], level, 2);
    }

    // The sky: turning it moves its glow across the picture.
    TearDown();
    SetUp();
    GameObject* settingsObject = world->CreateObject("Settings");
    auto* settings = settingsObject->AddComponent<RenderSettings>();
    Camera& skyCamera = PlainCamera();
    skyCamera.SetClearFlags(CameraClearFlags::Skybox);
    skyCamera.SetTargetTexture(RenderTexture::Create("Sky", 32, 32));
    skyCamera.targetTexture()->RequestReadBack();
    Frames(1);
    const std::vector<std::uint8_t> before = skyCamera.targetTexture()->pixels();
    settings->skybox()->SetFloat(RenderSettings::SKY_ROTATION, 90.0f);
    Frames(1);
    EXPECT_NE(before, skyCamera.targetTexture()->pixels());
    // Brighter towards the top than at the bottom of the view, and never black.
    EXPECT_GT(before[0] + before[1] + before[2], 30);
}

// A skinned model's parts are drawn where their bones are, and not at all once a bone is gone.
TEST_F(RenderTest, SkinnedPartsFollowTheirBones) {
    Camera& camera = PlainCamera();
    camera.SetTargetTexture(RenderTexture::Create("Skin", 16, 16));
    camera.targetTexture()->RequestReadBack();
    GameObject* figure = world->CreateObject("Figure");
    GameObject* bone = world->CreateObject("Hand", figure);
    bone->transform().SetPosition({0, 0, 5});
    auto* skin = figure->AddComponent<SkinnedMeshRenderer>();
    skin->SetBones({&bone->transform()});
    skin->AddPart(Primitives::Shared("Box"), 0);
    auto material = std::make_shared<Material>("Unlit/Color");
    material->SetColor(Color(0, 1, 0, 1));
    skin->SetSharedMaterial(material);
    const auto& p = camera.targetTexture()->pixels();
    auto middleGreen = [&] { return p[std::size_t(8 * 16 + 8) * 4 + 1]; };
    Frames(1);
    EXPECT_EQ(middleGreen(), 255);
    bone->transform().SetPosition({50, 0, 5}); // the bone moves out of view, the part with it
    Frames(1);
    EXPECT_EQ(middleGreen(), 0);
    bone->transform().SetPosition({0, 0, 5});
    Frames(1);
    EXPECT_EQ(middleGreen(), 255);
    DestroyImmediate(bone);
    Frames(1);
    EXPECT_EQ(middleGreen(), 0);
}

// Counts the pause hooks it receives.
class PauseProbe : public Component {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// The window's events: focus becomes the pause hook, closing asks the game to quit, keys reach
// the input queue, F11 toggles fullscreen.
TEST_F(RenderTest, WindowEventsReachTheGame) {
    auto* probe = world->CreateObject("Probe")->AddComponent<PauseProbe>();
    Input::Reset();
    auto push = [](Uint32 type, Uint8 windowEvent = 0, SDL_Keycode key = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_WINDOWEVENT) {
            e.window.event = windowEvent;
            e.window.windowID = SDL_GetWindowID(environment->window->handle());
        }
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
            e.key.keysym.sym = key;
        }
        SDL_PushEvent(&e);
    };
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // whatever the display sent at start
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    push(SDL_KEYDOWN, 0, SDLK_SPACE);
    environment->window->PumpEvents(world.get());
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));

    Application::ClearQuitRequest();
    push(SDL_QUIT);
    environment->window->PumpEvents(world.get());
    EXPECT_TRUE(Application::quitRequested());
    Application::ClearQuitRequest();

    push(SDL_KEYDOWN, 0, SDLK_F11);
    environment->window->PumpEvents(world.get());
    EXPECT_TRUE(environment->window->fullscreen());
    environment->window->ToggleFullscreen();
    EXPECT_FALSE(environment->window->fullscreen());
    Input::Reset();
}

// An image asset on a material, shifted by the slot's offset: the left half of a red-green
// picture shows green once moved by half its width.
TEST_F(RenderTest, ImageTexturesLoadFromPngWithOffsetAndScale) {
    const fs::path root =
        fs::temp_directory_path() / ("rushline-render-" + std::to_string(::getpid()));
    fs::create_directories(root / "Textures");
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255}; // red, green
    ASSERT_TRUE(stbi_write_png((root / "Textures/Split.png").string().c_str(), 2, 1, 4, pixels, 8));
    Assets::SetRoot(root);
    Camera& camera = PlainCamera();
    camera.SetTargetTexture(RenderTexture::Create("Split", 16, 16));
    camera.targetTexture()->RequestReadBack();
    MeshRenderer& quad = Model("Unlit/Texture", Color::White(), {0, 0, 1.2f});
    quad.material()->SetTexture("_MainTex", "Textures/Split.png");
    quad.material()->SetTextureScale("_MainTex", {0.5f, 1.0f});
    Frames(1);
    const auto& p = camera.targetTexture()->pixels();
    const std::uint8_t* middle = &p[std::size_t(8 * 16 + 8) * 4];
    EXPECT_GT(middle[0], 200); // the middle of the face is a quarter into the picture: red
    quad.material()->SetTextureOffset("_MainTex", {0.5f, 0.0f});
    Frames(1);
    EXPECT_GT(middle[1], 200); // moved on by half: green
    EXPECT_LT(middle[0], 60);
    // A missing picture draws white and says so in an error line.
    quad.material()->SetTexture("_MainTex", "Textures/Missing.png");
    Frames(1);
    EXPECT_GT(middle[0] + middle[1] + middle[2], 700);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("Textures/Missing.png") != std::string::npos;
    }));
    fs::remove_all(root);
}

} // namespace
} // namespace engine
