#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "game/ui/screens/RoadInMap.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

// The menu in front of a built level: play starts it, the settings button opens the settings
// window, the map button the level map. Level numbers on it are counted without the tutorial
// levels; during the tutorial the level text, the level progress view (the block's ten levels)
// and the map button are hidden, and they come back once the tutorial is over, as the window is
// kept from level to level.
//
// The shop button and its arrow stay hidden while the game has no window class "Shop": a
// button that opens nothing would be a dead end. Once the shop exists they show, and a tap
// hides the arrow, raises OnShopClick for the shop to open itself and hides the menu.
class MainWindow : public StackedWindow<ParameterlessWindow> {
public:
    MainWindow() = default;
    // A copy has the designer settings only, and no listeners.
    MainWindow(const MainWindow& other);

    engine::Event<> OnPlayClick; // after the level was started from the play button
    engine::Event<> OnShopClick; // the shop or its arrow was tapped

    // The level text shows `level` less the tutorial levels (its "INDEX" parameter).
    void SetCurrentLevelText(int level);
    // Switches the window's animations and shines on or off (the settings window stops them
    // while open).
    void SetAnimationsState(bool active);
    int lastLevelNumber() const { return _lastLevelNumber; }
    bool shopIsAvailable() const; // a "Shop" window class is registered

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;
    void OnHided() override;

private:
    void OnPlayClicked();
    void OnMenuClicked();
    void OnMapClicked();
    void OnShopClicked();
    void ShowProgress(bool tutorialIsOver);

    engine::ObjectRef<engine::Button> _playButton;
    engine::ObjectRef<engine::Button> _menuButton;
    engine::ObjectRef<engine::Button> _mapButton;
    engine::ObjectRef<engine::Button> _shopButton;
    engine::ObjectRef<engine::Button> _shopArrowButton;
    engine::ObjectRef<engine::GameObject> _shopArrow;
    engine::ObjectRef<engine::LocalizedText> _currentLevelText; // "Level {INDEX}"
    engine::ObjectRef<engine::GameObject> _levelProgress;       // the level's progress view
    engine::ObjectRef<RoadInMap> _levelRoad; // optional: the block's ten levels in the view
    bool _shopArrowClosed = false;           // the player has followed the arrow once
    int _lastLevelNumber = 0;                // the save's level number when last shown
};

} // namespace game
