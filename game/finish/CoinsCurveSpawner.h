#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

class Coin;

// Lays rows of coins along the designer's path on the same object (a straight one for a line of
// coins): a row every `spawnInterval` metres from the path's start, each row one coin at the
// path's point plus `spawnOffset` and one more at each of the `addSpawns` offsets from it.
class CoinsCurveSpawner : public engine::Component {
public:
    // Makes the coins under `holder` and gives them row by row, each row's first coin first. A
    // spawner without a path, a coin template or an interval above 0 makes none and says so.
    std::vector<Coin*> SpawnCoins(engine::GameObject& holder);

    // The coins of every active spawner in `root`'s tree, under `holder`, each coin's OnCollect
    // wired to `onCollect`.
    static std::vector<Coin*> SpawnAll(engine::GameObject& root, engine::GameObject& holder,
                                       const std::function<void(int)>& onCollect);

    void Reflect(engine::Reflector& r) override;

private:
    engine::AssetRef<engine::Template> _coin;
    float _spawnInterval = 1.0f;
    glm::vec3 _spawnOffset{0.0f};
    std::vector<glm::vec3> _addSpawns;
};

} // namespace game
