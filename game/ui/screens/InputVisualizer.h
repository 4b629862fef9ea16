#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

class InputManager;

// Shows where the screen is touched: at the start of every hold (InputCreator's module) it
// puts tapSpritesCount marks, tapSpritesSpawnRate seconds apart, under the canvas at the
// touch. Each mark grows from nothing to its full size over tapShowTime while it fades from
// tapMaxAlpha to nothing, then goes. Marks take no pointer. It runs on unscaled time, so the
// marks keep their pace in the game's slow motion.
class InputVisualizer : public engine::Component {
public:
    InputVisualizer() = default;
    InputVisualizer(const InputVisualizer& other); // the settings only

    // Designer settings.
    engine::AssetRef<engine::Template> tapSprite; // one mark
    float tapShowTime = 1.0f;                     // seconds a mark lives
    float tapMaxAlpha = 1.0f;                     // a mark's alpha as it appears
    int tapSpritesCount = 1;                      // marks a touch makes
    float tapSpritesSpawnRate = 0.5f;             // seconds between them

    // Marks the screen point (pixels, origin bottom left).
    void ShowTap(glm::vec2 position);
    int shownMarks() const { return _shownMarks; }                  // made since the start
    engine::RectTransform* canvas() const { return _canvas.get(); } // the marks' parent

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::Routine Spawn(glm::vec2 position);
    engine::Routine Fade(engine::Ref<engine::GameObject> mark);
    engine::GameObject* MakeMark(glm::vec2 position);

    engine::ObjectRef<engine::RectTransform> _canvas; // the marks' parent

    engine::Ref<InputManager> _module;
    int _shownMarks = 0;
};

} // namespace game
