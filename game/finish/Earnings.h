#pragma once

#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace game {

// What keeps the coins and keys earned in a level until they are paid into the save: the
// session of the attempt.
class IEarnings {
public:
    virtual ~IEarnings() = default;
    virtual void AddEarnedCoins(int value) = 0;
    virtual void AddEarnedKeys(int value) = 0;
};

// The world's way from the track's pickups and loot to the session, which stands above them:
// the session attaches itself while it lives, and a coin, key or loot spawner credits through
// here. Every credit is also counted here, so that a scene run on its own or a test without a
// session still sees what was earned.
class Earnings : public engine::WorldSystem {
public:
    // The world's earnings, made when the world has none yet.
    static Earnings& Of(engine::World& world);

    // The first holder attached keeps the place until it detaches.
    void Attach(IEarnings& holder);
    void Detach(const IEarnings& holder);
    IEarnings* holder() const { return _holder; }

    void AddCoins(int value);
    void AddKeys(int value);
    // Everything credited in this world, whether a holder was there or not.
    int coinsCredited() const { return _coins; }
    int keysCredited() const { return _keys; }

    void OnShutdown() override { _holder = nullptr; }

private:
    IEarnings* _holder = nullptr;
    int _coins = 0;
    int _keys = 0;
};

} // namespace game
