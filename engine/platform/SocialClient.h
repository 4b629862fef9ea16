#pragma once

#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class World;

// The social network's client as the game sees it: initialise with two callbacks, an
// initialised flag, app activations. The network may cover the game with its own screens; the
// visibility callback then tells the game whether it is shown. This local client answers on the
// main thread, one frame after Init (a routine on the given world). For trying the game's
// reactions it can be told to fail its initialisation and to cover the game for some seconds of
// unscaled time once initialised (the executable's --social-fail and --social-cover S).
class SocialClient {
public:
    using InitCallback = std::function<void()>;
    using VisibilityCallback = std::function<void(bool gameShown)>;

    static SocialClient& Shared(); // the client of the run; tests make their own

    SocialClient();
    ~SocialClient();
    SocialClient(const SocialClient&) = delete;
    SocialClient& operator=(const SocialClient&) = delete;

    void SetAppId(std::string appId) { _appId = std::move(appId); } // a setting; empty fails init
    void SetFailInit(bool fail) { _failInit = fail; }
    void SetCoverSeconds(double seconds) { _coverSeconds = seconds > 0 ? seconds : 0; }

    // Starts the initialisation; onInit is called one frame later, whether it worked or not
    // (isInitialized tells). A second Init while one is running is ignored.
    void Init(World& world, InitCallback onInit, VisibilityCallback onVisibility);
    bool IsInitialized() const { return _initialized; }
    void ActivateApp(); // reports that the player opened the game
    int activationCount() const { return _activations; }
    bool gameShown() const { return _gameShown; }
    const std::string& failure() const { return _failure; } // why the last Init failed

private:
    Routine Run(InitCallback onInit, VisibilityCallback onVisibility, std::shared_ptr<bool> alive);

    std::string _appId;
    bool _failInit = false;
    double _coverSeconds = 0.0;
    bool _initialized = false;
    bool _initializing = false;
    bool _gameShown = true;
    int _activations = 0;
    std::string _failure;
    std::shared_ptr<bool> _alive; // the routine checks it: the client may go before the world
};

} // namespace engine
