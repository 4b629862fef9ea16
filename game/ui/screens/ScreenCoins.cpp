/*
 * Creates a batch of coins on a window and sends them to the counter. Init must run first: it
 * replaces the old batch, fills _coins and starts GrowIn; MoveCoins is a routine for the caller to
 * start, and it launches whatever coins exist by then. Coins are held through Refs because each
 * destroys itself on landing, so entries in _coins can go empty while the list keeps its length.
 */
#include "game/ui/screens/ScreenCoins.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/services/AudioManager.h"
#include "game/ui/screens/CoinCamera.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/ScreenCoin.h"
#include "game/util/Log.h"
#include "game/util/Tween.h"

#include <exception>
#include <string>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

constexpr float START_SIZE = ScreenCoins::COIN_SIZE * 0.2f;
constexpr int UI_LAYER = 5;

// Goes down through the whole hierarchy, since setting the layer on the root alone would leave the
// coin's child objects on their own layers.
void PutOnLayer(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        PutOnLayer(object.transform().GetChild(i)->gameObject(), layer);
    }
}

// A world point in the space of a transform's children.
glm::vec3 ToLocal(const engine::Transform& space, const glm::vec3& world) {
    return space.InverseTransformPoint(world);
}

} // namespace

ScreenCoins& ScreenCoins::On(engine::GameObject& window) {
    if (ScreenCoins* coins = window.GetComponent<ScreenCoins>()) {
        return *coins;
    }
    return *window.AddComponent<ScreenCoins>();
}

// The old coins go before the template is loaded, so a failed load leaves the window with none. A
// count of 0 or less also just clears the old ones.
void ScreenCoins::Init(int count, const glm::vec3& origin) {
    DestroyCoins();
    std::shared_ptr<engine::Template> source;
    try {
        source = engine::Assets::LoadTemplate(COIN_TEMPLATE);
    } catch (const std::exception& e) {
        Log::Error(std::string("ScreenCoins: no coin to fly: ") + e.what());
        return;
    }
    const glm::vec3 centre = ToLocal(transform(), origin);
    AudioManager* audio = AudioManager::instance();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine::Assets::Instantiate(*source, &gameObject());
        PutOnLayer(*object, UI_LAYER);
        ScreenCoin* coin = object->GetComponent<ScreenCoin>();
        if (!coin) {
            coin = object->AddComponent<ScreenCoin>();
        }
        const glm::vec3 scatter = engine::Random::insideUnitSphere() * SPREAD;
        // Only x and y of the random offset are used; every coin sits at z -1, the same depth
        // MoveCoins gives the target, so the flight stays in one plane.
        object->transform().SetLocalPosition(centre + glm::vec3(scatter.x, scatter.y, -1.0f));
        object->transform().SetLocalScale(glm::vec3(START_SIZE));
        coin->SetTilt(engine::Random::rotation());
        _coins.push_back(engine::Ref<ScreenCoin>(coin));
        if (audio) {
            audio->Play(FLY_SOUND);
        }
    }
    // GrowIn walks the _coins member itself, so one left from an earlier Init must stop before
    // another starts on the refilled list.
    if (_growing) {
        StopRoutine(_growing);
    }
    _growing = StartRoutine(GrowIn());
}

// One coin a frame, each growing in over a tenth of a second.
engine::Routine ScreenCoins::GrowIn() {
    for (const engine::Ref<ScreenCoin>& ref : _coins) {
        if (ScreenCoin* coin = ref.get()) {
            engine::Ref<ScreenCoin> grown = ref;
            // The tween runs on the coin, so several can grow at once while this loop moves on. It
            // steps aside once the coin is flying, because Fly then sets the scale every frame and
            // the two would fight over it.
            coin->StartRoutine(Tween::Animate(GROW_TIME, [grown](float t) {
                if (ScreenCoin* c = grown.get(); c && !c->isFlying()) {
                    c->transform().SetLocalScale(glm::vec3(glm::mix(START_SIZE, COIN_SIZE, t)));
                }
            }));
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine ScreenCoins::MoveCoins(CoinsCounterWindow* counter) {
    engine::Ref<CoinsCounterWindow> target =
        counter ? engine::Ref<CoinsCounterWindow>(counter) : engine::Ref<CoinsCounterWindow>();
    // A copy is walked because the routine pauses between coins, and Init or OnDisable may clear
    // _coins in the meantime.
    const std::vector<engine::Ref<ScreenCoin>> coins = _coins;
    for (const engine::Ref<ScreenCoin>& ref : coins) {
        ScreenCoin* coin = ref.get();
        if (!coin) {
            continue;
        }
        // Tested again for each coin, as the counter can disappear during the waits; the remaining
        // coins are then destroyed without flying.
        if (!target) {
            engine::Destroy(&coin->gameObject());
            continue;
        }
        // The counter's coin, where the flight ends, in this window's space; the coin arrives at
        // the size of the counter's coin.
        const glm::vec3 place = ToLocal(transform(), target->GetCounterPosition());
        // The Ref is captured by value because the coin lands long after this step, when the
        // counter may be gone.
        coin->OnArrive.Add(this, [target] {
            if (target) {
                if (CoinCamera* view = target->coinCamera()) {
                    view->ScaleCoin();
                }
            }
        });
        coin->MoveToCounter(glm::vec3(place.x, place.y, -1.0f), glm::vec3(COIN_SIZE * 0.7f));
        // At least one frame passes after each take-off, so no two coins leave together.
        const int frames = engine::Random::Range(1, MAX_FRAMES_APART + 1);
        for (int i = 0; i < frames; ++i) {
            co_await engine::NextFrame{};
        }
    }
    // This follows the last take-off and its short wait, not the last landing, so coins may still
    // be in the air when the counter is updated.
    if (target) {
        target->UpdateCoinCounter();
    }
}

// Counts only Refs that still resolve: after 15 coins have all landed, the list still has 15
// entries but the result is 0.
int ScreenCoins::coinCount() const {
    int count = 0;
    for (const engine::Ref<ScreenCoin>& coin : _coins) {
        count += coin ? 1 : 0;
    }
    return count;
}

void ScreenCoins::OnDisable() {
    DestroyCoins();
}

void ScreenCoins::DestroyCoins() {
    for (const engine::Ref<ScreenCoin>& ref : _coins) {
        if (ScreenCoin* coin = ref.get()) {
            engine::Destroy(&coin->gameObject());
        }
    }
    _coins.clear();
}

} // namespace game
