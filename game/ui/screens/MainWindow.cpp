#include "game/ui/screens/MainWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "game/persistence/Save.h"
#include "game/services/AudioManager.h"
#include "game/ui/screens/CurrentLocation.h"
#include "game/ui/screens/IGameCycle.h"
#include "game/util/Log.h"

#include <string>

namespace game {

namespace {

const char* MENU_MUSIC = "MenuBgr";

void SetActive(engine::GameObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace

MainWindow::MainWindow(const MainWindow& other)
    : StackedWindow<ParameterlessWindow>(other), _playButton(other._playButton),
      _currentLevelText(other._currentLevelText), _levelProgress(other._levelProgress),
      _mapButton(other._mapButton), _shopArrow(other._shopArrow) {}

void MainWindow::Reflect(engine::Reflector& r) {
    Window::Reflect(r);
    r.Field("playButton", _playButton);
    r.Field("currentLevelText", _currentLevelText);
    r.Field("levelProgress", _levelProgress);
    r.Field("mapButton", _mapButton);
    r.Field("shopArrow", _shopArrow);
}

void MainWindow::OnInit() {
    if (engine::Button* play = _playButton.get()) {
        play->onClick.Remove(this, &MainWindow::OnPlayClicked);
        play->onClick.Add(this, &MainWindow::OnPlayClicked);
    }
}

void MainWindow::OnDestroy() {
    if (engine::Button* play = _playButton.get()) {
        play->onClick.Remove(this, &MainWindow::OnPlayClicked);
    }
}

void MainWindow::OnPlayClicked() {
    if (IGameCycle* cycle = IGameCycle::Current()) {
        cycle->LaunchLevel();
    } else {
        Log::Error("MainWindow: play pressed without a game cycle");
    }
    OnPlayClick.Invoke();
}

void MainWindow::OnShowed() {
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play(MENU_MUSIC + CurrentClipName());
    }
    const Save* save = Save::Active();
    _lastLevelNumber = save ? int(save->LevelNumber()) : 0;
    // The window is kept from level to level, so what the tutorial hid comes back after it.
    const bool tutorialIsOver = save && save->TutorialIsOver();
    if (engine::LocalizedText* text = _currentLevelText.get()) {
        text->gameObject().SetActive(tutorialIsOver);
    }
    SetActive(_levelProgress.get(), tutorialIsOver);
    SetActive(_mapButton.get(), tutorialIsOver);
}

void MainWindow::OnHided() {
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Stop(MENU_MUSIC + CurrentClipName());
    }
    SetActive(_shopArrow.get(), false);
}

void MainWindow::SetCurrentLevelText(int level) {
    const Save* save = Save::Active();
    const int tutorial = save ? int(save->TutorialLevelsCount()) : 0;
    if (engine::LocalizedText* text = _currentLevelText.get()) {
        text->SetParameter("INDEX", std::to_string(level - tutorial));
    }
}

void MainWindow::SetAnimationsState(bool active) {
    for (engine::Animator* animator :
         gameObject().GetComponentsInChildren<engine::Animator>(true)) {
        if (animator != this->animator()) {
            animator->SetEnabled(active);
        }
    }
}

} // namespace game
