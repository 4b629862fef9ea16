#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <functional>
#include <glm/vec2.hpp>

namespace game {

// The keys held during play, "held/3", beside a key that spins in a render texture. A collected
// key flies to GetCounterViewportPosition and calls UpdateValue when it arrives.
class KeyCounterWindow : public StackedWindow<ParameterlessWindow> {
public:
    static constexpr float SCALE_TIME = 0.25f; // each half of the text effect

    KeyCounterWindow() = default;
    KeyCounterWindow(const KeyCounterWindow& other); // designer settings only

    // The keys earned in the current level, not yet in the save; the session sets it.
    static std::function<int()>& SessionKeys();

    // The keys held: the save's and the level's, never more than the maximum (as the save
    // keeps them).
    int HeldKeys() const;
    // A key arrived: the text, a turn of the key and the text's swell.
    void UpdateValue();
    // The counter's place in the game camera's viewport (0..1 on both axes).
    glm::vec2 GetCounterViewportPosition() const;
    engine::GameObject* keyCamera() const { return _keyCamera.get(); }

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;
    void OnHided() override;

private:
    void SetText();
    engine::Routine Swell();

    engine::AssetRef<engine::Template> _keyCameraTemplate;
    engine::ObjectRef<engine::Text> _coinsCount;
    engine::ObjectRef<engine::RawImage> _coinCounter;
    engine::ObjectRef<engine::RectTransform> _coinsCounterContainer;
    float _maxFontObjectScale = 1.3f;
    engine::AnimationCurve _scaleCurve;
    engine::AnimationCurve _unscaleCurve;
    int _maxCount = 3;

    bool _scaling = false; // the text effect runs
    engine::Ref<engine::GameObject> _keyCamera;
    engine::Ref<engine::Camera> _gameCamera;
};

} // namespace game
