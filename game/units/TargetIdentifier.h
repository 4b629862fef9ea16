#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace game {

class Unit;

// Sits on the agent and gives it the heads-up target markers: the marker window is shown, with
// the agent as its owner, when the identifier is made, and closed when the agent dies.
//
// Units never include the windows: the marker window's layer hands its show and close at start
// through SetMarkerHooks, the documented single instance of these hooks (a run has one window
// manager); until it does, an identifier shows nothing.
class TargetIdentifier : public engine::Component {
public:
    struct MarkerHooks {
        std::function<void(Unit& owner)> show;
        std::function<void(Unit& owner)> close;
    };
    static void SetMarkerHooks(MarkerHooks hooks) { Hooks() = std::move(hooks); }
    static const MarkerHooks& markerHooks() { return Hooks(); }

    Unit* owner() const { return _owner.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static MarkerHooks& Hooks();
    void OnOwnerDie();

    engine::Ref<Unit> _owner;
};

} // namespace game
