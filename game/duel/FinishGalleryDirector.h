#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/finish/IFinishStage.h"
#include "game/ui/windows/WindowsController.h"
#include "game/units/Unit.h"

#include <memory>

namespace game {

class Configs;
class Finish;

// Runs the finish gallery: every finish of the scene in turn, in hierarchy order, as a level
// runs its finish sequence. The agent is put just short of the finish's line with the grid
// shown, put into the shoot behaviour without automatic fire and facing the targets, and the
// finish's action throws it over the jump in slow motion while the aim window (and the rush
// finish's bullets) wait for the player's touch. When the finish ends, the agent stands idle
// and the next one follows; after the last the run ends. The director is the finish's stage:
// its windows come from the scene's window manager; the camera stays on the agent.
class FinishGalleryDirector : public engine::Component, public IFinishStage {
public:
    static constexpr float PAUSE = 1.0f; // seconds between one finish's end and the next

    FinishGalleryDirector() = default;
    FinishGalleryDirector(const FinishGalleryDirector& other);

    // Finishes played to their end so far.
    int finishesOver() const { return _over; }

    // IFinishStage.
    IAimWindow* GetAimWindow() override;
    void ShowAimWindow() override;
    void CloseAimWindow() override;
    IBulletsWindow* GetBulletsWindow() override;
    void ShowBulletsWindow() override;
    void CloseBulletsWindow() override;
    void SetActiveCameraTarget(engine::Transform* /*target*/) override {}
    void SetTargetOffset(const glm::vec3& /*offset*/) override {}
    engine::Event<>& OnVictory() override { return _victory; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::Routine PlayAll();

    // Designer settings.
    engine::ObjectRef<Unit> _agentRef;
    engine::ObjectRef<WindowsController> _windows;
    float _quitAfter = 1.0f; // seconds from the last finish's end until the run ends; < 0 never

    engine::Event<> _victory; // nothing is won here
    std::shared_ptr<Configs> _ownBundle;
    int _over = 0;
};

} // namespace game
