#include "game/ui/screens/LevelProgressBar.h"

#include "engine/core/Reflect.h"
#include "engine/locale/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/Save.h"
#include "game/ui/screens/IGameCycle.h"

#include <string>

namespace game {

void LevelProgressBar::Reflect(engine::Reflector& r) {
    r.Field("currentLevelIcon", _currentLevelIcon);
    r.Field("nextLevelIcon", _nextLevelIcon);
    r.Field("currentLevelText", _currentLevelText);
    r.Field("nextLevelText", _nextLevelText);
    r.Field("filling", _filling);
    r.Field("playerIcon", _playerIcon);
    r.Field("botIcon", _botIcon);
    r.Field("bossIcon", _bossIcon);
}

void LevelProgressBar::OnShowed() {
    CalculateIconPositions();
    SetLevelTexts();
    StartRoutine(Fill());
    if (engine::Image* filling = _filling.get()) {
        filling->SetFillAmount(0.0f);
    }
    const Save* save = Save::Active();
    const bool tutorialIsOver = save && save->TutorialIsOver();
    for (engine::GameObject* icon : {_currentLevelIcon.get(), _nextLevelIcon.get()}) {
        if (icon) {
            icon->SetActive(tutorialIsOver);
        }
    }
    // Nothing drives the rival's and the boss's marks on this bar.
    for (engine::GameObject* icon : {_botIcon.get(), _bossIcon.get()}) {
        if (icon) {
            icon->SetActive(false);
        }
    }
}

void LevelProgressBar::OnHided() {
    StopAllRoutines();
}

// The icon runs from the left end of the filling's rectangle to its right end, or the other way
// in a language read right to left, where the bar fills from the right.
void LevelProgressBar::CalculateIconPositions() {
    engine::Image* filling = _filling.get();
    const engine::RectTransform* rect =
        filling ? filling->GetComponent<engine::RectTransform>() : nullptr;
    const float width = rect ? rect->rect().width : 0.0f;
    const float direction = engine::Localization::IsRightToLeft() ? -1.0f : 1.0f;
    _startIconPosition = glm::vec3(-direction * width / 2.0f, 0.0f, 0.0f);
    _endIconPosition = glm::vec3(direction * width / 2.0f, 0.0f, 0.0f);
}

// Levels are counted without the tutorial's.
void LevelProgressBar::SetLevelTexts() {
    const Save* save = Save::Active();
    const int current = save ? int(save->LevelNumber()) - int(save->TutorialLevelsCount()) : 0;
    if (engine::Text* text = _currentLevelText.get()) {
        text->SetText(std::to_string(current));
    }
    if (engine::Text* text = _nextLevelText.get()) {
        text->SetText(std::to_string(current + 1));
    }
}

engine::Routine LevelProgressBar::Fill() {
    while (true) {
        IGameCycle* cycle = IGameCycle::Current();
        ++_pollCount;
        // The rectangle is laid out by the interface's pass, which may come after the show.
        CalculateIconPositions();
        // The poll may start the finish, which closes this window; the window stays until the
        // end of the frame, and this routine stops at its next wait.
        ShowProgress(cycle ? cycle->CalculateCurrentProgress() : 0.0f);
        co_await engine::NextFrame{};
    }
}

void LevelProgressBar::ShowProgress(float progress) {
    if (engine::Image* filling = _filling.get()) {
        filling->SetFillAmount(progress);
    }
    if (engine::Transform* icon = _playerIcon.get()) {
        icon->SetLocalPosition(_startIconPosition +
                               (_endIconPosition - _startIconPosition) * progress);
    }
}

} // namespace game
