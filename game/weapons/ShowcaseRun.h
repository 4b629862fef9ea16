#pragma once

#include "engine/core/Component.h"

namespace game {

class Unit;

// The script of a showcase scene of the track's objects, which has no level and no player: it
// puts the agent on its object into its breaking behaviour at the start, as the player's
// controls would, and every physics tick hands every enemy with a behaviour controller the
// agent's distance band it stands in, as the level does. The breaking behaviour then runs the
// agent and breaks what comes within its reach.
class ShowcaseRun : public engine::Component {
public:
    bool breaking() const { return _breaking; } // the agent runs its breaking behaviour

    void FixedUpdate() override;

private:
    void StartBreaking(Unit& agent);
    void SteerEnemies(const Unit& agent) const;

    bool _breaking = false;
};

} // namespace game
