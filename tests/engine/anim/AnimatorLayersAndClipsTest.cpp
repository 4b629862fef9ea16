/*
 * Checks what the animator writes to a small tree of objects (Body with Arm below it, and Leg) and
 * what it reports on the way: layer blending, curves on fields, switches and materials, binding
 * warnings, clip events, cloning and update modes. The tests build a controller in code, hand it
 * to SetController, advance it with Evaluate or World::Step and read the result from the objects.
 * Many clips last one second, so that a time in seconds is also the normalized time.
 */
#include <gtest/gtest.h>

#include "AnimTestKit.h"
#include "engine/anim/AnimationEventCounter.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace anim_test;

namespace {

class AnimatorLayersAndClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Curves name their component type by string, so Lamp has to be registered before a clip
        // that drives it is bound.
        RegisterComponent<Lamp>("Lamp");
        _root = _world.CreateObject("Figure");
        _body = _world.CreateObject("Body", _root);
        _arm = _world.CreateObject("Arm", _body);
        _leg = _world.CreateObject("Leg", _root);
        _animator = _root->AddComponent<Animator>();
    }

    static float X(GameObject* object) { return object->transform().localPosition().x; }

    World _world;
    GameObject* _root = nullptr;
    GameObject* _body = nullptr;
    GameObject* _arm = nullptr;
    GameObject* _leg = nullptr;
    Animator* _animator = nullptr;
};

// The base layer puts every bone at x = 1; the upper layer, masked to Body and its subtree,
// wants x = 3 at half weight (override) or adds 2 at half weight (additive).
TEST_F(AnimatorLayersAndClipsTest, LayersBlendByWeightWithinTheirMasks) {
    // Start and end value are the same, so the pose does not depend on the time at which the clip
    // is sampled.
    auto everywhere = [](float x) {
        return Clip(1, true, {MoveX("Body", x, x), MoveX("Body/Arm", x, x), MoveX("Leg", x, x)});
    };
    AnimatorLayerInfo base = Layer("Base", {State("Stand", everywhere(1))});
    AnimatorLayerInfo upper = Layer("Upper", {State("Aim", everywhere(3))});
    upper.mask = {"Body"};
    upper.weight = 0.5f;
    _animator->SetController(Controller({}, {base, upper}));

    _animator->Evaluate(0.1f);
    // An override layer moves the base value towards its own by its weight: 1 + (3 - 1) * 0.5 = 2.
    // Arm follows since the mask entry Body covers its subtree; Leg is outside and keeps 1.
    EXPECT_FLOAT_EQ(X(_body), 2.0f);
    EXPECT_FLOAT_EQ(X(_arm), 2.0f);
    EXPECT_FLOAT_EQ(X(_leg), 1.0f);

    _animator->SetLayerWeight(1, 0.0f);
    _animator->Evaluate(0.1f);
    EXPECT_FLOAT_EQ(X(_body), 1.0f);

    upper.blending = LayerBlending::Additive;
    upper.weight = 0.5f;
    _animator->SetController(Controller({}, {base, upper})); // rest pose: x = 1 from above
    _body->transform().SetLocalPosition({0, 0, 0});
    // The additive offset is measured from the rest pose, so that pose has to be captured again
    // after Body is moved to 0. With the rest still at x = 1 the result would be 1 + (3 - 1) * 0.5
    // = 2, not 2.5.
    _animator->Rebind();
    _animator->Evaluate(0.1f);
    EXPECT_FLOAT_EQ(X(_body), 2.5f); // 1 + (3 - 0) * 0.5
    EXPECT_FLOAT_EQ(X(_leg), 1.0f);
    EXPECT_EQ(_animator->GetLayerName(1), "Upper");
    EXPECT_EQ(_animator->GetLayerIndex("Upper"), 1);
}

TEST_F(AnimatorLayersAndClipsTest, CurvesDriveReflectedFieldsActiveFlagsAndSwitches) {
    Lamp* lamp = _arm->AddComponent<Lamp>();
    auto clip = Clip(
        1, false,
        {Curve("Body/Arm", "Lamp", "alpha", AnimationCurve::Linear(0, 0, 1, 1)),
         Curve("Body/Arm", "Lamp", "tint.g", AnimationCurve::Linear(0, 1, 1, 0)),
         Curve("Body/Arm", "Lamp", "lit", AnimationCurve::Linear(0, 0, 1, 1)),
         Curve("Body/Arm", "Lamp", "level", AnimationCurve::Linear(0, 0, 1, 4)),
         Curve("Body/Arm", "Lamp", "enabled", AnimationCurve::Linear(0, 1, 1, 0)),
         Curve("Leg", "GameObject", "active", AnimationCurve::Linear(0, 1, 1, 0)),
         Curve("Body", "Transform", "localEulerAngles.y", AnimationCurve::Linear(0, 0, 1, 90))});
    _animator->SetController(Controller({}, {Layer("Base", {State("Fade", clip)})}));

    // At 0.25 the falling curves for enabled and active give 0.75, which counts as on, while lit
    // gets 0.25, which counts as off. At 0.75 in total the three have changed over. The int level
    // reads 4 * 0.25 = 1 and later 4 * 0.75 = 3.
    _animator->Evaluate(0.25f);
    EXPECT_FLOAT_EQ(lamp->alpha, 0.25f);
    EXPECT_FLOAT_EQ(lamp->tint.g, 0.75f);
    EXPECT_FLOAT_EQ(lamp->tint.r, 1.0f);
    EXPECT_FALSE(lamp->lit);
    EXPECT_EQ(lamp->level, 1);
    EXPECT_TRUE(lamp->enabled());
    EXPECT_TRUE(_leg->activeSelf());

    _animator->Evaluate(0.5f);
    EXPECT_TRUE(lamp->lit);
    EXPECT_EQ(lamp->level, 3);
    EXPECT_FALSE(lamp->enabled());
    EXPECT_FALSE(_leg->activeSelf());
    EXPECT_NEAR(_body->transform().localEulerAngles().y, 67.5f, 1e-3f);
}

TEST_F(AnimatorLayersAndClipsTest, CurvesOnMissingTargetsWarnOnceAndTheRestStillPlays) {
    _arm->AddComponent<Lamp>();
    // Made before SetController, so that a warning counts whether it comes while binding or while
    // evaluating.
    WarningLog warnings;
    auto clip =
        Clip(1, false,
             {Curve("Body/Hand", "Transform", "localPosition.x", AnimationCurve::Constant(0, 1, 5)),
              Curve("Body/Arm", "Lamp", "label", AnimationCurve::Constant(0, 1, 5)),
              Curve("Body/Arm", "Lamp", "tint", AnimationCurve::Constant(0, 1, 5)),
              Curve("Body/Arm", "Ghost", "alpha", AnimationCurve::Constant(0, 1, 5)),
              MoveX("Leg", 7, 7)});
    _animator->SetController(Controller({}, {Layer("Base", {State("A", clip)})}));
    _animator->Evaluate(0.1f);
    _animator->Evaluate(0.1f);

    EXPECT_FLOAT_EQ(X(_leg), 7.0f);
    // Four curves cannot bind and there are two evaluations: a warning per evaluation would make
    // eight.
    EXPECT_EQ(warnings.lines.size(), 4u);
    EXPECT_TRUE(warnings.Mentions("no object \"Body/Hand\""));
    EXPECT_TRUE(warnings.Mentions("is a string"));
    EXPECT_TRUE(warnings.Mentions("needs a channel suffix"));
    EXPECT_TRUE(warnings.Mentions("no component type \"Ghost\""));
}

// Each way a curve can miss its target gives one warning whose reason names what is wrong.
TEST_F(AnimatorLayersAndClipsTest, ACurveThatCannotBindSaysWhy) {
    _arm->AddComponent<Lamp>();
    _arm->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
    struct Case {
        const char* path;
        const char* component;
        const char* property;
        const char* why;
    };
    // The cases keep bare pointers from c_str(), so this string has to stay alive and unchanged as
    // long as they are used.
    const std::string TRANSFORM_KINDS = "a transform curve animates localPosition, "
                                        "localEulerAngles or localScale with .x, .y or .z";
    const Case CASES[] = {
        {"Body/Hand", "Transform", "localPosition.x", "no object \"Body/Hand\" below the animator"},
        {"Body", "Transform", "localRotation.x", TRANSFORM_KINDS.c_str()},
        {"Body", "Transform", "localScale.w", TRANSFORM_KINDS.c_str()},
        {"Body", "Transform", "localPosition", TRANSFORM_KINDS.c_str()},
        {"Leg", "GameObject", "visible", "an object curve animates \"active\""},
        {"Leg", "Material", "_Color.a", "no renderer on the object for a material curve"},
        {"Body/Arm", "Material", "_Color.q", "a colour channel is .r, .g, .b or .a"},
        {"Body/Arm", "Ghost", "alpha", "no component type \"Ghost\""},
        {"Leg", "Lamp", "alpha", "no Lamp on the object"},
        {"Body/Arm", "Lamp", "alpha.q",
         "a vector or colour channel is .x, .y, .z, .w or .r, .g, .b, .a"},
        {"Body/Arm", "Lamp", "glow", "field \"glow\" has no such field"},
        {"Body/Arm", "Lamp", "label", "field \"label\" is a string, which a curve cannot drive"},
        {"Body/Arm", "Lamp", "tint", "field \"tint\" needs a channel suffix (.x, .r, ...)"},
        {"Body/Arm", "Lamp", "alpha.x",
         "field \"alpha\" is a single number and takes no channel suffix"},
        {"Body/Arm", "Lamp", "spot.z", "field \"spot\" has no channel .z"},
    };
    for (const Case& c : CASES) {
        // A fresh log and a fresh controller for each case. The animator is reused, so warning
        // once has to mean once for each controller, not once in the animator's life.
        WarningLog warnings;
        auto clip = Clip(
            1, false, {Curve(c.path, c.component, c.property, AnimationCurve::Constant(0, 1, 5))});
        _animator->SetController(Controller({}, {Layer("Base", {State("A", clip)})}));
        _animator->Evaluate(0.1f);
        ASSERT_EQ(warnings.lines.size(), 1u) << c.path << " " << c.component << "." << c.property;
        EXPECT_TRUE(warnings.lines[0].ends_with(std::string(": ") + c.why)) << warnings.lines[0];
    }
}

// A step takes in the events after the old time up to and including the new one, so an event on
// the border of two steps belongs to the earlier step alone. The first step also takes in its own
// start, or the event at 0 would be lost.
TEST_F(AnimatorLayersAndClipsTest, EventsFireOncePerPassAtTheirTime) {
    auto* counter = _root->AddComponent<AnimationEventCounter>();
    auto clip = Clip(1, true, {}, {Event(0.0f, "Start"), Event(0.5f, "Step")});
    _animator->SetController(Controller({}, {Layer("Base", {State("Walk", clip)})}));

    _animator->Evaluate(0.25f); // [0, 0.25]: Start
    EXPECT_EQ(counter->CountOf("Start"), 1u);
    EXPECT_EQ(counter->CountOf("Step"), 0u);
    _animator->Evaluate(0.25f); // (0.25, 0.5]: Step, exactly at its time
    EXPECT_EQ(counter->CountOf("Step"), 1u);
    _animator->Evaluate(0.0f); // no time passes: nothing again
    EXPECT_EQ(counter->total(), 2u);
    _animator->Evaluate(2.0f); // (0.5, 2.5]: Start at 1 and 2, Step at 1.5 and 2.5
    EXPECT_EQ(counter->CountOf("Start"), 3u);
    EXPECT_EQ(counter->CountOf("Step"), 3u);
    EXPECT_EQ(_animator->eventCount(), 6u);
}

// Thirty steps make 3 s on a 1 s clip. The event sits on the very end, so it must be neither
// missed when the clip stops there nor sent again while the clip is held.
TEST_F(AnimatorLayersAndClipsTest, OneShotClipEventsFireOnceEvenAtTheEnd) {
    auto* counter = _root->AddComponent<AnimationEventCounter>();
    auto clip = Clip(1, false, {}, {Event(1.0f, "Done")});
    _animator->SetController(Controller({}, {Layer("Base", {State("Hit", clip)})}));
    for (int i = 0; i < 30; ++i) {
        _animator->Evaluate(0.1f);
    }
    EXPECT_EQ(counter->CountOf("Done"), 1u);
    _animator->Play("Hit"); // a new pass
    _animator->Evaluate(1.0f);
    EXPECT_EQ(counter->CountOf("Done"), 2u);
}

// A handler that destroys the animator's own object in the middle of a pass.
class SelfDestruct : public Component, public AnimationEventReceiver {
public:
    bool OnAnimationEvent(const AnimationEvent&) override {
        ++calls;
        DestroyImmediate(&gameObject());
        return true;
    }
    // Static, so that the count can still be read after the component is gone.
    static inline int calls = 0;
};

TEST_F(AnimatorLayersAndClipsTest, AHandlerMayDestroyTheAnimatedObject) {
    _root->AddComponent<SelfDestruct>();
    auto clip = Clip(1, true, {MoveX("Leg", 1, 1)}, {Event(0.1f, "A"), Event(0.2f, "B")});
    _animator->SetController(Controller({}, {Layer("Base", {State("Walk", clip)})}));
    // A Ref turns false once its object is destroyed; the plain _root pointer could not tell.
    Ref<GameObject> root(_root);
    SelfDestruct::calls = 0;
    // One step covers both events, at 0.1 and 0.2. The handler destroys the object on A, so B must
    // not be delivered and the pass must not go on to use the animator.
    _animator->Evaluate(0.5f);
    EXPECT_FALSE(root);
    EXPECT_EQ(SelfDestruct::calls, 1);
}

TEST_F(AnimatorLayersAndClipsTest, AClonedFigureAnimatesItsOwnBones) {
    auto clip = Clip(1, false, {MoveX("Leg", 0, 4)}, {Event(0.5f, "Step")});
    _animator->SetController(Controller({}, {Layer("Base", {State("Walk", clip)})}));
    _root->AddComponent<AnimationEventCounter>();
    // Leaves the original at x = 4 * 0.25 = 1 and short of the event at 0.5, so anything the copy
    // does to the wrong bones or counter shows up below.
    _animator->Evaluate(0.25f);

    GameObject* copy = _world.Instantiate(*_root);
    ASSERT_NE(copy, nullptr);
    auto* copyAnimator = copy->GetComponent<Animator>();
    EXPECT_EQ(copyAnimator->GetNormalizedTime(0), 0.0f); // it starts afresh
    copyAnimator->Evaluate(0.75f);
    // 4 * 0.75 = 3: the copy began at 0, not at the original's 0.25, which would have brought it
    // to the end value 4.
    EXPECT_FLOAT_EQ(X(copy->Find("Leg")), 3.0f);
    EXPECT_FLOAT_EQ(X(_leg), 1.0f);
    EXPECT_EQ(copy->GetComponent<AnimationEventCounter>()->CountOf("Step"), 1u);
    EXPECT_EQ(_root->GetComponent<AnimationEventCounter>()->CountOf("Step"), 0u);
}

TEST_F(AnimatorLayersAndClipsTest, UnscaledAnimatorsPlayWhileTheGameIsPaused) {
    GameObject* window = _world.CreateObject("Window");
    GameObject* panel = _world.CreateObject("Panel", window);
    Animator* ui = window->AddComponent<Animator>();
    ui->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    ui->SetController(
        Controller({}, {Layer("Base", {State("show", Clip(1, false, {MoveX("Panel", 0, 1)}))})}));
    _animator->SetController(
        Controller({}, {Layer("Base", {State("Walk", Clip(1, false, {MoveX("Leg", 0, 1)}))})}));

    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) {
        _world.Step();
    }
    // The scale is global, so it is put back for later tests. It also gives the second loop its
    // meaning: with time running again, Leg stays at 0 only because the animator is disabled.
    Time::SetTimeScale(1.0f);
    // 30 steps of 1/60 s are 0.5 s of unscaled time, half of a move from 0 to 1.
    EXPECT_NEAR(panel->transform().localPosition().x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(X(_leg), 0.0f);

    _animator->SetEnabled(false); // a disabled animator does not run
    for (int i = 0; i < 30; ++i) {
        _world.Step();
    }
    EXPECT_FLOAT_EQ(X(_leg), 0.0f);
}

TEST_F(AnimatorLayersAndClipsTest, MaterialCurvesChangeOnlyTheRenderersOwnCopy) {
    auto shared = std::make_shared<Material>();
    shared->SetColor(Color(1, 0, 0, 1));
    auto* glowing = _arm->AddComponent<MeshRenderer>();
    auto* plain = _leg->AddComponent<MeshRenderer>();
    glowing->SetSharedMaterial(shared);
    plain->SetSharedMaterial(shared);
    auto clip = Clip(1, false,
                     {Curve("Body/Arm", "Material", "_Color.a", AnimationCurve::Linear(0, 1, 1, 0)),
                      Curve("Body/Arm", "Material", "_Glow", AnimationCurve::Linear(0, 0, 1, 2))});
    _animator->SetController(Controller({}, {Layer("Base", {State("Pulse", clip)})}));

    _animator->Evaluate(0.5f);
    // Once animated, this renderer's sharedMaterial() is its own copy, so the driven values are
    // read here and the untouched ones in shared.
    EXPECT_FLOAT_EQ(glowing->sharedMaterial()->color().a, 0.5f);
    EXPECT_FLOAT_EQ(glowing->sharedMaterial()->color().r, 1.0f);
    EXPECT_FLOAT_EQ(glowing->sharedMaterial()->GetFloat("_Glow"), 1.0f);
    EXPECT_FLOAT_EQ(shared->color().a, 1.0f); // the other model keeps the shared material
    EXPECT_EQ(plain->sharedMaterial(), shared);
}

// The window pattern: "show" plays to its end and stays; "hide" plays to "hidden"; the bool
// "show" tells which way a window is going.
TEST_F(AnimatorLayersAndClipsTest, WindowStatesRunShowStayHideHidden) {
    Lamp* group = _body->AddComponent<Lamp>();
    AnimatorLayerInfo layer = Layer(
        "Base",
        {State("hidden"),
         State("show",
               Clip(0.25f, false,
                    {Curve("Body", "Lamp", "alpha", AnimationCurve::Linear(0, 0, 0.25f, 1))})),
         State("stay"),
         State("hide",
               Clip(0.25f, false,
                    {Curve("Body", "Lamp", "alpha", AnimationCurve::Linear(0, 1, 0.25f, 0))}))});
    // No condition: the state is left when its clip has played out. The indices 1 and 3 below
    // follow the order of the state list above.
    StateTransition toStay = To("stay");
    toStay.hasExitTime = true;
    layer.states[1].transitions.push_back(toStay);
    StateTransition toHidden = To("hidden");
    toHidden.hasExitTime = true;
    layer.states[3].transitions.push_back(toHidden);
    // No transition tests this bool; the Play calls below start each direction.
    _animator->SetController(Controller({Param("show", AnimatorParameterType::Bool)}, {layer}));
    _animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    group->alpha = 0.0f;

    _animator->Play("show");
    _animator->SetBool("show", true);
    // 20 steps are about 0.33 s, more than the 0.25 s clip, so the exit time is passed.
    for (int i = 0; i < 20; ++i) {
        _world.Step();
    }
    EXPECT_EQ(_animator->GetCurrentStateName(0), "stay");
    EXPECT_FLOAT_EQ(group->alpha, 1.0f); // "stay" has no curve: the alpha "show" left holds

    _animator->Play("hide");
    _animator->SetBool("show", false);
    _world.Step();
    EXPECT_EQ(_animator->GetCurrentStateName(0), "hide");
    for (int i = 0; i < 20; ++i) {
        _world.Step();
    }
    EXPECT_EQ(_animator->GetCurrentStateName(0), "hidden");
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

} // namespace
