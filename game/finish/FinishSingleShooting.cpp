#include "game/finish/FinishSingleShooting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/finish/FinishTargetPicks.h"
#include "game/finish/IFinishStage.h"
#include "game/units/BaseProjectile.h"
#include "game/units/BaseWeapon.h"
#include "game/units/DamageInfo.h"
#include "game/units/Health.h"
#include "game/units/ITarget.h"
#include "game/units/Unit.h"
#include "game/util/Log.h"

#include <glm/vec3.hpp>

#include <string>
#include <utility>

namespace game {

namespace {
const glm::vec3 CAMERA_OFFSET{1.0f, 3.0f, -5.0f}; // behind and above the last shot
} // namespace

void FinishSingleShooting::Init() {
    Finish::Init();
    StartRoutine(WeakenTargetsNextFrame());
}

// The targets are children of the finish, made after it, and set up their hit points in their
// own first frame: a hit before that is refused, so the weakening waits a frame.
engine::Routine FinishSingleShooting::WeakenTargetsNextFrame() {
    co_await engine::NextFrame{};
    engine::Transform* targets = enemiesTransform();
    if (!targets) {
        co_return;
    }
    for (std::size_t i = 0; i < targets->childCount(); ++i) {
        Health* health = targets->GetChild(i)->gameObject().GetComponent<Health>();
        if (!health) {
            continue;
        }
        const float damage = float(int(health->amount()) - 1);
        if (damage > 0.0f) {
            health->ApplyDamage(DamageInfo(nullptr, damage, false));
        }
    }
}

void FinishSingleShooting::StartAction(Unit& player) {
    if (isActing()) {
        return;
    }
    Finish::StartAction(player);
    if (IFinishStage* stage = Finish::stage()) {
        _aimWindow = WindowRef<IAimWindow>(stage->GetAimWindow());
        if (IAimWindow* aim = _aimWindow.get()) {
            aim->OnClick().Remove(this, &FinishSingleShooting::OnAimClick);
            aim->OnClick().Add(this, &FinishSingleShooting::OnAimClick);
            aim->SetGesture(IAimWindow::Gesture::Tap);
            stage->ShowAimWindow();
        }
    }
    _closeDelay = StartRoutine(CloseAfter(CLOSE_TIME));
}

engine::Routine FinishSingleShooting::CloseAfter(float seconds) {
    co_await engine::Seconds{seconds};
    Log::Info("Finish: no touch in time, no shot");
    EndAction();
}

void FinishSingleShooting::OnAimClick(float value) {
    if (!isActing() || _volleyRunning) {
        return;
    }
    LeaveAimWindow();
    if (IFinishStage* stage = Finish::stage()) {
        stage->CloseAimWindow();
    }
    StopRoutine(_closeDelay);
    engine::Transform* parent = enemiesTransform();
    const int count = parent ? int(parent->childCount()) : 0;
    std::vector<TargetRef> targets;
    for (int index : PickFinishTargets(value, count)) {
        Log::Info("Finish: pick " + std::to_string(index));
        engine::GameObject& child = parent->GetChild(std::size_t(index))->gameObject();
        targets.emplace_back(child.GetComponent<ITarget>());
    }
    if (targets.empty()) {
        EndAction();
        return;
    }
    _volleyRunning = true;
    StartRoutine(Volley(std::move(targets)));
}

// One shot per pick, each after VOLLEY_INTERVAL; a target gone meanwhile is passed over. The
// weapon's own pause (longer than the interval) is reset before each shot, or every other shot
// would not leave. The finish ends with the last shot that left: on its hit, or once its
// lifetime is over; without any, at once.
engine::Routine FinishSingleShooting::Volley(std::vector<TargetRef> targets) {
    BaseProjectile* last = nullptr;
    for (const TargetRef& target : targets) {
        co_await engine::Seconds{VOLLEY_INTERVAL};
        Unit* agent = player();
        BaseWeapon* weapon = agent ? agent->weapon() : nullptr;
        if (!weapon || !target) {
            continue;
        }
        weapon->SetTarget(target.get());
        weapon->ResetDelay();
        if (weapon->Shoot() != ShootResult::Success) {
            continue;
        }
        if (BaseProjectile* shot = weapon->LastProjectile()) {
            shot->SetLifetime(SHOT_LIFETIME);
            last = shot;
        }
    }
    _lastProjectile = engine::Ref<BaseProjectile>(last);
    if (!last) {
        Log::Info("Finish: the volley fired no shot");
        EndAction();
        co_return;
    }
    if (IFinishStage* stage = Finish::stage()) {
        stage->SetActiveCameraTarget(&last->transform());
        stage->SetTargetOffset(CAMERA_OFFSET);
    }
    last->OnDestroyed().Remove(this, &FinishSingleShooting::OnLastShotEnded);
    last->OnDestroyed().Add(this, &FinishSingleShooting::OnLastShotEnded);
    // A shot that hits nothing is destroyed at the end of its lifetime without a word.
    const double start = engine::Time::time();
    co_await engine::Until{[this, start] {
        return !_lastProjectile || _lastProjectile->hasEnded() ||
               engine::Time::time() - start >= double(SHOT_LIFETIME);
    }};
    EndAction();
}

void FinishSingleShooting::OnLastShotEnded() {
    EndAction();
}

void FinishSingleShooting::EndAction() {
    if (!isActing()) {
        return;
    }
    StopRoutine(_closeDelay);
    LeaveAimWindow();
    LeaveLastProjectile();
    if (IFinishStage* stage = Finish::stage()) {
        stage->CloseAimWindow();
    }
    _volleyRunning = false;
    Finish::EndAction();
}

void FinishSingleShooting::LeaveAimWindow() {
    if (IAimWindow* aim = _aimWindow.get()) {
        aim->OnClick().Remove(this, &FinishSingleShooting::OnAimClick);
    }
    _aimWindow.reset();
}

void FinishSingleShooting::LeaveLastProjectile() {
    if (BaseProjectile* last = _lastProjectile.get()) {
        last->OnDestroyed().Remove(this, &FinishSingleShooting::OnLastShotEnded);
    }
    _lastProjectile.reset();
}

// The window and the last shot may outlive a finish torn down with its level.
void FinishSingleShooting::OnDestroy() {
    LeaveAimWindow();
    LeaveLastProjectile();
}

} // namespace game
