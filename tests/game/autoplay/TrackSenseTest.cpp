/*
 * Checks how the bot's choice of state follows from what lies ahead on the track. No scene is
 * built: a view is filled by hand with boxes, blasts, shields and blasters, placed relative to the
 * agent with x across and z ahead. The main test is a table whose rows pair such a view with the
 * state the fight alone would pick and the state Choose must answer. A second test asks
 * BreakableAhead which of two walls counts.
 */
#include "game/autoplay/TrackSense.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// A wall 4 m wide and 1 m thick whose near face is `ahead` metres before the agent's centre,
// shifted `across` metres sideways.
TrackView::Box Wall(float ahead, float across = 0.0f, float width = 4.0f) {
    // The two corners are the box's min and max. Wall(5, 0.8, 1) spans x from 0.3 to 1.3 and so
    // overlaps an agent 0.4 wide to each side, while Wall(5, 2, 1) begins at x 1.5 and misses it.
    return {{across - width / 2.0f, 0.0f, ahead}, {across + width / 2.0f, 3.0f, ahead + 1.0f}};
}

struct Case {
    std::string what;
    std::vector<TrackView::Box> breakables;
    std::vector<TrackView::Blast> blasts;
    std::vector<glm::vec3> shielded;
    StateType fight; // what the fight alone would have the agent do
    StateType want;
    // Kept last and given a default, so that rows without blasters can leave it out of their
    // braces.
    std::vector<glm::vec3> blasters = {};
};

// The agent's centre stands at the origin, 0.4 m to each side.
TEST(TrackSenseTest, ChoosesWhatTheTrackAheadNeeds) {
    // The blast rows turn on distance. A blast at (1, 0, 2) is about 2.2 m away, within its 3 m,
    // and calls for Defence; one 9 m ahead does not. With a blaster at the same spot, 20 m ahead
    // leads to Shoot even though the fight asks for Defence, while 5 m ahead leads to Defence.
    const std::vector<Case> cases = {
        {"open road", {}, {}, {}, StateType::Shoot, StateType::Shoot},
        {"a wall 8 m ahead", {Wall(8.0f)}, {}, {}, StateType::Shoot, StateType::Breaking},
        {"a wall where the run stops", {Wall(1.6f)}, {}, {}, StateType::Shoot, StateType::Breaking},
        {"a wall too far yet", {Wall(14.0f)}, {}, {}, StateType::Shoot, StateType::Shoot},
        {"a wall passed", {Wall(-3.0f)}, {}, {}, StateType::Shoot, StateType::Shoot},
        {"a crate beside the way",
         {Wall(5.0f, 2.0f, 1.0f)},
         {},
         {},
         StateType::Shoot,
         StateType::Shoot},
        {"a crate half in the way",
         {Wall(5.0f, 0.8f, 1.0f)},
         {},
         {},
         StateType::Shoot,
         StateType::Breaking},
        {"a shot arriving before a wall",
         {Wall(6.0f)},
         {},
         {},
         StateType::Defence,
         StateType::Defence},
        {"a bomber blinking beside the agent",
         {Wall(6.0f)},
         {{{1.0f, 0.0f, 2.0f}, 3.0f}},
         {},
         StateType::Shoot,
         StateType::Defence},
        {"a bomber blinking out of reach",
         {},
         {{{0.0f, 0.0f, 9.0f}, 3.0f}},
         {},
         StateType::Shoot,
         StateType::Shoot},
        {"a shielded brute close ahead",
         {},
         {},
         {{0.0f, 1.0f, 7.0f}},
         StateType::Shoot,
         StateType::Breaking},
        {"a shield far ahead", {}, {}, {{0.0f, 1.0f, 20.0f}}, StateType::Shoot, StateType::Shoot},
        {"a shield in the next lane",
         {},
         {},
         {{2.5f, 1.0f, 6.0f}},
         StateType::Shoot,
         StateType::Shoot},
        {"a bomber in range while its bullet comes",
         {},
         {{{0.0f, 0.0f, 20.0f}, 3.0f}},
         {},
         StateType::Defence,
         StateType::Shoot,
         {{0.0f, 1.0f, 20.0f}}},
        {"a bomber about to blow",
         {},
         {{{0.0f, 0.0f, 5.0f}, 3.0f}},
         {},
         StateType::Shoot,
         StateType::Defence,
         {{0.0f, 1.0f, 5.0f}}},
    };
    const TrackSense sense;
    for (const Case& c : cases) {
        // A new view for each row, so nothing from the row before can sway the choice.
        TrackView view;
        view.agentHalfWidth = 0.4f;
        view.breakables = c.breakables;
        view.blasts = c.blasts;
        view.shielded = c.shielded;
        view.blasters = c.blasters;
        EXPECT_EQ(sense.Choose(view, c.fight), c.want) << c.what;
    }
}

// Of two walls in the way the nearer is the one taken on, whatever their order on screen.
TEST(TrackSenseTest, TheNearerOfTwoWallsIsTheOneAhead) {
    TrackView view;
    // The farther wall is listed first, so taking the first match instead of the nearest would
    // give 9 and fail.
    view.breakables = {Wall(9.0f), Wall(3.0f)};
    const TrackView::Box* ahead = TrackSense{}.BreakableAhead(view);
    ASSERT_NE(ahead, nullptr);
    // Exact equality holds because Wall stores the given distance unchanged as min.z.
    EXPECT_EQ(ahead->min.z, 3.0f);
}

} // namespace
} // namespace game
