#pragma once

#include <map>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class UiSystem;

// One pointer in one frame: where it is and whether it went down, is held or came up.
struct PointerSample {
    int id = 0; // 0 the mouse, 1.. touch fingers
    glm::vec2 position{0.0f};
    bool down = false;
    bool held = false;
    bool up = false;
};

// Where the interface's pointers come from: the game's input by default, a script in tests.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    virtual void Poll(std::vector<PointerSample>& out) = 0;
};

// Reads engine::Input: the mouse as pointer 0 (also while not pressed, for hovering) and the
// touch fingers.
class InputPointerSource : public PointerSource {
public:
    void Poll(std::vector<PointerSample>& out) override;
};

// Turns each frame's pointer samples into the interface's pointer events, per pointer: enter
// and exit as the object under it changes, down on the object that takes it, up and click when
// it comes up (a click only over the object that took the down), and begin-drag, drag and
// end-drag once it has moved far enough while held. What is under a pointer is the interface's
// top raycast hit, looked up again after every handler, since handlers may destroy things.
class PointerDispatch {
public:
    PointerDispatch();
    ~PointerDispatch();
    PointerDispatch(const PointerDispatch&) = delete;
    PointerDispatch& operator=(const PointerDispatch&) = delete;

    // One frame of pointer input over the interface of ui.
    void Process(std::span<const PointerSample> samples, const UiSystem& ui);

    // A pointer must move this far (pixels) from where it went down before a drag begins.
    float dragThreshold = 10.0f;

private:
    struct PointerState;
    void ProcessPointer(const PointerSample& sample, PointerState& state, const UiSystem& ui);

    std::map<int, std::unique_ptr<PointerState>> _pointers; // by pointer id
};

} // namespace engine
