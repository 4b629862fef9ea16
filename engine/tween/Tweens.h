#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shake.h"
#include "engine/tween/Tweener.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Material;
class Object;

// The ways to make tweens. Each one is handed to the current world's TweenRunner at once and
// starts playing in the runner's next pass; the returned pointer lets the caller chain settings,
// keep it to kill it later, or put it into a sequence. Without a current world the tween is
// made but nothing plays it (it can still be driven with Advance or Goto).
class Tweens {
public:
    // Transforms. Rotations given as Euler degrees take the short way to the end rotation.
    static std::shared_ptr<Tweener<glm::vec3>> Move(Transform& transform, const glm::vec3& to,
                                                    float duration);
    static std::shared_ptr<Tweener<glm::vec3>> LocalMove(Transform& transform, const glm::vec3& to,
                                                         float duration);
    static std::shared_ptr<Tweener<glm::quat>>
    Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
    static std::shared_ptr<Tweener<glm::quat>> Rotate(Transform& transform, const glm::quat& to,
                                                      float duration);
    static std::shared_ptr<Tweener<glm::quat>>
    LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
    static std::shared_ptr<Tweener<glm::quat>> LocalRotate(Transform& transform,
                                                           const glm::quat& to, float duration);
    static std::shared_ptr<Tweener<glm::vec3>> Scale(Transform& transform, const glm::vec3& to,
                                                     float duration);
    static std::shared_ptr<Tweener<glm::vec3>> Scale(Transform& transform, float to,
                                                     float duration);
    // Turns the transform to face a world point (seen from where it stands when it starts); the
    // tweened value is the progress of the turn.
    static std::shared_ptr<Tweener<float>> LookAt(Transform& transform, const glm::vec3& point,
                                                  float duration,
                                                  const glm::vec3& up = {0.0f, 1.0f, 0.0f});

    // Shakes about the local pose; the transform ends exactly where it began.
    static std::shared_ptr<Shake> ShakePosition(Transform& transform, float duration,
                                                const ShakeSettings& settings = {});
    static std::shared_ptr<Shake> ShakePosition(Transform& transform, float duration,
                                                float strength, int vibrato = 10,
                                                float randomness = 90.0f, bool snapping = false,
                                                bool fadeOut = true);
    static std::shared_ptr<Shake> ShakeRotation(Transform& transform, float duration,
                                                const ShakeSettings& settings = {});
    static std::shared_ptr<Shake> ShakeRotation(Transform& transform, float duration,
                                                float strength, int vibrato = 10,
                                                float randomness = 90.0f, bool fadeOut = true);

    // Materials: the main colour ("_Color") or its alpha, or any named colour or float property.
    // The tween ends when the material is gone.
    static std::shared_ptr<Tweener<engine::Color>>
    MaterialColor(const std::shared_ptr<Material>& material, const engine::Color& to,
                  float duration);
    static std::shared_ptr<Tweener<float>> MaterialFade(const std::shared_ptr<Material>& material,
                                                        float alpha, float duration);
    static std::shared_ptr<Tweener<engine::Color>>
    MaterialColor(const std::shared_ptr<Material>& material, std::string_view property,
                  const engine::Color& to, float duration);
    static std::shared_ptr<Tweener<float>> MaterialFloat(const std::shared_ptr<Material>& material,
                                                         std::string_view property, float to,
                                                         float duration);

    // A user-interface graphic (or any component with color() and SetColor(Color)): its colour,
    // or only its alpha.
    template <class Graphic>
    static std::shared_ptr<Tweener<engine::Color>>
    GraphicColor(Graphic& graphic, const engine::Color& to, float duration) {
        Ref<Graphic> ref(&graphic);
        auto tween = std::make_shared<Tweener<engine::Color>>(
            [ref] { return ref ? ref->color() : engine::Color(); },
            [ref](const engine::Color& c) {
                if (ref) {
                    ref->SetColor(c);
                }
            },
            to, duration);
        tween->SetTarget(&graphic);
        Register(tween);
        return tween;
    }
    template <class Graphic>
    static std::shared_ptr<Tweener<float>> GraphicFade(Graphic& graphic, float alpha,
                                                       float duration) {
        Ref<Graphic> ref(&graphic);
        auto tween =
            std::make_shared<Tweener<float>>([ref] { return ref ? ref->color().a : 0.0f; },
                                             [ref](const float& a) {
                                                 if (ref) {
                                                     ref->SetColor(ref->color().WithAlpha(a));
                                                 }
                                             },
                                             alpha, duration);
        tween->SetTarget(&graphic);
        Register(tween);
        return tween;
    }

    // Any value through a getter and a setter; give a target with SetTarget so that its
    // destruction ends the tween.
    template <class T>
    static std::shared_ptr<Tweener<T>> To(std::function<T()> getter,
                                          std::function<void(const T&)> setter, const T& to,
                                          float duration) {
        auto tween =
            std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), to, duration);
        Register(tween);
        return tween;
    }

    static std::shared_ptr<Sequence> NewSequence();

    // Kill by target (the object a tween works on, or a material) or by id; with complete, each
    // tween first jumps to its end. They give how many tweens were killed.
    static std::size_t Kill(const Object& target, bool complete = false);
    static std::size_t Kill(const Material& target, bool complete = false);
    static std::size_t KillById(std::string_view id, bool complete = false);
    static std::size_t KillAll(bool complete = false);
    static bool IsTweening(const Object& target);
    static std::size_t activeCount(); // live tweens of the current world

    // Hands a tween made by hand to the current world's runner.
    static void Register(const std::shared_ptr<Tween>& tween);
};

} // namespace engine
