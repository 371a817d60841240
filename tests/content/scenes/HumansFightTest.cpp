#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "HumanPlayFixture.h"
#include "content/catalogue/Explosives.h"
#include "content/catalogue/Firearms.h"
#include "engine/object/Time.h"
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
    LoadSandbox();
  }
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
  void Join(HumanoidBehaviour* human, const std::string& team, const std::string& colour) {
    ChooseFromMenu(Torso(human), "Berserk Team >");
    engine.StepFrame();
    Press(ButtonCaptioned("Set <color=" + colour + ">" + team + "</color>"));
    engine.StepSeconds(0.3);
  }
  static bool Beaten(HumanoidBehaviour* human) {
    return BerserkModBehaviour::IsDefeated(human->mainLivingBehaviour.get()) || human->mainLivingPart->isKnockout ||
           human->mainLivingBehaviour->isDead;
  }
  static float Health(HumanoidBehaviour* human) {
    float sum = 0;
    for (auto& part : human->bodyPartsBeh)
      if (part && part->po && part->po->living) sum += part->po->living->health;
    return sum;
  }
  // Steps until `done` holds or `seconds` of game time have passed; true when it held.
  template <typename F>
  bool StepUntil(double seconds, F done) {
    for (double t = 0; t < seconds; t += 0.1) {
      if (done()) return true;
      engine.StepSeconds(0.1);
    }
    return done();
  }
};

TEST_F(HumansFightTest, TwoBareHandedEnemiesCloseInFaceEachOtherAndOneGoesDownWithinThirtySeconds) {
  HumanoidBehaviour* left = Stand({2, 1.6f});
  HumanoidBehaviour* right = Stand({8, 1.6f});
  Join(left, "Red", "#FF0000");
  Join(right, "Blue", "#0000FF");
  Fight(left);
  Fight(right);
  float startGap = std::abs(Torso(left).x - Torso(right).x);
  bool faced = false;
  float healthLeft = Health(left), healthRight = Health(right);
  bool someoneDown = StepUntil(30, [&] {
    bool facing = left->berserkModBehaviour->Side() > 0 && right->berserkModBehaviour->Side() < 0;
    if (Torso(left).x > Torso(right).x)
      facing = left->berserkModBehaviour->Side() < 0 && right->berserkModBehaviour->Side() > 0;
    faced = faced || (facing && std::abs(Torso(left).x - Torso(right).x) < 2);
    return Beaten(left) || Beaten(right);
  });
  std::printf("fight over at %.1f s\n", engine::Time::time());
  EXPECT_TRUE(faced) << "they closed in and faced each other; gap was " << startGap;
  EXPECT_TRUE(someoneDown) << "health " << Health(left) << " of " << healthLeft << ", " << Health(right) << " of "
                           << healthRight;
}

}  // namespace
}  // namespace content::testing
