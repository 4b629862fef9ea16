#pragma once

#include "engine/core/Component.h"

namespace game {

class Unit;

// The script of a showcase scene of the track's objects, which has no level and no player: it
// puts the agent on its object into its breaking behaviour at the start, as the player's
// controls would, and into its defence once it has run past `defendFrom` along the track (a
// player raising the shield before an exploder); and every physics tick it hands every enemy
// with a behaviour controller the agent's distance band it stands in, as the level does. The
// behaviours then run the agent and break what comes within its reach.
class ShowcaseRun : public engine::Component {
public:
    bool breaking() const { return _breaking; }   // the agent runs its breaking behaviour
    bool defending() const { return _defending; } // and, past defendFrom, its defence

    void FixedUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Change(Unit& agent, std::size_t index);
    void SteerEnemies(const Unit& agent) const;

    float _defendFrom = -1.0f; // track z past which the agent defends; below 0, never
    bool _breaking = false;
    bool _defending = false;
};

} // namespace game
