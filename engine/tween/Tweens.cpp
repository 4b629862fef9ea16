/*
 * Builds ready-made tweens for transforms and materials and hands them to the runner of the
 * current world. A factory wraps the value in a getter, read when the tween first plays, and a
 * setter, called at every step; both hold the target without owning it, so a running tween never
 * keeps a material alive. Register adds a runner to a world that lacks one, whereas the kill and
 * query functions only look for an existing one and answer 0 or false without it.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenRunner.h"

#include <string>

namespace engine {

namespace {

// A tween of a transform value through the transform's own getter and setter.
template <class T, class Get, class Set>
std::shared_ptr<Tweener<T>> TransformTween(Transform& transform, const T& to, float duration,
                                           Get get, Set set) {
    // The closures hold the Ref by value and test it at each call, since the tween can outlive the
    // transform. With the transform gone, the getter falls back to T{} and the setter does
    // nothing.
    Ref<Transform> ref(&transform);
    auto tween = std::make_shared<Tweener<T>>([ref, get] { return ref ? get(*ref.get()) : T{}; },
                                              [ref, set](const T& value) {
                                                  if (Transform* t = ref.get()) {
                                                      set(*t, value);
                                                  }
                                              },
                                              to, duration);
    tween->SetTarget(&transform);
    Tweens::Register(tween);
    return tween;
}

// A tween of a material value; the tween holds the material weakly and ends when it is gone.
template <class T, class Get, class Set>
std::shared_ptr<Tweener<T>> MaterialTween(const std::shared_ptr<Material>& material, const T& to,
                                          float duration, Get get, Set set) {
    // A shared pointer captured here would keep the material alive for as long as the tween, and
    // the alive test below could never turn false.
    std::weak_ptr<Material> weak = material;
    auto tween = std::make_shared<Tweener<T>>(
        [weak, get] {
            std::shared_ptr<Material> m = weak.lock();
            return m ? get(*m) : T{};
        },
        [weak, set](const T& value) {
            if (std::shared_ptr<Material> m = weak.lock()) {
                set(*m, value);
            }
        },
        to, duration);
    // The raw address serves only as a key for comparison; whether the material still exists is
    // asked of the weak pointer.
    tween->SetTargetKey(material.get(), [weak] { return !weak.expired(); });
    Tweens::Register(tween);
    return tween;
}

} // namespace

void Tweens::Register(const std::shared_ptr<Tween>& tween) {
    // Without a current world the tween is still returned to the caller, but no runner advances
    // it.
    if (World* world = World::Current()) {
        TweenRunner::Of(*world).Add(tween);
    }
}

std::shared_ptr<Tweener<glm::vec3>> Tweens::Move(Transform& transform, const glm::vec3& to,
                                                 float duration) {
    // The path is in world space: if the parent moves meanwhile, the next step puts the object
    // back on the path.
    return TransformTween<glm::vec3>(
        transform, to, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, const glm::vec3& v) { t.SetPosition(v); });
}

std::shared_ptr<Tweener<glm::vec3>> Tweens::LocalMove(Transform& transform, const glm::vec3& to,
                                                      float duration) {
    // The path is relative to the parent, so the object is carried along when the parent moves.
    return TransformTween<glm::vec3>(
        transform, to, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); });
}

std::shared_ptr<Tweener<glm::quat>> Tweens::Rotate(Transform& transform, const glm::quat& to,
                                                   float duration) {
    // The turn takes the short way: from no rotation to 270 degrees about one axis, the dot
    // product is cos(135°), about -0.71, so the end is negated and the object turns 90 degrees the
    // other way.
    return TransformTween<glm::quat>(
        transform, to, duration, [](Transform& t) { return t.rotation(); },
        [](Transform& t, const glm::quat& q) { t.SetRotation(q); });
}

std::shared_ptr<Tweener<glm::quat>> Tweens::Rotate(Transform& transform,
                                                   const glm::vec3& eulerDegrees, float duration) {
    // The angles become a quaternion at once, so whole turns are lost: 360 degrees about an axis
    // ends where it began and shows no motion.
    return Rotate(transform, Mathf::Euler(eulerDegrees), duration);
}

std::shared_ptr<Tweener<glm::quat>> Tweens::LocalRotate(Transform& transform, const glm::quat& to,
                                                        float duration) {
    // With SetRelative the end is start * to, which turns about the object's own axes as they
    // stand at the start.
    return TransformTween<glm::quat>(
        transform, to, duration, [](Transform& t) { return t.localRotation(); },
        [](Transform& t, const glm::quat& q) { t.SetLocalRotation(q); });
}

std::shared_ptr<Tweener<glm::quat>>
Tweens::LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return LocalRotate(transform, Mathf::Euler(eulerDegrees), duration);
}

std::shared_ptr<Tweener<glm::vec3>> Tweens::Scale(Transform& transform, const glm::vec3& to,
                                                  float duration) {
    return TransformTween<glm::vec3>(
        transform, to, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });
}

std::shared_ptr<Tweener<glm::vec3>> Tweens::Scale(Transform& transform, float to, float duration) {
    // One factor serves all three axes: 2 gives an end scale of (2, 2, 2), whatever the
    // proportions were at the start.
    return Scale(transform, glm::vec3(to), duration);
}

// The end rotation is known only when the tween starts (it depends on where the transform stands
// then), so the tween drives the progress of the turn and the setter works out the rotation.
std::shared_ptr<Tweener<float>> Tweens::LookAt(Transform& transform, const glm::vec3& point,
                                               float duration, const glm::vec3& up) {
    Ref<Transform> ref(&transform);
    // Shared by both closures: the getter fills in the start and end rotations and the setter
    // reads them. Captured by value, the setter would keep its own identity pair and never see
    // them.
    auto turn = std::make_shared<std::pair<glm::quat, glm::quat>>(
        glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto tween = std::make_shared<Tweener<float>>(
        [ref, turn, point, up] {
            if (Transform* t = ref.get()) {
                turn->first = t->rotation();
                // The direction is taken once, so later movement of the transform does not change
                // the end rotation. A point within about 1e-6 units (squared 1e-12) gives no
                // usable direction, and the transform then keeps its rotation.
                const glm::vec3 towards = point - t->position();
                turn->second = glm::dot(towards, towards) > 1e-12f
                                   ? Mathf::LookRotation(towards, up)
                                   : turn->first;
            }
            // Starting at 0 with an end value of 1 makes the tweened value equal to the eased
            // progress itself.
            return 0.0f;
        },
        [ref, turn](const float& progress) {
            if (Transform* t = ref.get()) {
                // Progress outside [0, 1] is held at the first or second rotation, so a Back or
                // Elastic ease does not overshoot here.
                t->SetRotation(TweenLerp(turn->first, turn->second, progress));
            }
        },
        1.0f, duration);
    tween->SetTarget(&transform);
    Register(tween);
    return tween;
}

std::shared_ptr<Shake> Tweens::ShakePosition(Transform& transform, float duration,
                                             const ShakeSettings& settings) {
    auto shake = std::make_shared<Shake>(transform, ShakeKind::Position, duration, settings);
    Register(shake);
    return shake;
}

std::shared_ptr<Shake> Tweens::ShakePosition(Transform& transform, float duration, float strength,
                                             int vibrato, float randomness, bool snapping,
                                             bool fadeOut) {
    // A single strength is spread over the axes: 0.5 becomes (0.5, 0.5, 0.5).
    return ShakePosition(
        transform, duration,
        ShakeSettings{glm::vec3(strength), vibrato, randomness, snapping, fadeOut});
}

std::shared_ptr<Shake> Tweens::ShakeRotation(Transform& transform, float duration,
                                             const ShakeSettings& settings) {
    auto shake = std::make_shared<Shake>(transform, ShakeKind::Rotation, duration, settings);
    Register(shake);
    return shake;
}

std::shared_ptr<Shake> Tweens::ShakeRotation(Transform& transform, float duration, float strength,
                                             int vibrato, float randomness, bool fadeOut) {
    // The false fills the snapping field, which this overload does not offer for rotations.
    return ShakeRotation(transform, duration,
                         ShakeSettings{glm::vec3(strength), vibrato, randomness, false, fadeOut});
}

std::shared_ptr<Tweener<engine::Color>>
Tweens::MaterialColor(const std::shared_ptr<Material>& material, const engine::Color& to,
                      float duration) {
    return MaterialColor(material, Material::MAIN_COLOR, to, duration);
}

std::shared_ptr<Tweener<engine::Color>>
Tweens::MaterialColor(const std::shared_ptr<Material>& material, std::string_view property,
                      const engine::Color& to, float duration) {
    // The closures run long after this call, when the characters behind the view may be gone, so
    // each keeps its own copy of the name.
    const std::string name(property);
    return MaterialTween<engine::Color>(
        material, to, duration, [name](Material& m) { return m.GetColor(name); },
        [name](Material& m, const engine::Color& c) { m.SetColor(name, c); });
}

std::shared_ptr<Tweener<float>> Tweens::MaterialFade(const std::shared_ptr<Material>& material,
                                                     float alpha, float duration) {
    // The setter reads the current colour at every step and replaces only its alpha, so red, green
    // and blue changed by other code during the fade are kept.
    return MaterialTween<float>(
        material, alpha, duration, [](Material& m) { return m.color().a; },
        [](Material& m, const float& a) { m.SetColor(m.color().WithAlpha(a)); });
}

std::shared_ptr<Tweener<float>> Tweens::MaterialFloat(const std::shared_ptr<Material>& material,
                                                      std::string_view property, float to,
                                                      float duration) {
    // Copied for the same reason as in MaterialColor: the view need not outlive the call.
    const std::string name(property);
    return MaterialTween<float>(
        material, to, duration, [name](Material& m) { return m.GetFloat(name); },
        [name](Material& m, const float& v) { m.SetFloat(name, v); });
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    // Registered while still empty. The runner moves it in its late update at the earliest, so a
    // caller that adds its tweens straight away has them all in place before the first step.
    auto sequence = std::make_shared<Sequence>();
    Register(sequence);
    return sequence;
}

namespace {
// Uses GetSystem rather than TweenRunner::Of, so asking about tweens or killing them does not add
// a runner to the world.
TweenRunner* CurrentRunner() {
    World* world = World::Current();
    return world ? world->GetSystem<TweenRunner>() : nullptr;
}
} // namespace

// The target must be the very object the tween was given: Move targets the Transform, so passing
// its GameObject does not find it. Tweens inside a sequence are neither killed nor counted.
std::size_t Tweens::Kill(const Object& target, bool complete) {
    TweenRunner* runner = CurrentRunner();
    return runner ? runner->Kill(&target, complete) : 0;
}

std::size_t Tweens::Kill(const Material& target, bool complete) {
    TweenRunner* runner = CurrentRunner();
    return runner ? runner->Kill(&target, complete) : 0;
}

std::size_t Tweens::KillById(std::string_view id, bool complete) {
    TweenRunner* runner = CurrentRunner();
    return runner ? runner->KillById(id, complete) : 0;
}

// Reaches the current world only; tweens on the runner of another world go on.
std::size_t Tweens::KillAll(bool complete) {
    TweenRunner* runner = CurrentRunner();
    return runner ? runner->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object& target) {
    TweenRunner* runner = CurrentRunner();
    // False for a target whose tweens are all paused, complete or owned by a sequence.
    return runner != nullptr && runner->IsTweening(&target);
}

std::size_t Tweens::activeCount() {
    TweenRunner* runner = CurrentRunner();
    return runner ? runner->activeCount() : 0;
}

} // namespace engine
