/*
 * Gathers the virtual cameras once from the designer's objects, then switches between them by
 * turning their objects on and off. Each switch makes sure the search has run and ends in
 * Activate, which records the active camera. Targets for one camera, offsets and shakes act on
 * that record, so they reach no camera until a switch has chosen one. Retargeting all cameras and
 * ending a shake finish later, in routines. The cameras are held by weak references, so one
 * destroyed meanwhile is skipped.
 */
#include "game/flow/CameraManager.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/util/Log.h"

namespace game {

namespace {
engine::Ref<CameraManager> instance;
} // namespace

CameraManager::CameraManager(const CameraManager& other)
    : Component(), _switchCameras(other._switchCameras), _winCamera(other._winCamera),
      _finishCamera(other._finishCamera), _shakeAmount(other._shakeAmount),
      _shakeTime(other._shakeTime) {}

CameraManager* CameraManager::Instance() {
    return instance.get();
}

void CameraManager::Reflect(engine::Reflector& r) {
    r.Field("switchCameras", _switchCameras);
    r.Field("winCamera", _winCamera);
    r.Field("finishCamera", _finishCamera);
    r.Field("shakeAmount", _shakeAmount);
    r.Field("shakeTime", _shakeTime);
}

void CameraManager::SetCameras(engine::GameObject* switchCameras, engine::GameObject* winCamera,
                               engine::GameObject* finishCamera) {
    _switchCameras.Set(switchCameras);
    _winCamera.Set(winCamera);
    _finishCamera.Set(finishCamera);
}

void CameraManager::Awake() {
    // The first manager keeps its place; a later one removes its whole object and leaves the
    // shared reference as it was.
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = engine::Ref<CameraManager>(this);
}

void CameraManager::OnDestroy() {
    // A rejected duplicate passes through here as well, and without this test it would clear the
    // reference to the manager in use.
    if (instance.get() == this) {
        instance = {};
    }
}

void CameraManager::Start() {
    FindCameras();
    SetMainCameraActive();
}

// The rendering cameras, then the virtual ones; a missing one is a warning, and switching to
// it later does nothing.
void CameraManager::FindCameras() {
    // The search runs once, from Start or from an earlier switch. A second pass would append the
    // same cameras again, and designer objects set after the first pass are not picked up.
    if (_found) {
        return;
    }
    _found = true;
    engine::Camera* main = engine::Camera::Main(world());
    _camera = main ? engine::Ref<engine::Camera>(main) : engine::Ref<engine::Camera>();
    if (main) {
        for (engine::Camera* camera :
             main->gameObject().GetComponentsInChildren<engine::Camera>(true)) {
            _mainCameraChilds.emplace_back(camera);
        }
    }
    if (engine::GameObject* parent = _switchCameras.get()) {
        // Only direct children are looked at, and their order decides which one is main camera 0.
        // A child without a virtual camera is passed over.
        for (std::size_t i = 0; i < parent->transform().childCount(); ++i) {
            engine::GameObject& child = parent->transform().GetChild(i)->gameObject();
            if (auto* camera = child.GetComponent<engine::VirtualCamera>()) {
                _switchCamerasCm.emplace_back(camera);
            }
        }
    }
    if (_switchCamerasCm.empty()) {
        Log::Warning(MISSING_CAMERA);
    }
    // Gives an empty reference both for an unset object and for one that carries no virtual
    // camera; the second warning names the object so that it can be found.
    const auto take = [](const engine::ObjectRef<engine::GameObject>& object, const char* what) {
        engine::GameObject* carrier = object.get();
        if (!carrier) {
            Log::Warning(MISSING_CAMERA);
            return engine::Ref<engine::VirtualCamera>();
        }
        auto* camera = carrier->GetComponent<engine::VirtualCamera>();
        if (!camera) {
            Log::Warning(std::string("CameraManager: the ") + what + " \"" + carrier->name() +
                         "\" has no virtual camera");
            return engine::Ref<engine::VirtualCamera>();
        }
        return engine::Ref<engine::VirtualCamera>(camera);
    };
    _winCameraCm = take(_winCamera, "win camera");
    _finishCameraCm = take(_finishCamera, "finish camera");
}

std::vector<engine::VirtualCamera*> CameraManager::AllCameras() const {
    std::vector<engine::VirtualCamera*> cameras;
    for (const auto& camera : _switchCamerasCm) {
        if (camera) {
            cameras.push_back(camera.get());
        }
    }
    // The win and finish cameras may be missing, so each is tested before it joins the list.
    for (engine::VirtualCamera* camera : {_winCameraCm.get(), _finishCameraCm.get()}) {
        if (camera) {
            cameras.push_back(camera);
        }
    }
    return cameras;
}

// Only the given camera's object stays active; it becomes the one that targets, offsets and
// shakes apply to.
void CameraManager::Activate(engine::VirtualCamera* camera) {
    // The others go off before the chosen one goes on, so the switch passes through no moment with
    // two active. A null camera turns them all off and leaves none recorded.
    for (engine::VirtualCamera* other : AllCameras()) {
        if (other != camera) {
            other->gameObject().SetActive(false);
        }
    }
    if (camera) {
        camera->gameObject().SetActive(true);
    }
    _activeCamera =
        camera ? engine::Ref<engine::VirtualCamera>(camera) : engine::Ref<engine::VirtualCamera>();
}

void CameraManager::SetMainCameraActive() {
    FindCameras();
    _activeMainCamera = 0;
    // With no main camera found, null is passed on and the win and finish cameras still go off.
    Activate(_switchCamerasCm.empty() ? nullptr : _switchCamerasCm.front().get());
}

void CameraManager::SetFinishCameraActive() {
    FindCameras();
    Activate(_finishCameraCm.get());
}

void CameraManager::SetWinCameraActive() {
    FindCameras();
    Activate(_winCameraCm.get());
}

void CameraManager::SetCameraTarget(engine::Transform* target) {
    FindCameras();
    for (engine::VirtualCamera* camera : AllCameras()) {
        camera->SetEnabled(false);
    }
    // The target is handed over as a weak reference because it may be destroyed before the next
    // frame; the cameras then get a null target.
    StartRoutine(RetargetNextFrame(target ? engine::Ref<engine::Transform>(target)
                                          : engine::Ref<engine::Transform>()));
}

engine::Routine CameraManager::RetargetNextFrame(engine::Ref<engine::Transform> target) {
    co_await engine::NextFrame{};
    // The list is built again after the wait, so cameras destroyed in between are left out. The
    // target is set before the camera is switched back on, so it does not resume on the old one.
    for (engine::VirtualCamera* camera : AllCameras()) {
        camera->SetFollow(target.get());
        camera->SetLookAt(target.get());
        camera->SetEnabled(true);
    }
}

void CameraManager::SetActiveCameraTarget(engine::Transform* target) {
    if (engine::VirtualCamera* camera = _activeCamera.get()) {
        camera->SetFollow(target);
        camera->SetLookAt(target);
    }
}

void CameraManager::SetTargetOffset(const glm::vec3& offset) {
    if (engine::VirtualCamera* camera = _activeCamera.get()) {
        camera->SetFollowOffset(offset);
    }
}

void CameraManager::Shake(float amount, float time) {
    if (engine::VirtualCamera* camera = _activeCamera.get()) {
        // With the default settings, Shake(2, 3) sets a gain of 2 x 1 = 2 and ends after 0.2 x 3 =
        // 0.6 seconds.
        camera->SetAmplitudeGain(amount * _shakeAmount);
    }
    StartRoutine(EndShakeAfter(_shakeTime * time));
}

engine::Routine CameraManager::EndShakeAfter(float seconds) {
    co_await engine::Seconds{seconds};
    if (engine::VirtualCamera* camera = _activeCamera.get()) {
        camera->SetAmplitudeGain(0.0f);
    }
}

// The cameras under the main one (the interface's among them) zoom with it.
void CameraManager::Update() {
    engine::Camera* main = _camera.get();
    if (!main) {
        return;
    }
    for (const auto& camera : _mainCameraChilds) {
        // The list can hold the main camera itself, which is the source of the value, and
        // references to cameras that are gone.
        if (camera && camera.get() != main) {
            camera->SetFieldOfView(main->fieldOfView());
        }
    }
}

} // namespace game
