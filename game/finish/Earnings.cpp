/*
 * Keeps a world's running totals of coins and keys and passes each credit on to the attached
 * holder. Credits made before a holder attaches stay in the totals and are not handed over later.
 */
#include "game/finish/Earnings.h"

#include "engine/core/World.h"

namespace game {

Earnings& Earnings::Of(engine::World& world) {
    if (Earnings* existing = world.GetSystem<Earnings>()) {
        return *existing;
    }
    return world.AddSystem<Earnings>();
}

void Earnings::Attach(IEarnings& holder) {
    if (_holder == nullptr) {
        _holder = &holder;
    }
}

void Earnings::Detach(const IEarnings& holder) {
    // A holder that was refused the place can detach without evicting the one that has it.
    if (_holder == &holder) {
        _holder = nullptr;
    }
}

void Earnings::AddCoins(int value) {
    _coins += value;
    if (_holder) {
        _holder->AddEarnedCoins(value);
    }
}

void Earnings::AddKeys(int value) {
    _keys += value;
    if (_holder) {
        _holder->AddEarnedKeys(value);
    }
}

} // namespace game
