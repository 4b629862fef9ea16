#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Camera;
class VirtualCamera;
} // namespace engine

namespace game {

// The one owner of the game's virtual cameras: the main (follow) cameras used while riding,
// the finish camera of the finish sequence and the win camera of the victory shot. It switches
// between them, sets their target and offset, and shakes the active one through its noise.
// The camera brain on the main rendering camera shows whichever is active.
class CameraManager : public engine::Component {
public:
    static constexpr const char* MISSING_CAMERA = "CameraManager: Main Camera doesn't set!";

    CameraManager() = default;
    CameraManager(const CameraManager& other); // designer settings only

    static CameraManager* Instance(); // the first manager of the run; null before one wakes

    void SetMainCameraActive();   // main camera 0 alone
    void SetFinishCameraActive(); // the finish camera alone
    void SetWinCameraActive();    // the win camera alone
    // Every virtual camera, inactive ones too, follows and looks at the target from the next
    // frame on (each is switched off for that frame, so it is placed afresh, without damping).
    void SetCameraTarget(engine::Transform* target);
    void SetActiveCameraTarget(engine::Transform* target); // the active camera only
    void SetTargetOffset(const glm::vec3& offset);         // the active camera's follow offset
    // Shakes the active camera for shakeTime x time seconds at shakeAmount x amount; a later
    // shake overwrites the gain, and each shake's end sets the then active camera's gain to 0.
    void Shake(float amount, float time);

    // The designer's camera objects, for tools and tests (before the manager starts).
    void SetCameras(engine::GameObject* switchCameras, engine::GameObject* winCamera,
                    engine::GameObject* finishCamera);
    void SetShake(float amount, float time) {
        _shakeAmount = amount;
        _shakeTime = time;
    }

    engine::VirtualCamera* activeCamera() const { return _activeCamera.get(); }
    const std::vector<engine::Ref<engine::VirtualCamera>>& mainCameras() const {
        return _switchCamerasCm;
    }
    engine::VirtualCamera* winCamera() const { return _winCameraCm.get(); }
    engine::VirtualCamera* finishCamera() const { return _finishCameraCm.get(); }
    int activeMainCamera() const { return _activeMainCamera; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void FindCameras();
    void Activate(engine::VirtualCamera* camera);
    std::vector<engine::VirtualCamera*> AllCameras() const; // main, win, finish
    engine::Routine RetargetNextFrame(engine::Ref<engine::Transform> target);
    engine::Routine EndShakeAfter(float seconds);

    // Designer settings.
    engine::ObjectRef<engine::GameObject> _switchCameras; // its children carry the main cameras
    engine::ObjectRef<engine::GameObject> _winCamera;
    engine::ObjectRef<engine::GameObject> _finishCamera;
    float _shakeAmount = 1.0f; // noise gain per unit of a shake's amount
    float _shakeTime = 0.2f;   // seconds per unit of a shake's time

    std::vector<engine::Ref<engine::VirtualCamera>> _switchCamerasCm;
    engine::Ref<engine::VirtualCamera> _winCameraCm;
    engine::Ref<engine::VirtualCamera> _finishCameraCm;
    engine::Ref<engine::VirtualCamera> _activeCamera;
    engine::Ref<engine::Camera> _camera;
    std::vector<engine::Ref<engine::Camera>> _mainCameraChilds;
    int _activeMainCamera = 0;
    bool _found = false;
};

} // namespace game
