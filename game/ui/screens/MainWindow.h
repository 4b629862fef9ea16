#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

// The menu in front of a built level: the play button starts it. Level numbers on it are
// counted without the tutorial levels, and during the tutorial the level text, the level
// progress view and the map button are hidden. (The shop, settings and map buttons join with
// their windows.)
class MainWindow : public StackedWindow<ParameterlessWindow> {
public:
    MainWindow() = default;
    // A copy has the designer settings only, and no listeners.
    MainWindow(const MainWindow& other);

    engine::Event<> OnPlayClick; // after the level was started from the play button

    // The level text shows `level` less the tutorial levels (its "INDEX" parameter).
    void SetCurrentLevelText(int level);
    // Switches the window's animations on or off (the settings window stops them while open).
    void SetAnimationsState(bool active);
    int lastLevelNumber() const { return _lastLevelNumber; }

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;
    void OnHided() override;

private:
    void OnPlayClicked();

    engine::ObjectRef<engine::Button> _playButton;
    engine::ObjectRef<engine::LocalizedText> _currentLevelText; // "Level {INDEX}"
    engine::ObjectRef<engine::GameObject> _levelProgress;       // the level's progress view
    engine::ObjectRef<engine::GameObject> _mapButton;
    engine::ObjectRef<engine::GameObject> _shopArrow;
    int _lastLevelNumber = 0; // the save's level number when last shown
};

} // namespace game
