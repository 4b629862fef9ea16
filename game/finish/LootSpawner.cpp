#include "game/finish/LootSpawner.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfLootSpawn.h"
#include "game/finish/Earnings.h"
#include "game/finish/LootCoin.h"
#include "game/util/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace game {

LootSpawner::LootSpawner(const LootSpawner& other)
    : engine::Component(other), _confPath(other._confPath),
      _coinsCountInPart(other._coinsCountInPart), _delayAroundSpawn(other._delayAroundSpawn) {}

void LootSpawner::Reflect(engine::Reflector& r) {
    r.Field("confPath", _confPath);
    r.Field("coinsCountInPart", _coinsCountInPart);
    r.Field("delayAroundSpawn", _delayAroundSpawn);
}

// Looked up at the first frame rather than when made: a scene may load the bundle as it wakes.
void LootSpawner::Start() {
    conf();
}

const ConfLootSpawn* LootSpawner::conf() {
    if (_lookedUp) {
        return _conf.get();
    }
    try {
        Configs* configs = Configs::Game();
        if (!configs) {
            throw std::runtime_error("no configuration bundle is loaded");
        }
        _conf = configs->Get<ConfLootSpawn>(_confPath);
        _lookedUp = true;
    } catch (const std::exception& e) {
        Log::Error("Loot of \"" + gameObject().path() + "\" has no record \"" + _confPath +
                   "\": " + e.what());
        _lookedUp = Configs::Game() != nullptr; // a bundle loaded later is asked again
    }
    return _conf.get();
}

// The coins are credited before any piece is seen. A record's negative amount would take
// coins the player has earned away: it credits nothing and says so.
void LootSpawner::SpawnLoot() {
    const ConfLootSpawn* record = conf();
    if (record == nullptr || record->templates.empty()) {
        return;
    }
    ++_spawnCount;
    if (record->itemsCount > 0) {
        StartRoutine(Spawn(_conf));
    }
    if (record->amount < 0) {
        Log::Error("Loot of \"" + gameObject().path() + "\": the record \"" + _confPath +
                   "\" gives " + std::to_string(record->amount) + " coins; nothing credited");
        return;
    }
    Earnings::Of(world()).AddCoins(record->amount);
}

// A part of less than one piece would never finish the throw: it throws one at a time. The
// parts keep to the delay's beat from the first one (each leaves at the first frame at or past
// its time), so that waits rounded up to whole frames do not add up over the throw.
engine::Routine LootSpawner::Spawn(std::shared_ptr<const ConfLootSpawn> conf) {
    const int part = std::max(1, _coinsCountInPart);
    const bool paced = _delayAroundSpawn > 0.0f && std::isfinite(_delayAroundSpawn);
    const double start = engine::Time::time();
    int spawned = 0;
    for (int step = 1; spawned < conf->itemsCount; ++step) {
        for (int i = 0; i < part && spawned < conf->itemsCount; ++i, ++spawned) {
            Throw(*conf);
        }
        if (paced) {
            const double next = start + double(step) * double(_delayAroundSpawn);
            co_await engine::Until{[next] { return engine::Time::time() >= next - 1e-6; }};
        } else {
            co_await engine::NextFrame{};
        }
    }
}

// A piece whose template is missing or broken is an error line; the others still fly.
void LootSpawner::Throw(const ConfLootSpawn& conf) {
    const int pick = engine::Random::Range(0, int(conf.templates.size()));
    const std::string& path = conf.templates[std::size_t(pick)].templatePath;
    engine::GameObject* piece = nullptr;
    try {
        piece = engine::Assets::Instantiate(path, gameObject().parent(), transform().position(),
                                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } catch (const std::exception& e) {
        Log::Error("Loot of \"" + gameObject().path() + "\": the piece \"" + path +
                   "\" was not made: " + e.what());
        return;
    }
    if (piece == nullptr) {
        return;
    }
    ++_piecesThrown;
    if (LootCoin* coin = piece->GetComponent<LootCoin>()) {
        coin->Move();
    } else {
        Log::Error("Loot of \"" + gameObject().path() + "\": the piece \"" + path +
                   "\" has no LootCoin; it stays where it was made");
    }
}

} // namespace game
