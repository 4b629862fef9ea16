#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

class CoinsCounterWindow;
class ScreenCoin;

// A handful of coins that spring up over a window and fly into the coin counter when a payout is
// handed over. It lives on the window's own object, one for the window's life: a later payout
// makes its coins afresh on the same component (ScreenCoins::On), and the coins go when the
// window is hidden.
class ScreenCoins : public engine::Component {
public:
    static constexpr const char* COIN_TEMPLATE = "Windows/Effects/FlyingCoin";
    static constexpr const char* FLY_SOUND = "CoinsFly";
    static constexpr int REWARD_COINS = 15;    // what the end windows fly
    static constexpr float COIN_SIZE = 34.0f;  // across, in canvas units, once grown
    static constexpr float SPREAD = 46.0f;     // how far round their start the coins spring up
    static constexpr float GROW_TIME = 0.1f;   // seconds of each coin's growing in
    static constexpr int MAX_FRAMES_APART = 4; // the most frames between two coins' take-off

    ScreenCoins() = default;
    ScreenCoins(const ScreenCoins& other) : Component(other) {}

    // The window's one flying-coins effect, added the first time.
    static ScreenCoins& On(engine::GameObject& window);

    // Makes count coins round a point of the window (world space) and grows them in one a
    // frame; coins left from an earlier payout go first.
    void Init(int count, const glm::vec3& origin);
    // Sends the coins one by one, a few frames apart, into the counter and then counts the
    // counter up. Without a counter the coins simply go.
    engine::Routine MoveCoins(CoinsCounterWindow* counter);

    int coinCount() const; // the coins still there
    const std::vector<engine::Ref<ScreenCoin>>& coins() const { return _coins; }

    void OnDisable() override;

private:
    engine::Routine GrowIn();
    void DestroyCoins();

    std::vector<engine::Ref<ScreenCoin>> _coins;
    engine::RoutineHandle _growing;
};

} // namespace game
