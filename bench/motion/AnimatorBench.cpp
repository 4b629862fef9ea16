// 200 figures animated in one frame: three layers (a cross-fading base cycle, a masked upper
// body with an IK pass reaching a hand and turning the head, additive breathing) and a clip
// event per cycle, as the game's units run them.
#include "engine/anim/AnimationEventCounter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorIKTargets.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int ANIMATORS = 200;

ClipCurve Curve(std::string path, std::string property, AnimationCurve curve) {
    ClipCurve c;
    c.path = std::move(path);
    c.property = std::move(property);
    c.curve = std::move(curve);
    return c;
}

// Every clip loops, so the motion goes on however many frames the benchmark runs.
std::shared_ptr<AnimationClip> Clip(float length, std::vector<ClipCurve> curves,
                                    std::vector<AnimationEvent> events = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = true;
    clip->curves = std::move(curves);
    clip->events = std::move(events);
    return clip;
}

AnimatorState State(std::string name, std::shared_ptr<AnimationClip> clip) {
    AnimatorState state;
    state.name = std::move(name);
    state.motion = std::move(clip);
    return state;
}

// Builds the one controller all figures share. Clips address bones by path from the figure's root,
// so these paths must match the names MakeFigure gives its objects.
std::shared_ptr<AnimatorController> FigureController() {
    // Goes from -25 at time 0 to 25 at 0.5 and back to -25 at 1, so the ends meet when the clip
    // wraps.
    AnimationCurve swing({{0, -25, 0, 0}, {0.5f, 25, 0, 0}, {1, -25, 0, 0}});
    AnimationEvent step;
    // Halfway through the one-second walk clip, so it comes up once per cycle.
    step.time = 0.5f;
    step.function = "Step";
    auto walk = Clip(1,
                     {Curve("Hips/LeftLeg", "localEulerAngles.x", swing),
                      Curve("Hips/RightLeg", "localEulerAngles.x", swing),
                      Curve("Hips/Chest/LeftArm", "localEulerAngles.x", swing),
                      Curve("Hips", "localPosition.y", AnimationCurve::Linear(0, 1, 1, 1.05f))},
                     {step});
    // Drives the same hips property as the walk clip, so a fade between the two has a common value
    // to mix.
    auto idle = Clip(1, {Curve("Hips", "localPosition.y", AnimationCurve::Linear(0, 1, 1, 0.97f))});
    // Constant over the whole clip. The right arm lies under Hips/Chest, within the mask of the
    // layer that plays it.
    auto aim = Clip(1, {Curve("Hips/Chest/RightArm", "localEulerAngles.y",
                              AnimationCurve::Constant(0, 1, -80))});
    auto breathe =
        Clip(2, {Curve("Hips/Chest", "localScale.x", AnimationCurve::Linear(0, 1, 2, 1.04f))});

    auto controller = std::make_shared<AnimatorController>();
    AnimatorParameterInfo speed;
    // MakeFigure sets the parameter by this name, and both transitions test it.
    speed.name = "Speed";
    controller->parameters.push_back(speed);
    AnimatorLayerInfo base;
    base.name = "Base";
    base.states = {State("Idle", idle), State("Walk", walk)};
    // A figure with Speed 1 passes the Greater 0.5 test of this transition; one with Speed 0
    // passes the Less 0.5 test of the way back.
    StateTransition toWalk;
    toWalk.to = "Walk";
    toWalk.conditions.push_back({"Speed", ConditionMode::Greater, 0.5f});
    toWalk.duration = 0.25f;
    base.states[0].transitions.push_back(toWalk);
    // Copied once the condition and duration are filled in, so both directions share the 0.5
    // threshold and the 0.25 fade; only the target and the comparison differ.
    StateTransition toIdle = toWalk;
    toIdle.to = "Idle";
    toIdle.conditions[0].mode = ConditionMode::Less;
    base.states[1].transitions.push_back(toIdle);
    AnimatorLayerInfo upper;
    upper.name = "UpperBody";
    upper.weight = 0.8f;
    upper.mask = {"Hips/Chest"};
    upper.ikPass = true;
    upper.states = {State("Aim", aim)};
    AnimatorLayerInfo breathing;
    breathing.name = "Breathing";
    breathing.blending = LayerBlending::Additive;
    breathing.states = {State("Breathe", breathe)};
    // The position here is the layer's index: UpperBody becomes 1, the number MakeFigure gives to
    // the IK targets.
    controller->layers = {base, upper, breathing};
    // Comes last, when all layers and states are in place, because transitions name their targets
    // by text.
    controller->Resolve();
    return controller;
}

// The position is relative to the parent, and the name becomes one step of the paths used by
// clips, mask and skeleton.
GameObject* Bone(World& world, const char* name, GameObject* parent, glm::vec3 position) {
    GameObject* bone = world.CreateObject(name, parent);
    bone->transform().SetLocalPosition(position);
    return bone;
}

// Builds one figure's bones and then its components. The controller and skeleton are shared
// between figures, while the bones, parameter value and targets are its own.
void MakeFigure(World& world, const std::shared_ptr<AnimatorController>& controller,
                const std::shared_ptr<SkeletonDescription>& skeleton, int index) {
    GameObject* figure = world.CreateObject("Figure" + std::to_string(index));
    // Lays the figures out in rows of 20, two units apart: index 45 is column 5 of row 2, so x is
    // 10 and z is 4.
    figure->transform().SetPosition(
        {static_cast<float>(index % 20) * 2.0f, 0, static_cast<float>(index / 20) * 2.0f});
    GameObject* hips = Bone(world, "Hips", figure, {0, 1, 0});
    GameObject* chest = Bone(world, "Chest", hips, {0, 0.5f, 0});
    Bone(world, "Head", chest, {0, 0.45f, 0});
    GameObject* left = Bone(world, "LeftArm", chest, {-0.25f, 0.35f, 0});
    // The inner call makes the elbow and returns it as the parent of the hand, giving the path
    // LeftArm/LeftElbow/LeftHand under the chest.
    Bone(world, "LeftHand", Bone(world, "LeftElbow", left, {-0.3f, 0, 0}), {-0.3f, 0, 0});
    GameObject* right = Bone(world, "RightArm", chest, {0.25f, 0.35f, 0});
    Bone(world, "RightHand", Bone(world, "RightElbow", right, {0.3f, 0, 0}), {0.3f, 0, 0});
    Bone(world, "LeftLeg", hips, {-0.15f, 0, 0});
    Bone(world, "RightLeg", hips, {0.15f, 0, 0});
    // The look and grip points hang from the figure's root, not from a bone, so they keep their
    // place while the hips and chest move.
    GameObject* look = Bone(world, "LookPoint", figure, {2, 2.2f, 4});
    GameObject* grip = Bone(world, "Grip", figure, {0.35f, 1.7f, 0.45f});

    auto* animator = figure->AddComponent<Animator>();
    animator->SetSkeleton(skeleton);
    animator->SetController(controller);
    // Half of the figures get 1, above the controller's 0.5 threshold, and half get 0, below it.
    // The value is not changed again. The call follows SetController because the controller
    // defines the parameter.
    animator->SetFloat("Speed", index % 2 == 0 ? 1.0f : 0.0f);
    figure->AddComponent<AnimationEventCounter>();
    auto* targets = figure->AddComponent<AnimatorIKTargets>();
    // Must be the index of the layer with ikPass set, UpperBody in FigureController.
    targets->layer = 1;
    targets->lookTarget.Set(&look->transform());
    targets->rightHandTarget.Set(&grip->transform());
}

// One frame of 200 figures: per-animator cost in the "per_animator" counter.
void BM_AnimatorsPerFrame(benchmark::State& state) {
    World world;
    auto controller = FigureController();
    auto skeleton = std::make_shared<SkeletonDescription>();
    // Paths from the figure's root, spelled like the clips' paths. Of the arms only the right one
    // is described, matching the single hand target set in MakeFigure.
    skeleton->hips = "Hips";
    skeleton->chest = "Hips/Chest";
    skeleton->head = "Hips/Chest/Head";
    skeleton->rightElbow = "Hips/Chest/RightArm/RightElbow";
    skeleton->rightHand = "Hips/Chest/RightArm/RightElbow/RightHand";
    for (int i = 0; i < ANIMATORS; ++i) {
        MakeFigure(world, controller, skeleton, i);
    }
    world.Step(); // binds every animator's clips
    for (auto _ : state) {
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * ANIMATORS);
    // A rate divided into one, which gives seconds per animator: a frame of 400 microseconds over
    // 200 animators shows as 2 microseconds.
    state.counters["per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ANIMATORS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorsPerFrame)->Unit(benchmark::kMicrosecond);

// The peer: the same 200 figures posed by hand each frame, with the walk's curves evaluated
// and written straight to the bones and the head turned by a plain look-at, no state machine,
// layers, blending or events. The ratio of the two per-figure costs is the animator's overhead.
void BM_HandPosedFiguresPerFrame(benchmark::State& state) {
    // Owns the objects but is never stepped, so the loop below pays only for the curve evaluations
    // and the transform calls.
    World world;
    // Pointers gathered before the measurement so that no bone is searched for by name inside it.
    // The world owns the transforms and outlives the list.
    struct Figure {
        Transform* hips;
        Transform* leftLeg;
        Transform* rightLeg;
        Transform* leftArm;
        Transform* head;
        Transform* look;
    };
    std::vector<Figure> figures;
    for (int i = 0; i < ANIMATORS; ++i) {
        GameObject* root = world.CreateObject("Figure" + std::to_string(i));
        GameObject* hips = Bone(world, "Hips", root, {0, 1, 0});
        GameObject* chest = Bone(world, "Chest", hips, {0, 0.5f, 0});
        figures.push_back({&hips->transform(),
                           &Bone(world, "LeftLeg", hips, {-0.15f, 0, 0})->transform(),
                           &Bone(world, "RightLeg", hips, {0.15f, 0, 0})->transform(),
                           &Bone(world, "LeftArm", chest, {-0.25f, 0.35f, 0})->transform(),
                           &Bone(world, "Head", chest, {0, 0.45f, 0})->transform(),
                           &Bone(world, "LookPoint", root, {2, 2.2f, 4})->transform()});
    }
    AnimationCurve swing({{0, -25, 0, 0}, {0.5f, 25, 0, 0}, {1, -25, 0, 0}});
    AnimationCurve bob = AnimationCurve::Linear(0, 1, 1, 1.05f);
    float time = 0.0f;
    for (auto _ : state) {
        // Advances by a sixtieth of a second and wraps at 1, which keeps the time within the range
        // the curves cover.
        time = std::fmod(time + 1.0f / 60.0f, 1.0f);
        for (const Figure& f : figures) {
            // Evaluated for each figure although all share the same time; moving it out of the
            // loop would take this work out of the per-figure cost.
            float angle = swing.Evaluate(time);
            f.leftLeg->SetLocalEulerAngles({angle, 0, 0});
            // Mirrors the left leg: at time 0.5 the left is at 25 and the right at -25.
            f.rightLeg->SetLocalEulerAngles({-angle, 0, 0});
            f.leftArm->SetLocalEulerAngles({angle, 0, 0});
            f.hips->SetLocalPosition({0, bob.Evaluate(time), 0});
            // Comes after the hips are moved, since the head hangs below them and its direction to
            // the look point depends on their height.
            f.head->LookAt(f.look->position());
        }
    }
    state.SetItemsProcessed(state.iterations() * ANIMATORS);
    // Computed like per_animator above, so the two figures can be divided directly.
    state.counters["per_figure"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ANIMATORS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HandPosedFiguresPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
