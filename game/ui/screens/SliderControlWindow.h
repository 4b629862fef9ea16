#pragma once

#include "engine/core/Ref.h"
#include "game/ui/screens/ControlWindow.h"
#include "game/ui/screens/StackedWindow.h"

namespace game {

class SliderControl;

// The slider scheme: the level's behaviours on a slider along the bottom of the screen (the
// SliderControl under "View/SliderControl"). A press on a behaviour or a drag of the handle
// chooses; the handle follows the agent's behaviour. No behaviour is active until the agent's
// first change, and the handle shows only from then on.
class SliderControlWindow : public StackedWindow<ControlWindow> {
public:
    static constexpr const char* CONTROL_PATH = "View/SliderControl";

    SliderControlWindow() = default;
    // A copy finds its own control and has no listeners.
    SliderControlWindow(const SliderControlWindow& other) : StackedWindow<ControlWindow>(other) {}

    engine::Event<const std::shared_ptr<State>&>& OnButtonClick() override {
        return _onButtonClick;
    }
    SliderControl* control() const { return _control.get(); }

    void OnDestroy() override;

protected:
    void OnInit() override;
    void OnShowWith(StateList states, Unit* agent) override;
    void OnHided() override;
    void OnAgentChangedState() override { SyncControlView(); }

private:
    void OnSelectedState(const std::shared_ptr<State>& state) { _onButtonClick.Invoke(state); }
    // Marks the item of the agent's behaviour (by kind).
    void SyncControlView();
    void ListenToControl(bool listen);

    engine::Event<const std::shared_ptr<State>&> _onButtonClick;
    engine::Ref<SliderControl> _control;
};

} // namespace game
