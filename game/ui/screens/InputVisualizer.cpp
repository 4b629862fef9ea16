/*
 * Draws short-lived marks where a hold starts. Start subscribes ShowTap to the InputManager's
 * OnHoldStart; ShowTap starts Spawn, which makes the marks one by one through MakeMark and gives
 * each its own Fade routine. Marks of one touch can therefore overlap, and several touches can run
 * side by side. The module is kept in a Ref, so OnDestroy unsubscribes only while it still exists.
 */
#include "game/ui/screens/InputVisualizer.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/InputCreator.h"
#include "game/ui/screens/InputManager.h"
#include "game/util/Log.h"

#include <algorithm>
#include <exception>

namespace game {

// The module and the mark count are not copied; the copy subscribes in its own Start.
InputVisualizer::InputVisualizer(const InputVisualizer& other)
    : engine::Component(other), tapSprite(other.tapSprite), tapShowTime(other.tapShowTime),
      tapMaxAlpha(other.tapMaxAlpha), tapSpritesCount(other.tapSpritesCount),
      tapSpritesSpawnRate(other.tapSpritesSpawnRate), _canvas(other._canvas) {}

void InputVisualizer::Start() {
    InputCreator* creator = InputCreator::instance();
    InputManager* module = creator ? creator->GetInputModule() : nullptr;
    if (!module) {
        Log::Error("InputVisualizer \"" + gameObject().path() +
                   "\": no InputCreator in the scene; taps are not shown");
        return;
    }
    _module = module;
    // Removing before adding keeps ShowTap registered once, even if Start runs again.
    module->OnHoldStart.Remove(this, &InputVisualizer::ShowTap);
    module->OnHoldStart.Add(this, &InputVisualizer::ShowTap);
}

void InputVisualizer::OnDestroy() {
    if (InputManager* module = _module.get()) {
        module->OnHoldStart.Remove(this, &InputVisualizer::ShowTap);
    }
}

void InputVisualizer::ShowTap(glm::vec2 position) {
    // A tap that comes while the component is off, or without a sprite or canvas, is dropped and
    // not kept for later.
    if (tapSprite && _canvas && isActiveAndEnabled()) {
        StartRoutine(Spawn(position));
    }
}

engine::Routine InputVisualizer::Spawn(glm::vec2 position) {
    for (int i = 0; i < tapSpritesCount; ++i) {
        // The wait falls only between marks: three marks at 0.5 seconds appear at about 0, 0.5 and
        // 1. A rate of 0 or less makes them all without a wait.
        if (i > 0 && tapSpritesSpawnRate > 0.0f) {
            co_await engine::RealSeconds{tapSpritesSpawnRate};
        }
        if (engine::GameObject* mark = MakeMark(position)) {
            StartRoutine(Fade(engine::Ref<engine::GameObject>(mark)));
        }
    }
}

engine::GameObject* InputVisualizer::MakeMark(glm::vec2 position) {
    // Checked again here because the canvas may have gone during Spawn's wait.
    engine::RectTransform* canvas = _canvas.get();
    if (!canvas) {
        return nullptr;
    }
    engine::GameObject* mark = nullptr;
    try {
        mark = engine::Assets::Instantiate(*tapSprite, &canvas->gameObject());
    } catch (const std::exception& e) {
        Log::Error(std::string("InputVisualizer: ") + e.what());
        return nullptr;
    }
    glm::vec3 world(0.0f);
    // If the point cannot be mapped onto the canvas, the mark stays where it was instantiated.
    if (canvas->ScreenPointToWorldPoint(position, world)) {
        mark->transform().SetPosition(world);
    }
    auto* group = mark->GetComponent<engine::CanvasGroup>();
    if (!group) {
        group = mark->AddComponent<engine::CanvasGroup>();
    }
    // The mark lies right under the finger, so it must let the pointer through to the controls
    // beneath.
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    group->SetAlpha(tapMaxAlpha);
    // Matches Fade's first step, where t is 0, so the mark never flashes at full size.
    mark->transform().SetLocalScale(glm::vec3(0.0f));
    ++_shownMarks;
    return mark;
}

engine::Routine InputVisualizer::Fade(engine::Ref<engine::GameObject> mark) {
    float elapsed = 0.0f;
    // A tapShowTime of 0 or less skips the loop, and with it the division, and the mark goes at
    // once. The Ref is tested again after each wait, as the mark can be destroyed in between.
    while (mark && elapsed < tapShowTime) {
        // With tapShowTime 2 and tapMaxAlpha 0.8, half a second in gives t = 0.25: scale 0.25 and
        // alpha 0.6.
        const float t = std::clamp(elapsed / tapShowTime, 0.0f, 1.0f);
        mark->transform().SetLocalScale(glm::vec3(t));
        if (auto* group = mark->GetComponent<engine::CanvasGroup>()) {
            group->SetAlpha(tapMaxAlpha * (1.0f - t));
        }
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    if (mark) {
        engine::Destroy(mark.get());
    }
}

void InputVisualizer::Reflect(engine::Reflector& r) {
    r.Field("tapSprite", tapSprite);
    r.Field("tapShowTime", tapShowTime);
    r.Field("tapMaxAlpha", tapMaxAlpha);
    r.Field("tapSpritesCount", tapSpritesCount);
    r.Field("tapSpritesSpawnRate", tapSpritesSpawnRate);
    r.Field("canvas", _canvas);
}

} // namespace game
