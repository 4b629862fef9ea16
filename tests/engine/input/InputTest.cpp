/*
 * Checks how queued input events become the per-frame state that game code polls. Events are
 * enqueued at any time and take effect together at the next BeginFrame, so the tests repeat one
 * pattern: enqueue, begin a frame, read. On top of that they cover touches and the mouse, named
 * buttons loaded from JSON, and the translation of SDL events. One test runs the same gesture
 * through an InputSystem twice, once as window events and once from the injector, and expects
 * identical frames.
 */
#include "engine/input/Input.h"
#include "engine/assets/AssetError.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Input is static state shared by the whole process, so it is reset on both sides of a test;
// otherwise a held key or a loaded binding would leak into the next one.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// Down, held and up, frame by frame, for one key, as a string per frame: "D" down, "H" held,
// "U" up.
std::string KeyFrame(KeyCode key) {
    std::string s;
    s += Input::GetKeyDown(key) ? "D" : "-";
    s += Input::GetKey(key) ? "H" : "-";
    s += Input::GetKeyUp(key) ? "U" : "-";
    return s;
}

// Down and up report the changes within a frame, while held reports the state at its end. A press
// and release between two frames thus reads "D-U": the tap is not lost although the key is never
// seen held. Release followed by press reads "DHU".
TEST_F(InputTest, KeyIsDownThenHeldThenUpAcrossFrames) {
    struct Case {
        const char* name;
        std::vector<std::vector<InputEvent>> frames; // events queued before each frame
        std::vector<std::string> expected;
    };
    const InputEvent down = InputEvent::KeyDown(KeyCode::Space);
    const InputEvent up = InputEvent::KeyUp(KeyCode::Space);
    const std::vector<Case> cases = {
        {"press, hold, release", {{down}, {}, {up}, {}}, {"DH-", "-H-", "--U", "---"}},
        {"pressed and released between frames", {{down, up}, {}}, {"D-U", "---"}},
        {"key repeat while held is not a new press", {{down}, {down}, {up}}, {"DH-", "-H-", "--U"}},
        {"release without press", {{up}, {}}, {"---", "---"}},
        {"released and pressed again between frames",
         {{down}, {up, down}, {}},
         {"DH-", "DHU", "-H-"}},
    };
    for (const Case& c : cases) {
        // Cases share the Space key, so one that ends with it held would spoil the next.
        Input::Reset();
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            for (const InputEvent& e : c.frames[f]) {
                Input::Enqueue(e);
            }
            Input::BeginFrame();
            EXPECT_EQ(KeyFrame(KeyCode::Space), c.expected[f]) << c.name << ", frame " << f;
        }
    }
}

// Pointer 0 is both the mouse and a touch. Moving it without pressing changes the mouse position
// but lists no touch.
TEST_F(InputTest, PointersAreTouchesWithPhasesAndTheMouseIsPointerZero) {
    Input::Enqueue(InputEvent::PointerMove(0, {5, 6})); // hover: position only
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(5, 6));

    Input::Enqueue(InputEvent::PointerDown(0, {10, 20}));
    Input::Enqueue(InputEvent::PointerDown(2, {100, 200}));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);

    Input::Enqueue(InputEvent::PointerMove(0, {15, 20}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the last position: (15,20) - (10,20) = (5,0). Finger 2 got no
    // event in this frame, so it reads Stationary.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    Input::Enqueue(InputEvent::PointerUp(0, {16, 21}));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 2); // a lifted pointer is still listed in its frame
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The release event carries a position too, and it moves the pointer even though the button is
    // going up.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(16, 21));

    // The ended touch leaves the list one frame after its release, and finger 2 moves up to index
    // 0. Follow a finger by fingerId, not by index.
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0); // out of range: a default touch
}

// A button may list several keys, and any one of them is enough: W alone triggers Jump here while
// Space is never touched.
TEST_F(InputTest, NamedButtonsFollowTheirKeysAndPointerZero) {
    Input::LoadButtonsFromJson(R"({"Jump": ["space", "w"], "Fire": ["mouse 0"]})",
                               "Input/Buttons.json");
    Input::Enqueue(InputEvent::KeyDown(KeyCode::W));
    Input::Enqueue(InputEvent::PointerDown(0, {1, 1}));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Fire"));
    EXPECT_FALSE(Input::GetButton("Missing")); // unknown names read false
    Input::Enqueue(InputEvent::KeyUp(KeyCode::W));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTest, ShippedButtonsBindJumpToTheSpaceBar) {
    Input::Reset();
    EXPECT_TRUE(Input::HasButton("Jump")); // built in, before any file is read
    const std::string file = std::string(RUSHLINE_SOURCE_DIR) + "/content/Input/Buttons.json";
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The buffer is cut to the number of bytes read, so the parser does not meet the unused zero
    // bytes at its end.
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    Input::LoadButtonsFromJson(text, "Input/Buttons.json");
    Input::Enqueue(InputEvent::KeyDown(KeyCode::Space));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

// A bad file raises an AssetError that names both the file and the offending entry. Bindings are
// replaced only by a file that loads completely, so Jump must still exist after all these
// failures.
TEST_F(InputTest, BrokenButtonFilesNameTheProblemAndKeepTheOldBindings) {
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"{", "invalid JSON"},
        {"[]", "expected an object"},
        {R"({"Jump": "space"})", "Jump: expected a list"},
        {R"({"Jump": [3]})", "Jump: expected a key name"},
        {R"({"Jump": ["spacebar"]})", "Jump: unknown key \"spacebar\""},
        {R"({"Jump": [1e400]})", "number overflow parsing '1e400'"},
        {"{\"Jump\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than"},
    };
    for (const auto& [text, reason] : cases) {
        try {
            Input::LoadButtonsFromJson(text, "Input/Buttons.json");
            // Reached only when loading did not throw, which is a failure in this test.
            ADD_FAILURE() << text << " was accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Input/Buttons.json"), std::string::npos);
        }
    }
    EXPECT_TRUE(Input::HasButton("Jump"));
}

// The window's events and the injector's arrive through the same queue, so a script gives the
// same frames as the player's hands.
TEST_F(InputTest, InjectedInputReadsLikeWindowInput) {
    // Runs five frames and writes each as text: key state, "P" while pointer 0 is present, and the
    // mouse height. The pump is called once per Step, so drive sees frame numbers starting at 1.
    auto record = [](auto drive) {
        World world;
        auto& system = world.AddSystem<InputSystem>();
        std::vector<std::string> frames;
        std::uint64_t frame = 0;
        system.SetEventPump([&] { drive(++frame); });
        for (int i = 0; i < 5; ++i) {
            world.Step();
            frames.push_back(KeyFrame(KeyCode::Space) + (Input::GetPointer(0) ? "P" : "-") +
                             std::to_string(int(Input::mousePosition().y)));
        }
        return frames;
    };
    const auto real = record([](std::uint64_t frame) {
        SDL_Event e{};
        if (frame == 2) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_SPACE;
            Input::Enqueue(*SdlInput::Translate(e, 540, 960));
            // Cleared because SDL_Event is a union: the key fields would otherwise remain as stray
            // values in the button event.
            e = SDL_Event{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 10;
            e.button.y = 60; // 60 from the top is 900 from the bottom
            Input::Enqueue(*SdlInput::Translate(e, 540, 960));
        }
        if (frame == 4) {
            e.type = SDL_KEYUP;
            e.key.keysym.sym = SDLK_SPACE;
            Input::Enqueue(*SdlInput::Translate(e, 540, 960));
        }
    });
    const auto injected = [&] {
        World world;
        auto& system = world.AddSystem<InputSystem>();
        // Press on frame 2 and hold for two frames, so the release falls on frame 4 as in the SDL
        // script above. The pointer is pressed on frame 2 and never lifted, hence the "P" up to
        // the last frame.
        system.injector().HoldKey(2, KeyCode::Space, 2);
        system.injector().PressPointer(2, 0, {10, 900});
        std::vector<std::string> frames;
        for (int i = 0; i < 5; ++i) {
            world.Step();
            frames.push_back(KeyFrame(KeyCode::Space) + (Input::GetPointer(0) ? "P" : "-") +
                             std::to_string(int(Input::mousePosition().y)));
        }
        // Everything scripted must have been delivered by now, with nothing left waiting for a
        // later frame.
        EXPECT_TRUE(system.injector().empty());
        return frames;
    }();
    EXPECT_EQ(real, injected);
    // The first entry also shows that a run starts fresh: the SDL run ended with pointer 0 still
    // down at height 900, yet this one begins with no pointer and a height of 0.
    EXPECT_EQ(injected,
              (std::vector<std::string>{"----0", "DH-P900", "-H-P900", "--UP900", "---P900"}));
}

// SDL gives finger positions as fractions of the window measured from the top, while Input uses
// pixels from the bottom. In a 540 x 960 window, (0.5, 0.25) becomes 270 and (1 - 0.25) x 960 =
// 720. Finger ids are arbitrary numbers such as 77 and are mapped to pointers from 1, leaving 0 to
// the mouse.
TEST_F(InputTest, TouchFingersBecomePointersFromOneUp) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    const auto down = SdlInput::Translate(e, 540, 960);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->pointer, 1);
    EXPECT_EQ(down->position, glm::vec2(270, 720));
    e.type = SDL_FINGERUP;
    const auto up = SdlInput::Translate(e, 540, 960);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, InputEvent::Kind::PointerUp);
    // The lift must give the same pointer as the press, or the touch would never end.
    EXPECT_EQ(up->pointer, 1);
    // Touch-made mouse events are not a second pointer 0.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;
    // SDL can also report a touch as a mouse event. Translate returns no event for those, so one
    // finger is not counted twice.
    EXPECT_FALSE(SdlInput::Translate(e, 540, 960));
}

} // namespace
} // namespace engine
