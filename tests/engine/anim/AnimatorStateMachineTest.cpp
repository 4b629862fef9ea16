/*
 * Checks how the animator chooses its state: conditions on parameters, triggers, exit times,
 * any-state transitions, cross-fades and direct Play calls, and how a faulty controller is
 * refused. A test builds layers with transitions, sets parameters and then calls Evaluate with a
 * chosen time step. Transitions are decided during Evaluate, not when a parameter is set, so the
 * order of these calls is part of what is tested. The last test calls Resolve on controllers
 * directly and needs no world.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "AnimTestKit.h"
#include "engine/core/World.h"

using namespace anim_test;

namespace {

class AnimatorStateMachineTest : public ::testing::Test {
protected:
    // Makes a figure with no bones below it, which is enough for tests that look at states only.
    // The animator belongs to its object in _world, so the reference is good only while that
    // object lives.
    Animator& Make(std::shared_ptr<AnimatorController> controller) {
        GameObject* object = _world.CreateObject("Figure");
        Animator* animator = object->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        return *animator;
    }

    World _world;
};

// One transition A -> B on one condition, tried with the parameter set to values on either side
// of the threshold.
struct ConditionCase {
    const char* name;
    AnimatorParameterType type;
    ConditionMode mode;
    float threshold;
    float value; // set as the parameter's float, int (rounded) or bool (non-zero)
    bool moves;
};

class ConditionKinds : public ::testing::TestWithParam<ConditionCase> {
protected:
    World _world;
};

TEST_P(ConditionKinds, TransitionFollowsTheParameter) {
    const ConditionCase& c = GetParam();
    AnimatorLayerInfo layer = Layer("Base", {State("A"), State("B")});
    // The condition is what tells the cases apart: the single Evaluate below has to carry the
    // transition through when it holds and leave the animator in A when it does not.
    layer.states[0].transitions.push_back(To("B", {When("P", c.mode, c.threshold)}));
    Animator* animator = _world.CreateObject("Figure")->AddComponent<Animator>();
    animator->SetController(Controller({Param("P", c.type)}, {layer}));

    switch (c.type) {
    case AnimatorParameterType::Float:
        animator->SetFloat("P", c.value);
        break;
    case AnimatorParameterType::Int:
        // The cast cuts towards zero, so the int cases use whole numbers: 2.0 becomes 2, and 2.7
        // would too.
        animator->SetInteger("P", static_cast<int>(c.value));
        break;
    case AnimatorParameterType::Bool:
        animator->SetBool("P", c.value != 0.0f);
        break;
    case AnimatorParameterType::Trigger:
        if (c.value != 0.0f) {
            animator->SetTrigger("P");
        }
        break;
    }
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(0), c.moves ? "B" : "A") << c.name;
}

// The case's words as one test name: "float at threshold" runs as FloatAtThreshold.
std::string CaseName(const char* words) {
    // Walks the words once. A character that is not a letter or digit is dropped and marks the
    // next one as a word start, so "int not equal" becomes IntNotEqual, and several separators in
    // a row still give one capital. Googletest allows no spaces in these names and needs them to
    // be unique, so two cases must differ in more than their spacing.
    std::string name;
    bool wordStart = true;
    for (const char* c = words; *c != '\0'; ++c) {
        // std::isalnum and std::toupper are undefined for negative values other than EOF, and a
        // plain char may be negative.
        const auto letter = static_cast<unsigned char>(*c);
        if (std::isalnum(letter) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(letter)) : *c;
        wordStart = false;
    }
    return name;
}

// The cases on the threshold fix that Greater is strict: 0.5 > 0.5 and 1 > 1 do not move. NotEqual
// is tried with 0 against -1, so a negative threshold is covered as well.
INSTANTIATE_TEST_SUITE_P(
    EachKind, ConditionKinds,
    ::testing::Values(
        ConditionCase{"float above", AnimatorParameterType::Float, ConditionMode::Greater, 0.5f,
                      0.6f, true},
        ConditionCase{"float at threshold", AnimatorParameterType::Float, ConditionMode::Greater,
                      0.5f, 0.5f, false},
        ConditionCase{"float below", AnimatorParameterType::Float, ConditionMode::Less, 0.5f, 0.4f,
                      true},
        ConditionCase{"int equal", AnimatorParameterType::Int, ConditionMode::Equals, 2, 2, true},
        ConditionCase{"int not equal", AnimatorParameterType::Int, ConditionMode::Equals, 2, 1,
                      false},
        ConditionCase{"int differs", AnimatorParameterType::Int, ConditionMode::NotEqual, -1, 0,
                      true},
        ConditionCase{"int greater", AnimatorParameterType::Int, ConditionMode::Greater, 1, 1,
                      false},
        ConditionCase{"bool on", AnimatorParameterType::Bool, ConditionMode::If, 0, 1, true},
        ConditionCase{"bool off", AnimatorParameterType::Bool, ConditionMode::If, 0, 0, false},
        ConditionCase{"bool off wanted", AnimatorParameterType::Bool, ConditionMode::IfNot, 0, 0,
                      true},
        ConditionCase{"trigger set", AnimatorParameterType::Trigger, ConditionMode::If, 0, 1, true},
        ConditionCase{"trigger not set", AnimatorParameterType::Trigger, ConditionMode::If, 0, 0,
                      false}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST_F(AnimatorStateMachineTest, TriggerIsUsedByOneTransitionAndResetClearsIt) {
    AnimatorLayerInfo layer = Layer("Base", {State("A"), State("B")});
    layer.states[0].transitions.push_back(To("B", {When("Go", ConditionMode::If)}));
    // Both directions wait for the same trigger, so a trigger that stayed set would send B
    // straight back to A in the next Evaluate.
    layer.states[1].transitions.push_back(To("A", {When("Go", ConditionMode::If)}));
    Animator& animator = Make(Controller({Param("Go", AnimatorParameterType::Trigger)}, {layer}));

    animator.SetTrigger("Go");
    animator.Evaluate(0.1f);
    EXPECT_EQ(animator.GetCurrentStateName(0), "B");
    EXPECT_FALSE(animator.IsTriggerSet("Go"));
    animator.Evaluate(0.1f); // the trigger was used: B does not go back
    EXPECT_EQ(animator.GetCurrentStateName(0), "B");

    animator.SetTrigger("Go");
    animator.ResetTrigger("Go");
    animator.Evaluate(0.1f);
    EXPECT_EQ(animator.GetCurrentStateName(0), "B");
}

TEST_F(AnimatorStateMachineTest, TriggerWaitsUntilATransitionCanTakeIt) {
    AnimatorLayerInfo layer = Layer("Base", {State("A"), State("B"), State("C")});
    layer.states[0].transitions.push_back(To("B", {When("Ready", ConditionMode::If)}));
    layer.states[1].transitions.push_back(To("C", {When("Go", ConditionMode::If)}));
    Animator& animator = Make(Controller(
        {Param("Ready", AnimatorParameterType::Bool), Param("Go", AnimatorParameterType::Trigger)},
        {layer}));

    // Go is raised while A is current, and no transition out of A tests it, so it has to stay set
    // rather than expire at the end of the step.
    animator.SetTrigger("Go");
    animator.Evaluate(0.1f);
    EXPECT_EQ(animator.GetCurrentStateName(0), "A");
    EXPECT_TRUE(animator.IsTriggerSet("Go"));
    animator.SetBool("Ready", true);
    animator.Evaluate(0.1f);
    animator.Evaluate(0.1f);
    EXPECT_EQ(animator.GetCurrentStateName(0), "C");
}

TEST_F(AnimatorStateMachineTest, ExitTimeOnAOneShotClip) {
    AnimatorLayerInfo layer = Layer("Base", {State("A", Clip(1.0f, false, {})), State("B")});
    StateTransition out = To("B");
    out.hasExitTime = true;
    out.exitTime = 0.75f;
    layer.states[0].transitions.push_back(out);
    Animator& animator = Make(Controller({}, {layer}));

    animator.Evaluate(0.5f);
    EXPECT_EQ(animator.GetCurrentStateName(0), "A");
    EXPECT_FLOAT_EQ(animator.GetNormalizedTime(0), 0.5f);
    // 0.5 + 0.3 = 0.8 is past 0.75: the exit point has to be crossed, not hit exactly. The
    // transition has no condition, so crossing it is enough.
    animator.Evaluate(0.3f);
    EXPECT_EQ(animator.GetCurrentStateName(0), "B");
}

TEST_F(AnimatorStateMachineTest, ExitTimeBelowOneComesRoundOnEveryLoop) {
    AnimatorLayerInfo layer = Layer("Base", {State("Loop", Clip(1.0f, true, {})), State("Out")});
    StateTransition out = To("Out", {When("Leave", ConditionMode::If)});
    out.hasExitTime = true;
    // On a looping clip the exit points are 0.5, 1.5, 2.5 and so on. What counts is a step that
    // passes one while the condition holds; a plain test for a time above 0.5 would already leave
    // at 1.25.
    out.exitTime = 0.5f;
    layer.states[0].transitions.push_back(out);
    Animator& animator = Make(Controller({Param("Leave", AnimatorParameterType::Bool)}, {layer}));

    animator.Evaluate(0.75f); // passes 0.5 with the bool off
    animator.SetBool("Leave", true);
    animator.Evaluate(0.5f); // 1.25: not at the exit point of the second pass yet
    EXPECT_EQ(animator.GetCurrentStateName(0), "Loop");
    animator.Evaluate(0.5f); // 1.75 passes 1.5
    EXPECT_EQ(animator.GetCurrentStateName(0), "Out");
}

TEST_F(AnimatorStateMachineTest, AnyStateTransitionsLeaveEveryStateButNotIntoThemselves) {
    AnimatorLayerInfo layer =
        Layer("Base", {State("Idle"), State("Run"), State("Hit", Clip(1, false, {}))});
    layer.states[0].transitions.push_back(To("Run", {When("Speed", ConditionMode::Greater, 0.1f)}));
    // Held by the layer rather than by a state, so it applies from Run although Run lists no
    // transition of its own.
    layer.anyStateTransitions.push_back(To("Hit", {When("GetHit", ConditionMode::If)}));
    Animator& animator = Make(Controller({Param("Speed", AnimatorParameterType::Float),
                                          Param("GetHit", AnimatorParameterType::Trigger)},
                                         {layer}));

    animator.SetFloat("Speed", 1.0f);
    animator.Evaluate(0.1f);
    ASSERT_EQ(animator.GetCurrentStateName(0), "Run");
    animator.SetTrigger("GetHit");
    animator.Evaluate(0.1f);
    EXPECT_EQ(animator.GetCurrentStateName(0), "Hit");
    // The step that entered Hit left it at time 0, so this one brings it to 0.4 and the next to
    // 0.5. A restart would show as a time well below that.
    animator.Evaluate(0.4f);
    animator.SetTrigger("GetHit"); // already in Hit: no restart, the trigger waits
    animator.Evaluate(0.1f);
    EXPECT_NEAR(animator.GetNormalizedTime(0), 0.5f, 1e-5f);
    EXPECT_TRUE(animator.IsTriggerSet("GetHit"));
}

TEST_F(AnimatorStateMachineTest, CrossFadeBlendsTheTwoStatesOverItsDuration) {
    GameObject* root = _world.CreateObject("Figure");
    _world.CreateObject("Bone", root);
    // Both clips hold x constant, at 0 and at 10, so the x of Bone shows the fade weight directly.
    AnimatorLayerInfo layer = Layer("Base", {State("A", Clip(1, true, {MoveX("Bone", 0, 0)})),
                                             State("B", Clip(1, true, {MoveX("Bone", 10, 10)}))});
    layer.states[0].transitions.push_back(To("B", {When("Go", ConditionMode::If)}, 1.0f));
    Animator* animator = root->AddComponent<Animator>();
    animator->SetController(Controller({Param("Go", AnimatorParameterType::Trigger)}, {layer}));

    animator->SetTrigger("Go");
    // A step of zero starts the fade without advancing it, so the next 0.5 is exactly half of the
    // duration 1: 0 * 0.5 + 10 * 0.5 = 5.
    animator->Evaluate(0.0f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextStateName(0), "B");
    animator->Evaluate(0.5f);
    EXPECT_NEAR(root->Find("Bone")->transform().localPosition().x, 5.0f, 1e-4f);
    animator->Evaluate(0.5f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetCurrentStateName(0), "B");
    EXPECT_NEAR(root->Find("Bone")->transform().localPosition().x, 10.0f, 1e-4f);
}

TEST_F(AnimatorStateMachineTest, PlayJumpsAtOnceAndUnknownNamesOnlyWarn) {
    Animator& animator =
        Make(Controller({Param("Speed", AnimatorParameterType::Float)},
                        {Layer("Base", {State("show", Clip(2, false, {})), State("hidden")})}));
    // Made after the controller is set up, so only warnings from the calls below are counted.
    WarningLog warnings;

    animator.Play("hidden");
    EXPECT_EQ(animator.GetCurrentStateName(0), "hidden");
    // The third argument is a normalized time: 0.5 on this 2 s clip is 1 s in. It can be read back
    // at once, with no Evaluate between.
    animator.Play("show", 0, 0.5f);
    EXPECT_TRUE(animator.IsCurrentState(0, "show"));
    EXPECT_FLOAT_EQ(animator.GetNormalizedTime(0), 0.5f);

    animator.Play("nowhere");
    animator.SetBool("Speed", true); // a float, not a bool
    animator.SetTrigger("Missing");
    EXPECT_EQ(animator.GetCurrentStateName(0), "show");
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);
    EXPECT_TRUE(warnings.Mentions("no animator state \"nowhere\""));
    EXPECT_TRUE(warnings.Mentions("\"Speed\""));
    EXPECT_EQ(warnings.lines.size(), 3u);
}

TEST_F(AnimatorStateMachineTest, ParametersByHashAreTheSameAsByName) {
    Animator& animator = Make(
        Controller({Param("Weapon", AnimatorParameterType::Int)}, {Layer("Base", {State("A")})}));
    // The hash depends on the text, case included, and comes out the same on each call, so it can
    // be taken once and used in place of the name.
    const int weapon = Animator::StringToHash("Weapon");
    animator.SetInteger(weapon, -1);
    EXPECT_EQ(animator.GetInteger("Weapon"), -1);
    EXPECT_EQ(Animator::StringToHash("Weapon"), weapon);
    EXPECT_NE(Animator::StringToHash("weapon"), weapon);
}

struct BrokenController {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing; each builds its
    // controller from scratch.
    std::shared_ptr<AnimatorController> (*make)();
    const char* fault;
};

TEST(AnimatorControllerTest, FaultsNameWhatIsWrong) {
    const BrokenController cases[] = {
        {"transition to nowhere",
         [] {
             auto c = std::make_shared<AnimatorController>();
             c->layers.push_back(Layer("Base", {State("A")}));
             c->layers[0].states[0].transitions.push_back(To("Gone"));
             return c;
         },
         "goes to no state \"Gone\""},
        {"unknown parameter",
         [] {
             auto c = std::make_shared<AnimatorController>();
             c->layers.push_back(Layer("Base", {State("A"), State("B")}));
             c->layers[0].states[0].transitions.push_back(
                 To("B", {When("Jump", ConditionMode::If)}));
             return c;
         },
         "tests no parameter \"Jump\""},
        {"float tested with If",
         [] {
             // Speed is declared here, so the fault is the pairing of a Float with If and not a
             // missing name.
             auto c = std::make_shared<AnimatorController>();
             c->parameters.push_back(Param("Speed", AnimatorParameterType::Float));
             c->layers.push_back(Layer("Base", {State("A"), State("B")}));
             c->layers[0].states[0].transitions.push_back(
                 To("B", {When("Speed", ConditionMode::If)}));
             return c;
         },
         "tests the Float parameter \"Speed\" with If"},
        {"layer without states",
         [] {
             auto c = std::make_shared<AnimatorController>();
             c->layers.push_back(Layer("Upper", {}));
             return c;
         },
         "layer \"Upper\" has no states"},
        {"missing default state",
         [] {
             auto c = std::make_shared<AnimatorController>();
             c->layers.push_back(Layer("Base", {State("A")}));
             c->layers[0].defaultState = "Idle";
             return c;
         },
         "starts in no state \"Idle\""},
    };
    // Building and resolving are separate steps: a faulty controller can be put together freely,
    // and Resolve is what reports it. ADD_FAILURE, unlike FAIL, lets the loop go on, so one
    // accepted controller does not hide the cases after it.
    for (const BrokenController& c : cases) {
        auto controller = c.make();
        try {
            controller->Resolve();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

} // namespace
