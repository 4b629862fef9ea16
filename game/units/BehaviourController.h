#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Unit;

// Lets the level pick an enemy's behaviour by the agent's distance band it stands in: band i
// runs the enemy's state i. Since the machine ignores a request for the kind already running,
// the enemy changes behaviour only when it crosses into a band of another kind.
class BehaviourController : public engine::Component {
public:
    // Changes the owner to its state at index; an index outside its list is ignored.
    void SetStateIndex(int index);
    Unit* owner() const { return _owner.get(); }

    void Awake() override;

private:
    engine::Ref<Unit> _owner;
};

} // namespace game
