#pragma once

#include "tests/game/units/UnitWorld.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/ui/windows/WindowComponents.h"
#include "game/ui/windows/WindowsController.h"

namespace game::testing {

// The game's window manager on a 540 x 960 screen with the input system in front of the
// interface, as the game has them, beside the units' world: windows take the pointer the
// player's way (Input::Enqueue), and their buttons drive a real agent.
class PlayWindowsWorld : public UnitWorld {
protected:
    PlayWindowsWorld() {
        static const bool registered = [] {
            engine::RegisterUiComponents();
            RegisterWindowComponents();
            RegisterScreenComponents();
            return true;
        }();
        (void)registered;
        world.AddSystem<engine::InputSystem>();
        engine::UiSystem::Of(world);
        Road();
        engine::GameObject* made = engine::Assets::Instantiate("Windows/WindowsController");
        windows = made->GetComponent<WindowsController>();
        windows->Init();
    }
    ~PlayWindowsWorld() override { engine::Input::Reset(); }

    // The agent with the behaviours a level would give it.
    Unit* ArmedAgent(const std::vector<StateType>& behaviours) {
        Unit* agent = Agent();
        agent->LoadStates(behaviours);
        return agent;
    }

    static glm::vec2 Centre(const engine::GameObject& object) {
        const engine::RectTransform& rt = *object.GetComponent<engine::RectTransform>();
        const auto c = rt.GetWorldCorners();
        return rt.WorldToScreenPoint((c[0] + c[2]) * 0.5f);
    }
    // The mouse goes down on the point at the next frame (and stays down).
    void PressAt(glm::vec2 at) {
        engine::Input::Enqueue(engine::InputEvent::PointerDown(0, at));
        Steps(1);
    }
    void ReleaseAt(glm::vec2 at) {
        engine::Input::Enqueue(engine::InputEvent::PointerUp(0, at));
        Steps(1);
    }
    void Tap(glm::vec2 at) {
        PressAt(at);
        ReleaseAt(at);
    }

    WindowsController* windows = nullptr;
};

} // namespace game::testing
