#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/catalogue/StateType.h"
#include "game/ui/screens/ControlType.h"
#include "game/ui/windows/WindowsController.h"
#include "game/units/Unit.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Configs;

// Runs the duel scene as the session and the level will run a level: it gives the agent the
// duel's behaviours, shows the controls of the configured scheme wired to the agent's
// Unit::ChangeState and the fever meter, hands every enemy with a behaviour controller the band of
// its own record in which the agent stands, and stops the run when the agent reaches the finish
// marker. It logs the hits the agent takes and its death.
//
// A scene run on its own has no root object to load the game's configuration bundle, which the
// units need for their hit points: the director loads it when nobody has.
class DuelDirector : public engine::Component {
public:
    static constexpr const char* BUNDLE_PATH = "ext_config/configs/packed_bundle";
    static constexpr const char* IDLE_STATE = "Data/States/Idle";

    DuelDirector() = default;
    // A copy has the designer settings only.
    DuelDirector(const DuelDirector& other);

    // The band of the enemy's own bands (measured ahead of it, toward the agent coming down the
    // track) in which the agent stands, or -1: both ends of a band are excluded, as in Sectors.
    static int BandOfAgent(const Unit& enemy, const Unit& agent);

    // Plays with this scheme instead of the scene's or the bundle's (before the first frame).
    void SetControlType(ControlType type);
    ControlType controlType() const { return _controlType; }

    bool finished() const { return _finished; }
    Unit* agent() const { return _agent.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    std::optional<ControlType> SceneControlType() const;
    static ControlType ConfiguredControlType();
    void ShowPlayWindows(Unit& agent);
    void DriveEnemies(const Unit& agent);
    void Finish(Unit& agent);
    void OnAgentDamage(float fraction);
    void OnAgentDie();

    // Designer settings.
    engine::ObjectRef<Unit> _agentRef;
    engine::ObjectRef<WindowsController> _windows;
    engine::ObjectRef<engine::Transform> _finishMarker;
    std::vector<StateType> _behaviours{StateType::Shoot, StateType::Defence};
    float _quitAfterFinish = 2.0f; // seconds from the finish until the run ends; < 0 never
    // The control scheme by name ("Buttons", "Slider", "Hold"); empty plays the bundle's
    // "@control_type", as a level does.
    std::string _controlTypeName;

    engine::Ref<Unit> _agent;
    ControlType _controlType = ControlType::Buttons;
    bool _controlTypeSet = false;
    std::shared_ptr<Configs> _ownBundle; // the bundle this director loaded, if it did
    bool _started = false;
    bool _finished = false;
    float _sinceFinish = 0.0f;
};

} // namespace game
