/*
 * Runs the aiming gauge: a looping tween swings the arrow, and pointer events on the touch area
 * read its angle as a value for the listeners. OnInit wires the touch area, OnShowed starts the
 * swing and OnHided ends it and forgets the listeners. Between press and release a flag makes
 * Update repeat the value each frame. The events, the flag and the sequence belong to one window
 * and are not carried into a copy.
 */
#include "game/ui/screens/AimWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/util/Log.h"

#include <exception>

namespace game {

// Members are listed by hand, so a new designer setting must be added here as well as in Reflect,
// or copies fall back to its default.
AimWindow::AimWindow(const AimWindow& other)
    : StackedWindow<ParameterlessWindow>(other), IAimWindow(),
      _backgroundButton(other._backgroundButton), _angleRange(other._angleRange),
      _arrow(other._arrow), _arrowContainer(other._arrowContainer),
      _arrowTarget(other._arrowTarget), _hitMark(other._hitMark),
      _decalLifetime(other._decalLifetime), _hint(other._hint), _tapTerm(other._tapTerm),
      _holdTerm(other._holdTerm) {}

void AimWindow::Reflect(engine::Reflector& r) {
    r.Field("backgroundButton", _backgroundButton);
    r.Field("angleRange", _angleRange);
    r.Field("arrow", _arrow);
    r.Field("arrowContainer", _arrowContainer);
    r.Field("arrowTarget", _arrowTarget);
    r.Field("hitMark", _hitMark);
    r.Field("decalLifetime", _decalLifetime);
    r.Field("hint", _hint);
    r.Field("tapTerm", _tapTerm);
    r.Field("holdTerm", _holdTerm);
}

void AimWindow::OnInit() {
    _hold = false;
    engine::GameObject* area = _backgroundButton.get();
    if (!area) {
        Log::Error("AimWindow on \"" + name() + "\": no touch area");
        return;
    }
    auto* trigger = area->GetComponent<engine::EventTrigger>();
    if (!trigger) {
        trigger = area->AddComponent<engine::EventTrigger>();
    }
    // Drops this window's earlier listeners first, so that a repeated init does not answer each
    // touch twice.
    trigger->RemoveListeners(this);
    trigger->AddListener(engine::PointerEventType::Down, this,
                         [this](engine::PointerEventData& e) { OnPointerDown(e); });
    trigger->AddListener(engine::PointerEventType::Up, this,
                         [this](engine::PointerEventData& e) { OnPointerUp(e); });
}

void AimWindow::SetGesture(Gesture gesture) {
    if (engine::LocalizedText* hint = _hint.get()) {
        hint->SetTerm(gesture == Gesture::Hold ? _holdTerm : _tapTerm);
    }
}

// From the far end on the left to the far end on the right and back, easing out each way,
// for as long as the window is up.
void AimWindow::OnShowed() {
    // A swing left from an earlier showing would turn the same arrow against the new one.
    StopSwing();
    engine::Transform* arrow = _arrow.get();
    if (!arrow) {
        return;
    }
    const float half = _angleRange / 2.0f;
    // The arrow is put at the start of the first leg; the second leg ends at this same angle, so
    // the loop repeats without a jump. With a range of 120 the ends are -60 and 60.
    arrow->SetLocalRotation(engine::Mathf::Euler(0.0f, 0.0f, -half));
    auto there = engine::Tweens::LocalRotate(*arrow, glm::vec3(0.0f, 0.0f, half), SWING_TIME);
    there->SetEase(engine::Ease::OutCubic);
    auto back = engine::Tweens::LocalRotate(*arrow, glm::vec3(0.0f, 0.0f, -half), SWING_TIME);
    back->SetEase(engine::Ease::OutCubic);
    _rotateSequence = engine::Tweens::NewSequence();
    _rotateSequence->Append(there).Append(back);
    // -1 repeats without end, so the swing lasts until StopSwing kills it.
    _rotateSequence->SetLoops(-1);
}

// The window may go while the finger is down: an inactive object hears no release.
void AimWindow::OnHided() {
    StopSwing();
    _hold = false;
    _onClick.Clear();
    _onHold.Clear();
}

void AimWindow::StopSwing() {
    if (_rotateSequence) {
        _rotateSequence->Kill();
        _rotateSequence.reset();
    }
}

// The signed turn from the arrow's up to its container's up about the window's forward, over
// half the swing: 0 straight up, +-1 at the ends.
float AimWindow::Value() const {
    const engine::Transform* arrow = _arrow.get();
    const engine::Transform* container = _arrowContainer.get();
    // A missing part or a range of zero or less reads as a centred arrow, which also keeps the
    // division below from dividing by zero.
    if (!arrow || !container || _angleRange <= 0.0f) {
        return 0.0f;
    }
    const float angle =
        engine::Mathf::SignedAngle(arrow->up(), container->up(), transform().forward());
    // With a range of 120, a turn of 30 degrees gives 30 / 120 * 2 = 0.5, and 60 gives 1.
    return angle / _angleRange * 2.0f;
}

void AimWindow::OnPointerDown(engine::PointerEventData& /*e*/) {
    // The click goes out once with the value at the moment of touch; the flag set after it hands
    // over to Update.
    _onClick.Invoke(Value());
    _hold = true;
}

void AimWindow::OnPointerUp(engine::PointerEventData& /*e*/) {
    _hold = false;
}

void AimWindow::Update() {
    if (_hold) {
        _onHold.Invoke(Value());
    }
}

// The mark sits where the arrow's tip is now, under the window (not the arrow, which swings on),
// and fades out over decalLifetime before it goes.
void AimWindow::SpawnDecal() {
    engine::Transform* target = _arrowTarget.get();
    if (!_hitMark || !target) {
        return;
    }
    engine::GameObject* mark = nullptr;
    // A mark that cannot be made is logged and skipped, so the shot that asked for it goes on.
    try {
        mark = engine::Assets::Instantiate(*_hitMark, &gameObject());
    } catch (const std::exception& e) {
        Log::Error(std::string("AimWindow: ") + e.what());
        return;
    }
    // The tip's world position is brought into the window's space, since the mark is the window's
    // child; its depth is dropped.
    const glm::vec3 local = transform().InverseTransformPoint(target->position());
    if (auto* rect = mark->GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition(glm::vec2(local));
    }
    // The fade can outlast the mark, which may go with its window, so the callback holds a checked
    // reference rather than the bare pointer.
    engine::Ref<engine::GameObject> made(mark);
    const auto gone = [made] {
        if (made) {
            engine::Destroy(made.get());
        }
    };
    if (auto* image = mark->GetComponent<engine::Image>()) {
        // The target is transparent white, so a tinted mark also drifts towards white as it fades.
        engine::Tweens::GraphicColor(*image, engine::Color(1.0f, 1.0f, 1.0f, 0.0f), _decalLifetime)
            ->OnComplete(gone);
    } else {
        // With no image there is nothing to fade; the mark just stays for the same time.
        engine::Destroy(mark, _decalLifetime);
    }
}

void AimWindow::OnDestroy() {
    StopSwing();
    // The listeners capture this window, so they must leave the touch area before the window is
    // gone.
    if (engine::GameObject* area = _backgroundButton.get()) {
        if (auto* trigger = area->GetComponent<engine::EventTrigger>()) {
            trigger->RemoveListeners(this);
        }
    }
}

} // namespace game
