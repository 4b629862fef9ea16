#pragma once

#include "engine/core/Component.h"
#include "game/units/TargetRef.h"

namespace game {

class IDestructible;
class Unit;

// The script of a showcase scene of the track's objects: it plays the agent and the level until
// the game's own pieces for them are in place. Every physics tick the agent on its object runs;
// whatever breakable comes within `reach` ahead of it is struck with the melee weapon and broken
// at the blow's moment, where the blow lands on it; and every enemy with a behaviour controller
// is handed the agent's distance band it stands in, as the level does, so that enemies pick their
// behaviour as the agent comes.
class ShowcaseRun : public engine::Component {
public:
    int broken() const { return _broken; } // breakables struck down so far

    void FixedUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    IDestructible* NextBreakable(const Unit& agent) const;
    void Strike(Unit& agent, IDestructible& target);
    void SteerEnemies(const Unit& agent) const;

    float _reach = 4.0f; // metres ahead along the track at which a swing starts
    bool _run = true;
    int _broken = 0;
    TargetRef _striking; // the breakable the swing in progress is meant for
};

} // namespace game
