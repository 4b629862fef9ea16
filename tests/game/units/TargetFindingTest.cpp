/*
 * Checks which targets a unit finds around itself and how the registry of its world answers.
 * Registered targets are gathered into a list on physics ticks, so the tests place objects and
 * step the world before they look at it. Queries for visible targets start from that list but also
 * drop units that have died or been switched off since. Direction, distance, walls, side and
 * jumping are tested in turn, followed by the order of results and the registry's own lookups.
 */
#include "UnitWorld.h"

#include "game/movement/JumpCurve.h"
#include "game/movement/PlayerMovement.h"
#include "game/units/BaseProjectile.h"
#include "game/units/LevelDummy.h"

#include <algorithm>
#include <functional>

namespace game::testing {
namespace {

// Holds its jumper up in the air for the whole jump, which lasts as long as 40 units of arc
// (2 s).
class HangInTheAir : public JumpCurve {
public:
    explicit HangInTheAir(glm::vec3 point) : _point(point) {}
    // The argument is ignored, so the jumper stays at one point. The length of 40 alone decides
    // how long the jump lasts.
    glm::vec3 GetPoint(float) const override { return _point; }
    float GetDistance() const override { return 40.0f; }

private:
    glm::vec3 _point;
};

class TargetFindingTest : public UnitWorld {
protected:
    TargetFindingTest() {
        Road();
        agent = Agent();
    }
    bool Finds(const Unit& finder, const ITarget* target) const {
        // The list is optional and absent before the first physics tick; that case counts as not
        // found instead of being dereferenced.
        const auto& targets = finder.GetTargets();
        return targets && std::any_of(targets->begin(), targets->end(),
                                      [target](const TargetRef& t) { return t == target; });
    }
    LevelDummy* Dummy(const glm::vec3& position) {
        engine::GameObject* dummy = world.CreateObject("Dummy");
        dummy->transform().SetPosition(position);
        // A trigger collider gives the dummy a shape without making it a solid body in the way of
        // others.
        dummy->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        return dummy->AddComponent<LevelDummy>();
    }
    BaseProjectile* Shot(Unit* shooter, const glm::vec3& position) {
        engine::GameObject* made = engine::Assets::Instantiate("Weapons/Bullet", nullptr, position,
                                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* shot = made->GetComponent<BaseProjectile>();
        // Speed 0 keeps the shot where it was placed while the world steps. The shoot info ties it
        // to its shooter, which decides who may find it as a target.
        shot->SetSpeed(0.0f);
        shot->SetShootInfo(ShootInfo(shooter));
        return shot;
    }

    Unit* agent = nullptr;
};

// Where a single enemy stands, seen from the agent at the origin facing +Z with bands [4, 30]:
// it finds what lies in front (beside counts) and strictly inside 0 < distance < 34.
struct PlaceCase {
    const char* name;
    glm::vec3 position;
    bool all360;
    bool found;
};

class EnemyPlacementTest : public TargetFindingTest,
                           public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(EnemyPlacementTest, IsFoundOnlyInFrontAndInsideTheBands) {
    // The field has to be set before the steps below, since the list is built during them.
    if (GetParam().all360) {
        SetFields(*agent, {{"findTargets360", true}});
    }
    Unit* enemy = Rifleman(GetParam().position);
    EXPECT_FALSE(agent->GetTargets().has_value()); // no list before the first physics tick
    EXPECT_EQ(agent->GetNearbyVisibleTarget<Unit>(), nullptr);
    Steps(3);
    EXPECT_EQ(Finds(*agent, enemy), GetParam().found);
    // Compared as a yes or no: where the enemy is not expected, the nearest target must be
    // something other than this enemy.
    EXPECT_EQ(agent->GetNearbyVisibleTarget<Unit>() == enemy, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, EnemyPlacementTest,
    ::testing::Values(PlaceCase{"Ahead", {0.0f, 0.0f, 10.0f}, false, true},
                      PlaceCase{"JustInsideTheFarEnd", {0.0f, 0.0f, 33.9f}, false, true},
                      PlaceCase{"AtTheFarEnd", {0.0f, 0.0f, 34.0f}, false, false},
                      PlaceCase{"Beside", {3.0f, 0.0f, 0.0f}, false, true},
                      PlaceCase{"SlightlyBehind", {3.0f, 0.0f, -0.1f}, false, false},
                      PlaceCase{"BehindAllRound", {3.0f, 0.0f, -0.1f}, true, true},
                      PlaceCase{"FarBehindAllRound", {0.0f, 0.0f, -35.0f}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TargetFindingTest, NothingAtTheNearEndIsFound) {
    // At distance 0 the dummy sits on the open near end of the first band. The other one, 3 ahead,
    // shows that the first band, from 0 to 4, is searched as well.
    LevelDummy* onTheSpot = Dummy(agent->GetPosition());
    LevelDummy* ahead = Dummy({0.0f, 1.0f, 3.0f});
    Steps(2);
    EXPECT_FALSE(Finds(*agent, onTheSpot));
    EXPECT_TRUE(Finds(*agent, ahead));
}

TEST_F(TargetFindingTest, ObstaclesHideUnitsOnly) {
    // The wall covers x from -3 to 3 at z 5. The straight line to the enemy at x 0 goes through
    // it, while the line to the one at (8, 10) passes z 5 at x 4, outside the wall.
    Obstacle({0.0f, 1.5f, 5.0f}, {6.0f, 5.0f, 0.5f});
    Unit* hidden = Rifleman({0.0f, 0.0f, 10.0f});
    Unit* inSight = Rifleman({8.0f, 0.0f, 10.0f});
    // The line to this dummy meets the wall at x 0.75, so finding it shows that walls do not hide
    // dummies.
    LevelDummy* dummy = Dummy({1.5f, 1.0f, 10.0f});
    Unit* enemy = Rifleman({-1.5f, 0.0f, 20.0f});
    // Both shots hang beyond the wall as seen from the agent, and still the enemy's is found. What
    // rules out the other one is its shooter: neither unit finds its own shot.
    BaseProjectile* enemyShot = Shot(enemy, {-1.5f, 1.0f, 10.0f});
    BaseProjectile* ownShot = Shot(agent, {-1.0f, 1.0f, 12.0f});
    Steps(3);
    EXPECT_FALSE(agent->CheckVisibility(*hidden));
    EXPECT_FALSE(Finds(*agent, hidden));
    EXPECT_TRUE(Finds(*agent, inSight));
    EXPECT_TRUE(Finds(*agent, dummy));
    EXPECT_TRUE(Finds(*agent, enemyShot));
    EXPECT_FALSE(Finds(*agent, ownShot));
    // The enemy behind the wall does see the agent's shot in front of the wall.
    EXPECT_TRUE(Finds(*enemy, ownShot));
    EXPECT_FALSE(Finds(*enemy, enemyShot));
}

TEST_F(TargetFindingTest, OwnSideDeadAndJumpingUnitsAreNoTargets) {
    Unit* friendOnTheRoad = Agent({2.0f, 0.0f, 10.0f});
    Unit* jumper = Rifleman({-2.0f, 0.0f, 12.0f});
    Unit* dying = Rifleman({0.0f, 0.0f, 14.0f});
    Steps(2);
    EXPECT_FALSE(Finds(*agent, friendOnTheRoad));
    EXPECT_FALSE(Finds(*agent, agent));
    // The unit must be in the list first, or its absence after the kill would prove nothing.
    ASSERT_TRUE(Finds(*agent, dying));

    // Dead: gone from the visible targets at once, before the list is rebuilt.
    dying->health()->Kill();
    const std::vector<Unit*> visible = agent->GetVisibleTargets<Unit>();
    EXPECT_EQ(std::count(visible.begin(), visible.end(), dying), 0);

    // The point held in the air lies over the jumper's own place and well within range, so the
    // jump is the sole reason for it to vanish from the list.
    jumper->movement()->Jump(std::make_shared<HangInTheAir>(glm::vec3(-2.0f, 3.0f, 12.0f)));
    RunFor(1.0);
    EXPECT_TRUE(jumper->movement()->isJump());
    EXPECT_FALSE(Finds(*agent, jumper));
    // This makes 2.5 s since the take-off, past the 2 s of the jump; the jumper is down and the
    // list has been rebuilt with it and without the dead unit.
    RunFor(1.5);
    EXPECT_FALSE(jumper->movement()->isJump());
    EXPECT_TRUE(Finds(*agent, jumper));
    EXPECT_FALSE(Finds(*agent, dying));
}

TEST_F(TargetFindingTest, NearestWinsAndTheLaterRegisteredOnATie) {
    Unit* far = Rifleman({0.0f, 0.0f, 12.0f});
    Unit* left = Rifleman({-2.0f, 0.0f, 8.0f});
    Unit* right = Rifleman({2.0f, 0.0f, 8.0f});
    Steps(2);
    // Left and right are equally far, the square root of 4 + 64, about 8.25, and the one created
    // later wins.
    EXPECT_EQ(agent->GetNearbyVisibleTarget<Unit>(), right);
    // The list keeps the order of creation and is not sorted by distance: the farthest unit comes
    // first.
    EXPECT_EQ(agent->GetVisibleTargets<Unit>(), (std::vector<Unit*>{far, left, right}));
    // No step follows the kill or the switching off below, so the answers must reflect the units'
    // present condition and not just the list built earlier.
    right->health()->Kill();
    EXPECT_EQ(agent->GetNearbyVisibleTarget<Unit>(), left);
    left->gameObject().SetActive(false);
    EXPECT_EQ(agent->GetNearbyVisibleTarget<Unit>(), far);
}

TEST_F(TargetFindingTest, RegistryAnswersBySideAndRadius) {
    Unit* near = Rifleman({3.0f, 0.0f, 0.0f});
    Unit* far = Rifleman({0.0f, 0.0f, 10.0f});
    Unit* friendOnTheRoad = Agent({0.0f, 0.0f, -5.0f});
    // Two units are on the player's side; the one registered first is given as the player.
    EXPECT_EQ(registry().GetPlayer(), agent);
    EXPECT_EQ(registry().GetUnitsForCommand(UnitCommand::Enemy), (std::vector<Unit*>{near, far}));
    EXPECT_EQ(registry().GetUnitsForCommand(UnitCommand::Player),
              (std::vector<Unit*>{agent, friendOnTheRoad}));
    // Up to the radius included, measured across the road and along it, never up.
    EXPECT_EQ(registry().GetUnitsInRadius({0.0f, 50.0f, 0.0f}, 3.0f),
              (std::vector<Unit*>{agent, near}));

    int removed = 0;
    registry().OnRemove.Add(this, [&removed](ITarget&) { ++removed; });
    registry().RemoveTarget(*far);
    registry().RemoveTarget(*far); // not registered any more: still reported
    EXPECT_EQ(removed, 2);
    // Clearing empties the registry without reporting removals, so the count stays at 2. A
    // listener that relies on OnRemove hears nothing of it.
    registry().Clear();
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(registry().GetPlayer(), nullptr);
}

TEST_F(TargetFindingTest, EveryWorldHasARegistryOfItsOwn) {
    EXPECT_TRUE(registry().Contains(*agent));
    {
        // The second world lives only inside this block, and its registry starts empty although
        // the fixture's world already has an agent.
        engine::World other;
        EXPECT_TRUE(TargetLocator::Of(other).GetTargets().empty());
    }
    // The fixture's world is made current again before its registry is asked, which must still
    // hold exactly the agent.
    world.MakeCurrent();
    EXPECT_EQ(registry().GetTargets(), (std::vector<ITarget*>{agent}));
}

} // namespace
} // namespace game::testing
