/*
 * Drives the menu in front of a level: it turns button taps into a level launch or another window,
 * and fits its contents to the save. OnInit binds the buttons and OnDestroy releases them.
 * OnShowed starts the music and reads the save again on each show, then ShowProgress marks the
 * player's place; OnHided stops the music. The number in the level text and the pausing of
 * animations come from callers, through SetCurrentLevelText and SetAnimationsState.
 */
#include "game/ui/screens/MainWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Shine.h"
#include "game/persistence/Save.h"
#include "game/services/AudioManager.h"
#include "game/ui/screens/ButtonBinding.h"
#include "game/ui/screens/CurrentLocation.h"
#include "game/ui/screens/IGameCycle.h"
#include "game/ui/screens/MapWindow.h"
#include "game/ui/screens/MenuWindow.h"
#include "game/ui/screens/Shop.h"
#include "game/ui/windows/WindowTypes.h"
#include "game/ui/windows/WindowsController.h"
#include "game/util/Log.h"

#include <string>

namespace game {

namespace {

const char* MENU_MUSIC = "MenuBgr";
const char* SHOP_WINDOW = "Shop";

void SetActive(engine::GameObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// Passes a missing button on as a null object, so the callers need no check for buttons the
// template leaves out.
void SetActive(engine::Button* button, bool active) {
    SetActive(button ? &button->gameObject() : nullptr, active);
}

} // namespace

MainWindow::MainWindow(const MainWindow& other)
    : StackedWindow<ParameterlessWindow>(other), _playButton(other._playButton),
      _menuButton(other._menuButton), _mapButton(other._mapButton), _shopButton(other._shopButton),
      _shopArrowButton(other._shopArrowButton), _shopArrow(other._shopArrow),
      _currentLevelText(other._currentLevelText), _levelProgress(other._levelProgress),
      _levelRoad(other._levelRoad) {}

void MainWindow::Reflect(engine::Reflector& r) {
    Window::Reflect(r);
    r.Field("playButton", _playButton);
    r.Field("menuButton", _menuButton);
    r.Field("mapButton", _mapButton);
    r.Field("shopButton", _shopButton);
    r.Field("shopArrowButton", _shopArrowButton);
    r.Field("shopArrow", _shopArrow);
    r.Field("currentLevelText", _currentLevelText);
    r.Field("levelProgress", _levelProgress);
    r.Field("levelRoad", _levelRoad);
}

void MainWindow::OnInit() {
    BindClick(_playButton.get(), this, &MainWindow::OnPlayClicked);
    BindClick(_menuButton.get(), this, &MainWindow::OnMenuClicked);
    BindClick(_mapButton.get(), this, &MainWindow::OnMapClicked);
    BindClick(_shopButton.get(), this, &MainWindow::OnShopClicked);
    // The arrow shares the shop button's handler, so either tap takes the same path.
    BindClick(_shopArrowButton.get(), this, &MainWindow::OnShopClicked);
    const bool shop = shopIsAvailable();
    SetActive(_shopButton.get(), shop);
    SetActive(_shopArrow.get(), false);
}

void MainWindow::OnDestroy() {
    UnbindClick(_playButton.get(), this, &MainWindow::OnPlayClicked);
    UnbindClick(_menuButton.get(), this, &MainWindow::OnMenuClicked);
    UnbindClick(_mapButton.get(), this, &MainWindow::OnMapClicked);
    UnbindClick(_shopButton.get(), this, &MainWindow::OnShopClicked);
    UnbindClick(_shopArrowButton.get(), this, &MainWindow::OnShopClicked);
}

// Asks the window registry by name, so the answer follows what is registered at the time of the
// call; OnShowed asks again on each show.
bool MainWindow::shopIsAvailable() const {
    return WindowTypes::IsRegistered(SHOP_WINDOW);
}

void MainWindow::OnPlayClicked() {
    if (IGameCycle* cycle = IGameCycle::Current()) {
        cycle->LaunchLevel();
    } else {
        Log::Error("MainWindow: play pressed without a game cycle");
    }
    // Raised even when no game cycle was found, so a listener cannot take it as proof that a level
    // was launched.
    OnPlayClick.Invoke();
}

void MainWindow::OnMenuClicked() {
    if (auto* windows = GetComponentInParent<WindowsController>(true)) {
        windows->ShowWindow<MenuWindow>();
    }
}

void MainWindow::OnMapClicked() {
    if (auto* windows = GetComponentInParent<WindowsController>(true)) {
        windows->ShowWindow<MapWindow>();
    }
}

// Listeners of OnShopClick run first, then the shop window is shown, and the menu hides last. The
// hiding does not depend on a controller being found.
void MainWindow::OnShopClicked() {
    _shopArrowClosed = true;
    SetActive(_shopArrow.get(), false);
    OnShopClick.Invoke();
    if (auto* windows = GetComponentInParent<WindowsController>(true)) {
        windows->ShowWindow<Shop>();
    }
    Hide();
}

void MainWindow::OnShowed() {
    if (AudioManager* audio = AudioManager::instance()) {
        // OnHided puts this name together again to stop the clip, so CurrentClipName() has to give
        // the same result at both moments.
        audio->Play(MENU_MUSIC + CurrentClipName());
    }
    const Save* save = Save::Active();
    // Zero stands for no active save. Without one the tutorial also counts as not over, which
    // hides the level text, the progress view and the map button.
    _lastLevelNumber = save ? int(save->LevelNumber()) : 0;
    // The window is kept from level to level, so what the tutorial hid comes back after it.
    const bool tutorialIsOver = save && save->TutorialIsOver();
    if (engine::LocalizedText* text = _currentLevelText.get()) {
        text->gameObject().SetActive(tutorialIsOver);
    }
    SetActive(_levelProgress.get(), tutorialIsOver);
    SetActive(_mapButton.get(), tutorialIsOver);
    SetActive(_shopButton.get(), shopIsAvailable());
    ShowProgress(tutorialIsOver);
}

// The progress view shows the block of ten the next level belongs to, the next one marked.
void MainWindow::ShowProgress(bool tutorialIsOver) {
    const Save* save = Save::Active();
    RoadInMap* road = _levelRoad.get();
    if (!tutorialIsOver || !save || !road) {
        return;
    }
    // Zero-based index without the tutorial levels. With level 17, 3 tutorial levels and blocks of
    // ten, current is 13 and the integer division gives first = 10, so the view covers 10 to 19
    // with 13 marked.
    const int current = int(save->LevelNumber()) - int(save->TutorialLevelsCount()) - 1;
    const int first = current / RoadInMap::LEVEL_IN_SEQUENCE * RoadInMap::LEVEL_IN_SEQUENCE;
    road->SetItemStates(first, current);
}

void MainWindow::OnHided() {
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Stop(MENU_MUSIC + CurrentClipName());
    }
    SetActive(_shopArrow.get(), false);
}

// One-based, unlike the index in ShowProgress: level 17 with 3 tutorial levels reads 14. Without a
// save nothing is subtracted.
void MainWindow::SetCurrentLevelText(int level) {
    const Save* save = Save::Active();
    const int tutorial = save ? int(save->TutorialLevelsCount()) : 0;
    if (engine::LocalizedText* text = _currentLevelText.get()) {
        text->SetParameter("INDEX", std::to_string(level - tutorial));
    }
}

// MenuWindow calls this with false when it shows and with true when it hides.
void MainWindow::SetAnimationsState(bool active) {
    for (engine::Animator* animator :
         gameObject().GetComponentsInChildren<engine::Animator>(true)) {
        // The window's own animator is left running; only those of the other objects below it are
        // switched.
        if (animator != this->animator()) {
            animator->SetEnabled(active);
        }
    }
    for (engine::Shine* shine : gameObject().GetComponentsInChildren<engine::Shine>(true)) {
        if (active) {
            shine->Play();
        } else {
            shine->Stop();
        }
    }
}

} // namespace game
