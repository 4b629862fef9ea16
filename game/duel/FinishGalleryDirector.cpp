/*
 * Plays the finishes found below this object one after another with a single agent, in one routine
 * begun in Start. Awake registers the director as the current finish stage, so that the window
 * methods at the end can answer for it, and OnDestroy takes that back. Each pass of the routine
 * sets the agent up, starts the finish, waits for its OnEnd and returns the agent to idle. The
 * agent and the finish are checked again after a wait, since either may be destroyed meanwhile.
 */
#include "game/duel/FinishGalleryDirector.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/duel/SceneBundle.h"
#include "game/finish/Finish.h"
#include "game/movement/PlayerMovement.h"
#include "game/ui/screens/AimWindow.h"
#include "game/ui/screens/BulletsWindow.h"
#include "game/units/IdleState.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/ModelController.h"
#include "game/units/ShootState.h"
#include "game/util/Log.h"

#include <vector>

namespace game {

namespace {
constexpr float GRID_DISTANCE = 30.0f; // metres short of the line the grid is shown at
constexpr float LINE_DISTANCE = 0.5f;  // where the agent is put, short of the line
} // namespace

// Takes over only the designer settings: a copy starts with no bundle of its own, no victory
// listeners and a count of 0.
FinishGalleryDirector::FinishGalleryDirector(const FinishGalleryDirector& other)
    : Component(), IFinishStage(), _agentRef(other._agentRef), _windows(other._windows),
      _quitAfter(other._quitAfter) {}

void FinishGalleryDirector::Reflect(engine::Reflector& r) {
    r.Field("agent", _agentRef);
    r.Field("windows", _windows);
    r.Field("quitAfter", _quitAfter);
}

void FinishGalleryDirector::Awake() {
    IFinishStage::SetCurrent(this);
    _ownBundle = LoadSceneBundle("Finish gallery");
}

void FinishGalleryDirector::OnDestroy() {
    // Another stage may have registered since Awake, and that one must stay current.
    if (IFinishStage::Current() == this) {
        IFinishStage::SetCurrent(nullptr);
    }
    ReleaseSceneBundle(_ownBundle);
}

void FinishGalleryDirector::Start() {
    if (!_agentRef) {
        Log::Error("Finish gallery on \"" + name() + "\": no agent set in \"agent\"");
        return;
    }
    // The window manager is optional: without it the routine still starts, and the window getters
    // return null.
    if (WindowsController* windows = _windows.get()) {
        windows->Init();
    }
    StartRoutine(PlayAll());
}

engine::Routine FinishGalleryDirector::PlayAll() {
    std::vector<engine::Ref<Finish>> finishes;
    for (Finish* finish : gameObject().GetComponentsInChildren<Finish>()) {
        finishes.emplace_back(finish);
    }
    co_await engine::NextFrame{}; // the agent and the finishes set themselves up first
    for (const engine::Ref<Finish>& finish : finishes) {
        Unit* agent = _agentRef.get();
        // Ends the whole gallery, not just this pass; the closing log line and the timed quit
        // still follow.
        if (!finish || !agent || !agent->IsAlive()) {
            break;
        }
        // A copy, because the finish may be gone by the time its closing line is logged.
        const std::string kind = finish->gameObject().name();
        Log::Info("Finish gallery: " + kind);
        // The step back is along world z: a finish at z = 20 puts the agent at 19.5.
        agent->transform().SetPosition(finish->transform().position() -
                                       glm::vec3(0.0f, 0.0f, LINE_DISTANCE));
        finish->TryShowFinishGrid(GRID_DISTANCE);
        bool ended = false;
        // Subscribed before StartAction, so that an end raised during that call is not missed. The
        // flag lives in the routine's frame, so the reference to it holds across the wait.
        finish->OnEnd.Add(this, [&ended] { ended = true; });
        finish->StartAction(*agent);
        if (PlayerMovement* movement = agent->movement()) {
            movement->JumpSlowMo(true);
        }
        // The state turns its automatic fire on as it is entered: off only after.
        auto shooting = std::make_shared<ShootState>();
        agent->ChangeState(shooting);
        shooting->SetAutoFire(false);
        if (ModelController* model = agent->modelController(); model && model->lookController()) {
            model->lookController()->LootAtWorldPosition(finish->TargetsPosition());
        }
        // A destroyed finish can no longer raise OnEnd, so its loss has to end the wait too.
        co_await engine::Until{[&ended, &finish] { return ended || !finish; }};
        // The handler refers to this pass's flag, so it must be removed before the pass is over.
        if (finish) {
            finish->OnEnd.RemoveAll(this);
        }
        if ((agent = _agentRef.get()) != nullptr) {
            agent->ChangeState(std::make_shared<IdleState>());
            if (PlayerMovement* movement = agent->movement()) {
                movement->JumpSlowMo(false);
            }
        }
        ++_over;
        Log::Info("Finish gallery: " + kind + " is over");
        co_await engine::Seconds{PAUSE};
    }
    Log::Info("Finish gallery: done");
    // A setting of 0 still quits; a negative one leaves the application running.
    if (_quitAfter >= 0.0f) {
        co_await engine::Seconds{_quitAfter};
        engine::Application::Quit();
    }
}

IAimWindow* FinishGalleryDirector::GetAimWindow() {
    return _windows ? _windows->GetOrCreateWindow<AimWindow>() : nullptr;
}

void FinishGalleryDirector::ShowAimWindow() {
    if (_windows) {
        _windows->ShowWindow<AimWindow>();
    }
}

void FinishGalleryDirector::CloseAimWindow() {
    if (_windows) {
        _windows->CloseWindow<AimWindow>();
    }
}

IBulletsWindow* FinishGalleryDirector::GetBulletsWindow() {
    return _windows ? _windows->GetOrCreateWindow<BulletsWindow>() : nullptr;
}

void FinishGalleryDirector::ShowBulletsWindow() {
    if (_windows) {
        _windows->ShowWindow<BulletsWindow>();
    }
}

void FinishGalleryDirector::CloseBulletsWindow() {
    if (_windows) {
        _windows->CloseWindow<BulletsWindow>();
    }
}

} // namespace game
