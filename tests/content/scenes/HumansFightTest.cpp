/*
 * Plays out berserk fights between humans spawned in the sandbox and checks who gets targeted, who
 * is hurt and how the fighters move. A test first stands its humans and drops any weapon, then
 * joins teams if it needs them, and turns the fighting on after that. Fighting and teams are
 * chosen through the context menu at a human's torso, so the helpers step the engine to let one
 * choice finish before the next. StepUntil then runs the simulation and samples the humans every
 * tenth of a second, until the awaited event or a time limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HumanPlayFixture.h"
#include "content/catalogue/Explosives.h"
#include "content/catalogue/Firearms.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Graphics.h"
#include "game/core/Thing.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/HandBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"

namespace content::testing {
namespace {

using engine::Vec2;
using game::BerserkModBehaviour;
using game::HumanoidBehaviour;

// Catalogue humans in the real sandbox, set to fight and put into teams from their context
// menus, with catalogue weapons lying about.
class HumansFightTest : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    // Small, to keep the long fights quick to draw.
    LoadSandbox(640, 360);
  }
  // Every call advances the world by a second, so humans stood earlier have already been simulated
  // for longer. The null check is an EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  HumanoidBehaviour* Stand(Vec2 at) {
    HumanoidBehaviour* human = SpawnHuman(at);
    EXPECT_NE(human, nullptr);
    engine.StepSeconds(1);
    return human;
  }
  static Vec2 Torso(HumanoidBehaviour* human) { return At(human->transform()); }
  void Fight(HumanoidBehaviour* human) {
    ChooseFromMenu(Torso(human), "Go Berserk");
    EXPECT_TRUE(human->berserkModBehaviour->isBerserkModeActivated);
    engine.StepSeconds(0.3);
  }
  // The button is found by its full caption, colour markup included, so team and colour must match
  // the menu exactly: "Red" goes with "#FF0000". The frame in between lets the team menu come up
  // before its button is looked for.
  void Join(HumanoidBehaviour* human, const std::string& team, const std::string& colour) {
    ChooseFromMenu(Torso(human), "Berserk Team >");
    engine.StepFrame();
    Press(ButtonCaptioned("Set <color=" + colour + ">" + team + "</color>"));
    engine.StepSeconds(0.3);
  }
  // Any one of the three states is enough, so a human who is knocked out but still alive counts as
  // beaten.
  static bool Beaten(HumanoidBehaviour* human) {
    return BerserkModBehaviour::IsDefeated(human->mainLivingBehaviour.get()) || human->mainLivingPart->isKnockout ||
           human->mainLivingBehaviour->isDead;
  }
  // Adds up the health of the parts that still exist and have living data. A part that is gone
  // adds nothing, so losing one lowers the sum just as damage does.
  static float Health(HumanoidBehaviour* human) {
    float sum = 0;
    for (auto& part : human->bodyPartsBeh)
      if (part && part->po && part->po->living) sum += part->po->living->health;
    return sum;
  }
  // Steps until `done` holds or `seconds` of game time have passed; true when it held.
  template <typename F>
  bool StepUntil(double seconds, F done) {
    // The condition is asked before each step, so one that already holds costs no game time. A
    // state that comes and goes between two samples is not seen.
    for (double t = 0; t < seconds; t += 0.1) {
      if (done()) return true;
      engine.StepSeconds(0.1);
    }
    // The last step may be the one that made the condition hold, so it is asked once more.
    return done();
  }
};

TEST_F(HumansFightTest, TwoBareHandedEnemiesCloseInFaceEachOtherAndOneGoesDownWithinThirtySeconds) {
  HumanoidBehaviour* left = Stand({8, 1.6f});
  HumanoidBehaviour* right = Stand({14, 1.6f});
  Join(left, "Red", "#FF0000");
  Join(right, "Blue", "#0000FF");
  Fight(left);
  Fight(right);
  float startGap = std::abs(Torso(left).x - Torso(right).x);
  bool faced = false;
  float healthLeft = Health(left), healthRight = Health(right);
  bool someoneDown = StepUntil(30, [&] {
    // A positive side means facing towards larger x, so the fighter further left needs a positive
    // one and the other a negative one. The fight can carry them past each other, and then the
    // signs are swapped.
    bool facing = left->berserkModBehaviour->Side() > 0 && right->berserkModBehaviour->Side() < 0;
    if (Torso(left).x > Torso(right).x)
      facing = left->berserkModBehaviour->Side() < 0 && right->berserkModBehaviour->Side() > 0;
    // Latched, because they need to face each other at close range in one sample only. They start
    // 6 units apart, so a gap below 2 also proves that they moved in.
    faced = faced || (facing && std::abs(Torso(left).x - Torso(right).x) < 2);
    return Beaten(left) || Beaten(right);
  });
  EXPECT_TRUE(faced) << "they closed in and faced each other; gap was " << startGap;
  EXPECT_TRUE(someoneDown) << "health " << Health(left) << " of " << healthLeft << ", " << Health(right) << " of "
                           << healthRight;
}

TEST_F(HumansFightTest, AnUnarmedFighterFetchesAPistolFiveUnitsAwayAndShootsItsEnemy) {
  HumanoidBehaviour* fighter = Stand({8, 1.6f});
  HumanoidBehaviour* enemy = Stand({17, 1.6f});
  // The pistol lies 5 units from the fighter and 4 from the enemy. Only the fighter is set to
  // fight, so the enemy is not sent after the weapon too.
  game::PhysicalBehaviour* pistol = SpawnAt(kPistolId, {13, 0.4f});
  ASSERT_NE(pistol, nullptr);
  engine.StepSeconds(0.5);
  float enemyHealth = Health(enemy);
  Fight(fighter);
  // The hand is tested before its owner is read, since nobody holds the pistol at first. The owner
  // must be this fighter, not just anyone.
  ASSERT_TRUE(StepUntil(15, [&] {
    return pistol->GetComponent<game::WeaponBehaviour>()->grabbingHand.get() &&
           pistol->GetComponent<game::WeaponBehaviour>()->grabbingHand->hB.get() == fighter;
  })) << "the pistol was taken; the fighter stands at " << Torso(fighter).x;
  EXPECT_TRUE(StepUntil(15, [&] { return Health(enemy) < enemyHealth - 1; })) << "the enemy was shot";
}

TEST_F(HumansFightTest, AFighterThrowsAGrenadeAtAGroupOfEnemies) {
  HumanoidBehaviour* thrower = Stand({8, 1.6f});
  // The three stand within 2 units of each other and at least 10 from the thrower, while the
  // grenade lies 1 unit from him.
  std::vector<HumanoidBehaviour*> group{Stand({18, 1.6f}), Stand({19, 1.6f}), Stand({20, 1.6f})};
  game::PhysicalBehaviour* grenade = SpawnAt(kImpactGrenadeId, {9, 0.4f});
  ASSERT_NE(grenade, nullptr);
  engine.StepSeconds(0.5);
  float before = 0;
  for (HumanoidBehaviour* h : group) before += Health(h);
  Fight(thrower);
  // A Ref turns empty when its object is destroyed, which the checks below read as the grenade
  // having gone off. The raw pointer could not show that.
  engine::Ref<game::PhysicalBehaviour> thrown = grenade;
  ASSERT_TRUE(StepUntil(10, [&] { return thrower->berserkModBehaviour->IsThrowing(); })) << "a throw began";
  // A grenade that is already gone passes too, and it is tested first because its position can no
  // longer be read. Otherwise it must be more than 5 units to the right of the thrower, past 13 if
  // he is still at 8.
  ASSERT_TRUE(StepUntil(6, [&] { return !thrown || Torso(thrower).x + 5 < thrown->transform()->position().x; }))
      << "the grenade flew towards the group";
  EXPECT_TRUE(StepUntil(8, [&] { return !thrown; })) << "the grenade went off";
  // Gives the blast time to do its harm before health is summed again.
  engine.StepSeconds(0.5);
  float after = 0;
  for (HumanoidBehaviour* h : group) after += Health(h);
  EXPECT_LT(after, before - 1) << "the blast hurt the group";
}

TEST_F(HumansFightTest, TeammatesNeitherTargetNorTouchEachOtherAndAShooterFiresThroughOneAtTheEnemyBehind) {
  HumanoidBehaviour* shooter = Stand({8, 1.6f});
  // The teammate stands at 11, right on the line from the shooter at 8 to the enemy at 14.
  HumanoidBehaviour* mate = Stand({11, 1.6f});
  HumanoidBehaviour* enemy = Stand({14, 1.6f});
  game::PhysicalBehaviour* pistol = SpawnAt(kPistolId, {9, 0.4f});
  ASSERT_NE(pistol, nullptr);
  Join(shooter, "Green", "#00FF00");
  Join(mate, "Green", "#00FF00");
  Join(enemy, "Yellow", "#FFFF00");
  // Joining the same team is what turns off collision between two bodies. One part of each stands
  // for the whole body here.
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(shooter->bodyParts[0].get(), mate->bodyParts[0].get()));
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(shooter->bodyParts[0].get(), enemy->bodyParts[0].get()));
  float mateHealth = Health(mate), enemyHealth = Health(enemy);
  Fight(shooter);
  Fight(mate);
  BerserkModBehaviour* mode = shooter->berserkModBehaviour.get();
  // Latched over the whole wait and checked in both directions, since a wrong target could be
  // dropped again before the end.
  bool pickedMate = false;
  bool shot = StepUntil(20, [&] {
    pickedMate = pickedMate || mode->Target() == mate->mainLivingBehaviour.get() ||
                 mate->berserkModBehaviour->Target() == shooter->mainLivingBehaviour.get();
    return Health(enemy) < enemyHealth - 1;
  });
  EXPECT_TRUE(shot) << "the enemy behind the teammate was hit";
  EXPECT_FALSE(pickedMate);
  EXPECT_GE(Health(mate), mateHealth - 1) << "the teammate was spared";
}

TEST_F(HumansFightTest, AWanderingFighterTurnsBackFromAWallInsteadOfStayingStuckAgainstIt) {
  HumanoidBehaviour* wanderer = Stand({11, 1.6f});
  for (float x : {8.0f, 14.0f}) {
    auto* wall = engine::GameObject::Create("Wall");
    wall->transform()->SetPosition({x, 2, 0});
    // Each wall is 0.4 wide, so the inner faces are at 8.2 and 13.8, and it reaches from 0 to 4 in
    // height.
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 4});
  }
  engine.StepFrame();
  Fight(wanderer);
  float lowest = Torso(wanderer).x, highest = lowest, pressedFor = 0, longestPress = 0;
  StepUntil(40, [&] {
    float x = Torso(wanderer).x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    // Counts as pressing when the torso is within 0.8 of an inner face and the fighter is still
    // walking.
    bool pressed = (x < 9.0f || x > 13.0f) && wanderer->berserkModBehaviour->IsWanderWalking();
    // The 0.1 is the step length of StepUntil, and the two must change together. Any sample
    // without pressing starts the count again.
    pressedFor = pressed ? pressedFor + 0.1f : 0;
    longestPress = std::max(longestPress, pressedFor);
    // Never satisfied on purpose, so that the full 40 seconds are watched.
    return false;
  });
  EXPECT_TRUE(lowest < 9.2f || highest > 12.8f) << "it wandered up to a wall: " << lowest << " .. " << highest;
  EXPECT_LT(longestPress, 3.5f) << "walking into a wall, it turned back after the stuck check";
  EXPECT_EQ(wanderer->berserkModBehaviour->Target(), nullptr);
}

TEST_F(HumansFightTest, AFighterWhoseTargetDiesTakesTheNextEnemy) {
  HumanoidBehaviour* fighter = Stand({8, 1.6f});
  HumanoidBehaviour* near = Stand({11, 1.6f});
  HumanoidBehaviour* far = Stand({15, 1.6f});
  Fight(fighter);
  BerserkModBehaviour* mode = fighter->berserkModBehaviour.get();
  ASSERT_TRUE(StepUntil(2, [&] { return mode->Target() == near->mainLivingBehaviour.get(); }));
  // The kill is dealt directly, so the moment of death is known and the wait that follows measures
  // only the change of target.
  near->mainLivingBehaviour->Damage(1000, false, false, false, 1);
  EXPECT_TRUE(StepUntil(2, [&] { return mode->Target() == far->mainLivingBehaviour.get(); }));
}

// Three pictures of one fight drawn at full size for a person to judge: a Red brawler and a
// Blue shooter closing in, the exchange, and the loser down ("fight_1_closing_in.png",
// "fight_2_exchange.png", "fight_3_down.png").
TEST_F(HumansFightTest, AFightInThreePictures) {
  // Replaces the small sandbox from SetUp with one of the default size, so it has to come before
  // anything is spawned.
  LoadSandbox();
  HumanoidBehaviour* brawler = Stand({1.5f, 1.6f});
  HumanoidBehaviour* shooter = Stand({5.6f, 1.6f});
  SpawnAt(kPistolId, {5.0f, 0.4f});
  for (HumanoidBehaviour* body : {brawler, shooter}) {
    Vec2 screen = ToScreen(Torso(body));
    ASSERT_TRUE(screen.x > 360 && screen.x < 1280) << "in view: " << screen.x;
  }
  Join(brawler, "Red", "#FF0000");
  Join(shooter, "Blue", "#0000FF");
  Fight(brawler);
  Fight(shooter);
  // The camera frames the two wherever the fight has taken them.
  auto shoot = [&](const char* file) {
    engine::Transform* camera = game::CameraMovement::mainCamera->transform();
    // With torsos at 1.5 and 5.6 the middle is 3.55 and the camera goes to 1.55, which leaves the
    // pair 2 units right of its centre.
    float middle = (Torso(brawler).x + Torso(shooter).x) / 2 - 2;
    camera->SetPosition({middle, camera->position().y, camera->position().z});
    engine.StepFrame();
    auto shot = engine::Graphics::Screenshot(file);
    EXPECT_TRUE(shot.ok()) << shot.error();
  };
  engine.StepSeconds(1.0);
  shoot("fight_1_closing_in.png");
  engine.StepSeconds(1.5);
  shoot("fight_2_exchange.png");
  // The result is checked only after the last picture, so that picture is taken even when nobody
  // has lost.
  bool over = StepUntil(30, [&] { return Beaten(brawler) || Beaten(shooter); });
  engine.StepSeconds(0.5);
  shoot("fight_3_down.png");
  EXPECT_TRUE(over) << "one of them lost";
}

}  // namespace
}  // namespace content::testing
