/*
 * Simulates a network's initialisation with one coroutine that waits a frame, settles the result
 * and then, if configured, plays out a cover period. Init starts it and the two callbacks report
 * its progress. The coroutine can outlive the client, so both hold a shared flag that the
 * destructor clears and the coroutine reads after each wait.
 */
#include "engine/platform/SocialClient.h"

#include "engine/core/World.h"

namespace engine {

SocialClient& SocialClient::Shared() {
    static SocialClient client;
    return client;
}

SocialClient::SocialClient() : _alive(std::make_shared<bool>(true)) {}

SocialClient::~SocialClient() {
    *_alive = false;
}

void SocialClient::Init(World& world, InitCallback onInit, VisibilityCallback onVisibility) {
    if (_initializing) {
        return;
    }
    _initializing = true;
    world.scheduler().Start(nullptr, Run(std::move(onInit), std::move(onVisibility), _alive));
}

void SocialClient::ActivateApp() {
    ++_activations;
}

Routine SocialClient::Run(InitCallback onInit, VisibilityCallback onVisibility,
                          std::shared_ptr<bool> alive) {
    co_await NextFrame{};
    if (!*alive) {
        co_return;
    }
    _initializing = false;
    if (_failInit) {
        _failure = "initialisation refused (--social-fail)";
    } else if (_appId.empty()) {
        _failure = "no application id is set";
    } else {
        _failure.clear();
    }
    _initialized = _failure.empty();
    if (onInit) {
        onInit();
    }
    // onInit may have destroyed the client, so the flag is tested first and short-circuits the
    // member reads.
    if (!*alive || !_initialized || _coverSeconds <= 0) {
        co_return;
    }
    _gameShown = false;
    if (onVisibility) {
        onVisibility(false);
    }
    co_await RealSeconds{_coverSeconds}; // real time: the game's clock may stand still meanwhile
    if (!*alive) {
        co_return;
    }
    _gameShown = true;
    if (onVisibility) {
        onVisibility(true);
    }
}

} // namespace engine
