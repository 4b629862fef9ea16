#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/Level.h"
#include "game/units/Unit.h"

#include <string>

namespace game {

// Plays a level placed in a scene of its own, without the session: it puts the agent at the
// level's start, hands the level the agent and plays it, and logs what becomes of it: the boss's
// death on a boss level, the victory or the defeat. The run ends `quitAfterOutcome` seconds
// after the outcome (never when negative). The agent's behaviours and controls are the scene's
// director's (DuelDirector on the same object, before this component).
class LevelPlay : public engine::Component {
public:
    LevelPlay() = default;
    // A copy has the designer settings only.
    LevelPlay(const LevelPlay& other);

    // "won", "lost" or "" while the level goes on.
    const std::string& outcome() const { return _outcome; }
    bool bossDown() const { return _bossDown; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void HearBoss();
    void OnBossDie();
    void Outcome(const std::string& outcome);

    // Designer settings.
    engine::ObjectRef<Level> _level;
    engine::ObjectRef<Unit> _agent;
    float _quitAfterOutcome = 3.0f;

    engine::Ref<Unit> _boss;
    bool _started = false;
    bool _bossDown = false;
    std::string _outcome;
    float _sinceOutcome = 0.0f;
};

} // namespace game
