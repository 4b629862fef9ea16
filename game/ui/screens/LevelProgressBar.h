#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <glm/vec3.hpp>

namespace game {

// The bar across the top of the screen while a level is ridden: the current and the next level
// number, the part of the track behind the agent and the agent's icon on it. It polls the
// level's progress every frame, and that poll is what finds the finish: the level starts its
// finish sequence from inside it.
class LevelProgressBar : public StackedWindow<ParameterlessWindow> {
public:
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

    const glm::vec3& startIconPosition() const { return _startIconPosition; }
    const glm::vec3& endIconPosition() const { return _endIconPosition; }
    int pollCount() const { return _pollCount; } // progress polls since the window was built

protected:
    void OnShowed() override;
    void OnHided() override;

private:
    void CalculateIconPositions();
    void SetLevelTexts();
    engine::Routine Fill();
    void ShowProgress(float progress);

    engine::ObjectRef<engine::GameObject> _currentLevelIcon;
    engine::ObjectRef<engine::GameObject> _nextLevelIcon;
    engine::ObjectRef<engine::Text> _currentLevelText;
    engine::ObjectRef<engine::Text> _nextLevelText;
    engine::ObjectRef<engine::Image> _filling;
    engine::ObjectRef<engine::Transform> _playerIcon; // a child of the filling's rectangle
    engine::ObjectRef<engine::GameObject> _botIcon;   // not driven here
    engine::ObjectRef<engine::GameObject> _bossIcon;  // not driven here
    glm::vec3 _startIconPosition{0.0f};               // the filling's left end, in its own space
    glm::vec3 _endIconPosition{0.0f};                 // its right end
    int _pollCount = 0;
};

} // namespace game
