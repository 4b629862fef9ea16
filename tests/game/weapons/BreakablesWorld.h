#pragma once

#include "tests/game/units/UnitWorld.h"

#include "engine/tween/TweenPlayer.h"
#include "game/movement/PlayerMovement.h"
#include "game/units/ITarget.h"
#include "game/units/Unit.h"

#include <memory>
#include <vector>

#include <string>

namespace game::testing {

// Runs its unit every physics tick, as the running behaviours do.
class Runs : public engine::Component {
public:
    void FixedUpdate() override {
        if (Unit* unit = GetComponent<Unit>(); unit && unit->IsAlive() && unit->movement()) {
            unit->movement()->Run();
        }
    }
};

// The units' world with the game's obstacle templates: their glowing bands and fireballs are
// tweened, so the tween components are known too. Counts what a target reports at its end.
class BreakablesWorld : public UnitWorld {
protected:
    BreakablesWorld() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::RegisterTweenComponents();
        }
        Road();
        Steps(1); // the world is the current one from its first frame on
    }

    engine::GameObject* Place(const std::string& path, const glm::vec3& position) {
        return engine::Assets::Instantiate(path, nullptr, position,
                                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    template <class T> T* PlaceWith(const std::string& path, const glm::vec3& position) {
        return Place(path, position)->GetComponentInChildren<T>(true);
    }
    // Counts the target's OnDie.
    int* CountDeaths(ITarget& target) {
        auto count = std::make_shared<int>(0);
        deathCounts.push_back(count);
        target.OnDie().Add(count.get(), [count] { ++*count; });
        return count.get();
    }

    std::vector<std::shared_ptr<int>> deathCounts;
};

} // namespace game::testing
