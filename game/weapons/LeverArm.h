#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialDescription.h"
#include "engine/render/Renderer.h"
#include "game/weapons/BreakableTarget.h"

#include <memory>

namespace game {

// A switch beside the track that the agent's blow throws over, once: its lamp (material slot 2 of
// its renderer) changes colour, its handle swings to the other side, and OnChangeState tells
// whoever listens (a lever-armed trampoline) the new position. `isActive` is the designer's
// starting position, which the blow does not change; the position it shows now is `switcherState`.
class LeverArm : public BreakableTarget {
public:
    static constexpr std::size_t LAMP_SLOT = 2;
    static constexpr float HANDLE_SWING_TIME = 0.2f; // seconds the handle takes to swing over

    LeverArm() = default;
    // A copy has the designer settings and no listeners.
    LeverArm(const LeverArm& other);

    engine::Event<bool> OnChangeState;

    // Shows a position and tells the listeners.
    void SetSwitcherState(bool active);
    bool IsActive() const { return _isActive; }
    bool switcherState() const { return _switcherIsInActiveState; }

    void Awake() override;
    void Start() override; // shows the starting position
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Break(const glm::vec3& point) override;

private:
    void Show(bool active, float swingTime);

    engine::ObjectRef<engine::Renderer> _renderer;
    engine::MaterialDescription _inactiveMaterial;
    engine::MaterialDescription _activeMaterial;
    bool _isActive = false;
    // The handle's pivot and how far it leans to either side (degrees about its own x axis:
    // forward when active, back when not); no handle, no swing.
    engine::ObjectRef<engine::Transform> _handle;
    float _handleAngle = 35.0f;

    bool _switcherIsInActiveState = false;
    std::shared_ptr<engine::Material> _inactive; // made from the descriptions when woken
    std::shared_ptr<engine::Material> _active;
    bool _lampWarned = false; // a renderer without the lamp's slot is reported once
};

} // namespace game
