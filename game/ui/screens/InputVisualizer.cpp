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

InputVisualizer::InputVisualizer(const InputVisualizer& other)
    : engine::Component(other), _tapSprite(other._tapSprite), _tapShowTime(other._tapShowTime),
      _tapMaxAlpha(other._tapMaxAlpha), _tapSpritesCount(other._tapSpritesCount),
      _tapSpritesSpawnRate(other._tapSpritesSpawnRate), _canvas(other._canvas) {}

void InputVisualizer::Start() {
    InputCreator* creator = InputCreator::instance();
    InputManager* module = creator ? creator->GetInputModule() : nullptr;
    if (!module) {
        Log::Error("InputVisualizer \"" + gameObject().path() +
                   "\": no InputCreator in the scene; taps are not shown");
        return;
    }
    _module = module;
    module->OnHoldStart.Remove(this, &InputVisualizer::ShowTap);
    module->OnHoldStart.Add(this, &InputVisualizer::ShowTap);
}

void InputVisualizer::OnDestroy() {
    if (InputManager* module = _module.get()) {
        module->OnHoldStart.Remove(this, &InputVisualizer::ShowTap);
    }
}

void InputVisualizer::ShowTap(glm::vec2 position) {
    if (_tapSprite && _canvas && isActiveAndEnabled()) {
        StartRoutine(Spawn(position));
    }
}

engine::Routine InputVisualizer::Spawn(glm::vec2 position) {
    for (int i = 0; i < _tapSpritesCount; ++i) {
        if (i > 0 && _tapSpritesSpawnRate > 0.0f) {
            co_await engine::RealSeconds{_tapSpritesSpawnRate};
        }
        if (engine::GameObject* mark = MakeMark(position)) {
            StartRoutine(Fade(engine::Ref<engine::GameObject>(mark)));
        }
    }
}

engine::GameObject* InputVisualizer::MakeMark(glm::vec2 position) {
    engine::RectTransform* canvas = _canvas.get();
    if (!canvas) {
        return nullptr;
    }
    engine::GameObject* mark = nullptr;
    try {
        mark = engine::Assets::Instantiate(*_tapSprite, &canvas->gameObject());
    } catch (const std::exception& e) {
        Log::Error(std::string("InputVisualizer: ") + e.what());
        return nullptr;
    }
    glm::vec3 world(0.0f);
    if (canvas->ScreenPointToWorldPoint(position, world)) {
        mark->transform().SetPosition(world);
    }
    auto* group = mark->GetComponent<engine::CanvasGroup>();
    if (!group) {
        group = mark->AddComponent<engine::CanvasGroup>();
    }
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    group->SetAlpha(_tapMaxAlpha);
    mark->transform().SetLocalScale(glm::vec3(0.0f));
    ++_shownMarks;
    return mark;
}

engine::Routine InputVisualizer::Fade(engine::Ref<engine::GameObject> mark) {
    float elapsed = 0.0f;
    while (mark && elapsed < _tapShowTime) {
        const float t = std::clamp(elapsed / _tapShowTime, 0.0f, 1.0f);
        mark->transform().SetLocalScale(glm::vec3(t));
        if (auto* group = mark->GetComponent<engine::CanvasGroup>()) {
            group->SetAlpha(_tapMaxAlpha * (1.0f - t));
        }
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    if (mark) {
        engine::Destroy(mark.get());
    }
}

void InputVisualizer::Reflect(engine::Reflector& r) {
    r.Field("tapSprite", _tapSprite);
    r.Field("tapShowTime", _tapShowTime);
    r.Field("tapMaxAlpha", _tapMaxAlpha);
    r.Field("tapSpritesCount", _tapSpritesCount);
    r.Field("tapSpritesSpawnRate", _tapSpritesSpawnRate);
    r.Field("canvas", _canvas);
}

} // namespace game
