#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/finish/IAimWindow.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <memory>
#include <string>

namespace engine {
class LocalizedText;
class Sequence;
struct PointerEventData;
} // namespace engine

namespace game {

// The finish's aim: a gauge whose arrow swings from one end of `angleRange` to the other and
// back, a second each way and easing out, over a touch area that covers the whole screen. The
// moment of a touch becomes an accuracy value in [-1, 1]: 0 with the arrow straight up, +-1 at
// the ends of the swing. A touch raises OnClick once with it, and every frame the finger stays
// down raises OnHold with the value of that frame. Hits leave a fading mark where the arrow
// points. Hiding stops the swing and drops every listener, so a window shown again (or the
// fresh one of the next finish) hears only its new finish.
class AimWindow : public StackedWindow<ParameterlessWindow>, public IAimWindow {
public:
    static constexpr float SWING_TIME = 1.0f; // seconds from one end of the swing to the other

    AimWindow() = default;
    AimWindow(const AimWindow& other); // designer settings only, no listeners

    // IAimWindow.
    void SetGesture(Gesture gesture) override;
    engine::Event<float>& OnClick() override { return _onClick; }
    engine::Event<float>& OnHold() override { return _onHold; }
    float Value() const override;
    void SpawnDecal() override;

    bool isHeld() const { return _hold; }
    float angleRange() const { return _angleRange; }
    engine::Transform* arrow() const { return _arrow.get(); }
    engine::Transform* arrowContainer() const { return _arrowContainer.get(); }
    engine::GameObject* backgroundButton() const { return _backgroundButton.get(); }

    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;
    void OnHided() override;

private:
    void OnPointerDown(engine::PointerEventData& e);
    void OnPointerUp(engine::PointerEventData& e);
    void StopSwing();

    // Designer settings.
    engine::ObjectRef<engine::GameObject> _backgroundButton; // the full-screen touch area
    float _angleRange = 120.0f;                              // degrees of the arrow's swing
    engine::ObjectRef<engine::Transform> _arrow;
    engine::ObjectRef<engine::Transform> _arrowContainer; // the arrow's unturned parent
    engine::ObjectRef<engine::Transform> _arrowTarget;    // where hit marks appear
    engine::AssetRef<engine::Template> _hitMark;
    float _decalLifetime = 0.6f; // seconds a hit mark takes to fade
    engine::ObjectRef<engine::LocalizedText> _hint;
    std::string _tapTerm = "AimTap";   // the hint when one touch takes the shot
    std::string _holdTerm = "AimHold"; // the hint when holding keeps firing

    engine::Event<float> _onClick;
    engine::Event<float> _onHold;
    bool _hold = false;
    std::shared_ptr<engine::Sequence> _rotateSequence;
};

} // namespace game
