#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/ui/windows/WindowsController.h"

#include <memory>
#include <string>

namespace game {

class DailyReward;
class OfflineEarning;
class Save;

// The director of the economy scenes (Scenes/Economy and the scenes that nest it): it sets up
// what the game's root object would (the bundle, the catalogues, the save, the translations,
// the window manager) on the run's store, gives the player the coins, keys and levels the
// scene asks for, and opens one of the economy windows at start. `videoReady` lets the scene
// show the video views: a stand-in advertising service that always has a video.
class EconomyShowcase : public engine::Component {
public:
    EconomyShowcase();
    EconomyShowcase(const EconomyShowcase& other); // designer settings only
    ~EconomyShowcase() override;

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

    Save* save() const { return _save.get(); }
    DailyReward* daily() const { return _daily.get(); }

private:
    engine::Routine OpenLater();

    engine::ObjectRef<WindowsController> _windows;
    int _coins = 0;        // the player holds at least this many
    int _keys = -1;        // the keys held; -1 keeps the stored ones
    int _speedLevel = -1;  // the bought speed level; -1 keeps the stored one
    int _offlineHours = 0; // hours away on a fresh offline clock
    bool _videoReady = false;
    std::string _open; // "Shop", "Chests", "Daily", "Offline" or "" for none

    std::unique_ptr<Save> _save;
    std::unique_ptr<DailyReward> _daily;
    std::unique_ptr<OfflineEarning> _offline;
};

} // namespace game
