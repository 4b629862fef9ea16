/*
 * Lays coins at even distances along the path on this object, with further coins at fixed offsets
 * from each, and returns them in the order they were made. SpawnAll does this for the spawners
 * below a root and connects their coins to one listener. The coins are made under the holder, not
 * under the spawner. A missing path, a bad setting or an unusable template is logged and ends that
 * spawner's work, while SpawnAll goes on with the next.
 */
#include "game/finish/CoinsCurveSpawner.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/path/BezierPath.h"
#include "game/finish/Coin.h"
#include "game/util/Log.h"

#include <cmath>
#include <exception>
#include <string>

namespace game {

namespace {
const glm::quat NO_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};
} // namespace

void CoinsCurveSpawner::Reflect(engine::Reflector& r) {
    r.Field("coin", _coin);
    r.Field("spawnInterval", _spawnInterval);
    r.Field("spawnOffset", _spawnOffset);
    r.Field("addSpawns", _addSpawns);
}

std::vector<Coin*> CoinsCurveSpawner::SpawnCoins(engine::GameObject& holder) {
    std::vector<Coin*> coins;
    const std::string where = "Coins along \"" + gameObject().path() + "\"";
    const auto* path = GetComponent<engine::BezierPath>();
    if (path == nullptr) {
        Log::Error(where + ": there is no path on the object; no coins laid");
        return coins;
    }
    if (!_coin) {
        Log::Error(where + ": no coin template is set; no coins laid");
        return coins;
    }
    // The negated comparison also refuses NaN. An interval of 0 would divide by zero below, and
    // infinity would give no rows without a word.
    if (!(_spawnInterval > 0.0f) || !std::isfinite(_spawnInterval)) {
        Log::Error(where + ": spawnInterval " + std::to_string(_spawnInterval) +
                   " is not a distance above 0; no coins laid");
        return coins;
    }
    const float length = path->length();
    // A length of 10 at interval 3 gives 4 rows, at 0, 3, 6 and 9. A length of 9 gives 3 rows,
    // with none at the path's very end.
    const int rows = int(std::ceil(length / _spawnInterval));
    // Makes one coin; false tells the loops to stop, since the remaining coins use the same
    // template and could repeat the same error for each place.
    const auto place = [&](const glm::vec3& point) {
        engine::GameObject* made = nullptr;
        try {
            made = engine::Assets::Instantiate(*_coin, &holder, point, NO_ROTATION);
        } catch (const std::exception& e) {
            Log::Error(where + ": the coin \"" + _coin->path() + "\" was not made: " + e.what());
            return false;
        }
        Coin* coin = made ? made->GetComponent<Coin>() : nullptr;
        if (coin == nullptr) {
            Log::Error(where + ": the template \"" + _coin->path() + "\" has no Coin");
            if (made) {
                // Otherwise the object without a Coin would be left behind in the holder.
                engine::DestroyImmediate(made);
            }
            return false;
        }
        coins.push_back(coin);
        return true;
    };
    for (int row = 0; row < rows; ++row) {
        // The offsets are added as they stand, not turned to follow the path's direction.
        const glm::vec3 point =
            path->PointAtDistance(float(row) * _spawnInterval, engine::EndOfPath::Stop) +
            _spawnOffset;
        if (!place(point)) {
            // Coins laid before the failure are kept and returned.
            return coins;
        }
        for (const glm::vec3& offset : _addSpawns) {
            if (!place(point + offset)) {
                return coins;
            }
        }
    }
    return coins;
}

std::vector<Coin*> CoinsCurveSpawner::SpawnAll(engine::GameObject& root, engine::GameObject& holder,
                                               const std::function<void(int)>& onCollect) {
    std::vector<Coin*> all;
    for (CoinsCurveSpawner* spawner : root.GetComponentsInChildren<CoinsCurveSpawner>(false)) {
        for (Coin* coin : spawner->SpawnCoins(holder)) {
            if (onCollect) {
                // The listener is registered under the holder, so RemoveAll(&holder) on a coin's
                // event drops it.
                coin->OnCollect.Add(&holder, onCollect);
            }
            all.push_back(coin);
        }
    }
    return all;
}

} // namespace game
