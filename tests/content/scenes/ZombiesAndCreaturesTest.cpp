#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HumanPlayFixture.h"
#include "content/catalogue/Clothes.h"
#include "content/catalogue/Creatures.h"
#include "content/catalogue/Medicine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/ActionManager.h"
#include "game/living/EntityConnection.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/SharpConnector.h"
#include "game/living/WoundBehaviour.h"
#include "game/living/ZombieHand.h"
#include "game/shell/AdvertisementManager.h"
#include "game/tools/DragTool.h"

namespace content::testing {
namespace {

using engine::Vec2;
using game::HumanoidBehaviour;

// Catalogue humans and creatures in the sandbox, turned by the catalogue's zombie syringe
// and by their own creature effects.
class ZombiesAndCreaturesTest : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    LoadSandbox();
    // An advertisement between spawns would stop time mid-test.
    game::AdvertisementManager::Instance->spawnedTarget = 1 << 30;
  }
  HumanoidBehaviour* SpawnBody(int32_t id, Vec2 at) {
    game::PhysicalBehaviour* torso = SpawnAt(id, at);
    return torso ? torso->GetComponent<HumanoidBehaviour>() : nullptr;
  }
  // Throws catalogue item `id` point first (its stab direction turned to +x) into `target`.
  void ThrowInto(int32_t id, engine::Transform* target, float speed) {
    Vec2 aim = At(target);
    game::PhysicalBehaviour* item = SpawnAt(id, {aim.x - 1.2f, aim.y});
    ASSERT_NE(item, nullptr);
    item->transform()->SetEulerAngles({0, 0, -90 - item->GetComponent<game::SharpBehaviour>()->stabAngle});
    item->rb->SetGravityScale(0);
    item->rb->SetVelocity({speed, 0});
  }
  static bool AllZombie(HumanoidBehaviour* body) {
    for (auto& part : body->bodyPartsBeh)
      if (part && !part->GetComponent<game::LivingBehaviour>()->isZombie) return false;
    return true;
  }
  static int ZombieParts(HumanoidBehaviour* body) {
    int n = 0;
    for (auto& part : body->bodyPartsBeh)
      if (part && part->GetComponent<game::LivingBehaviour>()->isZombie) ++n;
    return n;
  }
};

TEST_F(ZombiesAndCreaturesTest, TheZombieSyringeTurnsAHumanWhoseHandsThenInfectAnother) {
  HumanoidBehaviour* zombie = SpawnHuman({2, 1.6f});
  ASSERT_NE(zombie, nullptr);
  engine.StepSeconds(0.5);
  game::LivingPart* head = Part(zombie, "Head");
  auto* headLiving = head->GetComponent<game::LivingBehaviour>();
  headLiving->Damage(200, false, false, false, 1);
  ASSERT_TRUE(headLiving->isDead);
  std::vector<engine::Color> skin = headLiving->woundBehaviour->woundedTexture->GetPixels();
  ThrowInto(kZombieSyringeId, head->transform(), 10);
  engine.StepSeconds(0.3);
  ASSERT_EQ(head->GetComponent<game::SharpConnector>()->activeSyringes.size(), 1u) << "the needle went in";
  engine.StepSeconds(1.0);
  EXPECT_TRUE(headLiving->isZombie) << "a second after the shot";
  EXPECT_FALSE(headLiving->isDead) << "the dead head comes back";
  EXPECT_FLOAT_EQ(headLiving->health, headLiving->maxHealth);
  EXPECT_FALSE(zombie->bodyPartsBeh[0].get()->GetComponent<game::LivingBehaviour>()->isZombie) << "not spread yet";
  engine.StepSeconds(10);
  ASSERT_TRUE(AllZombie(zombie));
  EXPECT_NE(headLiving->woundBehaviour->woundedTexture->GetPixels(), skin) << "the skin took the zombie tint";
  game::LivingPart* hand = Part(zombie, "LowerArmFront");
  auto* zombieHand = hand->GetComponent<game::ZombieHand>();
  ASSERT_NE(zombieHand, nullptr);
  EXPECT_TRUE(zombieHand->handCollider->enabled());

  // A second human stands a step past the zombie's front hand and is shoved at it while
  // the hand swings at it: the zombie may be standing, staggering or still lying where it
  // fell, and the two meet either way.
  HumanoidBehaviour* victim = SpawnHuman({At(hand->transform()).x + 1.5f, 1.6f});
  ASSERT_NE(victim, nullptr);
  engine.StepFrames(2);
  EXPECT_EQ(ZombieParts(victim), 0);
  Vec2 shove = (At(hand->transform()) - At(victim->transform())).normalized() * 6.0f;
  for (auto& part : victim->bodyPartsBeh) part->rb->SetVelocity(shove);
  auto* handBody = hand->GetComponent<engine::Rigidbody2D>();
  for (int i = 0; i < 60 && ZombieParts(victim) == 0; ++i) {
    Vec2 target = At(victim->bodyPartsBeh[0]->transform());
    handBody->SetVelocity((target - At(hand->transform())).normalized() * 8.0f);
    engine.StepFrame();
  }
  EXPECT_GT(ZombieParts(victim), 0) << "the blow infected the part it struck";
  int struck = ZombieParts(victim);
  engine.StepSeconds(4);
  EXPECT_GT(ZombieParts(victim), struck) << "and the infection spreads over the body";
}

// The player drags a zombie syringe from where it appeared to over a human's head with the
// move tool and lets go: it comes needle down, falls into the head and turns the human.
TEST_F(ZombiesAndCreaturesTest, AZombieSyringeDroppedOntoAHumansHeadByThePlayerTurnsTheHuman) {
  HumanoidBehaviour* human = SpawnHuman({9, 1.6f});
  ASSERT_NE(human, nullptr);
  engine.StepSeconds(1);
  game::LivingPart* head = Part(human, "Head");
  Vec2 top = At(head->transform());
  game::PhysicalBehaviour* syringe = SpawnAt(kZombieSyringeId, {top.x + 2, top.y + 1.5f});
  ASSERT_NE(syringe, nullptr);
  PressAt(ToScreen(At(syringe->transform())));
  ASSERT_EQ(game::DragTool::draggedObject.get(), syringe->gameObject()) << "the move tool holds the syringe";
  Vec2 from = ToScreen(At(syringe->transform())), to = ToScreen({top.x, top.y + 1.0f});
  for (int i = 1; i <= 20; ++i) {
    engine::Input::InjectMouseMove(from + (to - from) * (static_cast<float>(i) / 20));
    engine.StepFrame();
  }
  engine.StepFrames(10);
  ReleaseMouse();
  engine.StepSeconds(0.5);
  auto* connector = head->GetComponent<game::SharpConnector>();
  ASSERT_EQ(connector->activeSyringes.size(), 1u) << "the needle went into the head";
  engine.StepSeconds(1.5);
  EXPECT_TRUE(head->GetComponent<game::LivingBehaviour>()->isZombie) << "the head turned";
  engine.StepSeconds(12);
  EXPECT_TRUE(AllZombie(human)) << "and the whole body after it";
}

TEST_F(ZombiesAndCreaturesTest, ThePatrolZombieTurnsWalksAndFacesTheBodyToItsLeft) {
  HumanoidBehaviour* zombie = SpawnBody(kPatrolZombieId, {6, 1.6f});
  ASSERT_NE(zombie, nullptr);
  HumanoidBehaviour* human = SpawnHuman({1.5f, 1.6f});
  ASSERT_NE(human, nullptr);
  float facing = zombie->transform()->localScale().x;
  engine.StepSeconds(3.2);
  EXPECT_EQ(zombie->currentAnimationID, zombie->zombieWalkAnimationID) << "walks like a zombie";
  EXPECT_FLOAT_EQ(zombie->animator->speed, 1.25f);
  EXPECT_LT(zombie->transform()->localScale().x * facing, 0) << "turned toward the human on its left";
  engine.StepSeconds(10);
  EXPECT_TRUE(AllZombie(zombie)) << "the virus in its torso has turned it";
}

// Left alone, the patrol zombie turns to a human five units away on either side, shambles
// up to it and strikes it with its hands, and the human starts to turn.
TEST_F(ZombiesAndCreaturesTest, ThePatrolZombieWalksToAHumanFiveUnitsAwayAndInfectsIt) {
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side < 0 ? "human on the left" : "human on the right");
    // Clear of the sandbox's props, which stand left of x 5.
    float zombieX = side < 0 ? 13.0f : 8.0f;
    HumanoidBehaviour* zombie = SpawnBody(kPatrolZombieId, {zombieX, 1.6f});
    HumanoidBehaviour* human = SpawnHuman({zombieX + 5 * side, 1.6f});
    ASSERT_NE(zombie, nullptr);
    ASSERT_NE(human, nullptr);
    float closest = 5;
    for (int i = 0; i < 100 && ZombieParts(human) == 0; ++i) {
      engine.StepSeconds(0.2);
      closest = std::min(closest, std::abs(At(human->transform()).x - At(zombie->transform()).x));
    }
    EXPECT_LT(closest, 1.5f) << "the zombie walked up to the human";
    ASSERT_GT(ZombieParts(human), 0) << "its hands infected the human within 20 s";
    int struck = ZombieParts(human);
    engine.StepSeconds(4);
    EXPECT_GT(ZombieParts(human), struck) << "and the infection spreads over the human";
    game::ActionManager::Instance()->ClearWorld(false);
    engine.StepFrames(2);
  }
}

TEST_F(ZombiesAndCreaturesTest, TheAcidAndPumpedCreaturesGrowAndSwell) {
  HumanoidBehaviour* acid = SpawnBody(kAcidBrellowId, {2, 1.6f});
  HumanoidBehaviour* pumped = SpawnBody(kPumpedBrellowId, {8, 1.6f});
  ASSERT_NE(acid, nullptr);
  ASSERT_NE(pumped, nullptr);
  engine.StepSeconds(12);
  int grown = 0;
  for (auto& part : acid->bodyPartsBeh) {
    float x = std::abs(part->transform()->localScale().x);
    EXPECT_LE(x, 1.32f) << part->gameObject()->name << " grew no more than its limit";
    if (x > 1.05f) ++grown;
  }
  EXPECT_GT(grown, 0) << "acid grew some of the parts";
  EXPECT_NEAR(std::abs(Part(pumped, "UpperArmFront")->transform()->localScale().x), 1.35f, 1e-3);
  EXPECT_NEAR(std::abs(pumped->bodyPartsBeh[0].get()->transform()->localScale().x), 1.15f, 1e-3);
  EXPECT_NEAR(std::abs(Part(pumped, "Head")->transform()->localScale().x), 1.0f, 1e-3) << "the head is not listed";
}

TEST_F(ZombiesAndCreaturesTest, TheGrapeBrellowsHeadLeapsBurstsAndLeavesASpider) {
  HumanoidBehaviour* grape = SpawnBody(kGrapeBrellowId, {5, 1.6f});
  ASSERT_NE(grape, nullptr);
  engine::Transform* head = Part(grape, "Head")->transform();
  auto* headBody = head->GetComponent<engine::Rigidbody2D>();
  float fastest = 0;
  for (int i = 0; i < 70; ++i) {
    engine.StepFrame();
    fastest = std::max(fastest, headBody->velocity().y);
  }
  EXPECT_GT(fastest, 1.5f) << "the head leaps";
  engine.StepSeconds(1.2);
  int spiders = 0;
  for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
    if (p->gameObject()->name.find(kSpider) != std::string::npos) ++spiders;
  EXPECT_EQ(spiders, 1) << "a spider stands where the head was";
  EXPECT_TRUE(grape->mainLivingBehaviour == nullptr || grape->mainLivingBehaviour->isDead) << "the head burst";
}

// The picture the sandbox shows of a dressed human between a zombie and a creature; it is
// kept as "dressed-zombie-creature.png" in the test's temporary folder.
TEST_F(ZombiesAndCreaturesTest, ADressedHumanStandsBetweenAZombieAndACreatureOnScreen) {
  constexpr float px = 1.0f / 32.0f;
  // Clear of the sandbox's props.
  HumanoidBehaviour* human = SpawnHuman({6.4f, 1.6f});
  ASSERT_NE(human, nullptr);
  engine.StepSeconds(0.5);
  SpawnAt(kShirtId, At(human->transform()) + Vec2{12 * px, -4 * px});
  SpawnAt(kHelmetId, At(Part(human, "Head")->transform()) + Vec2{0, 9 * px});
  SpawnAt(kBackpackId, At(human->transform()) + Vec2{-10 * px, 0});
  engine.StepSeconds(0.5);
  SpawnBody(kPatrolZombieId, {5.1f, 1.6f});
  SpawnBody(kPumpedBrellowId, {3.4f, 1.6f});
  engine.StepSeconds(6);
  auto shot = engine::Graphics::CaptureScreen();
  ASSERT_TRUE(shot.ok());
  std::string path = ::testing::TempDir() + "dressed-zombie-creature.png";
  ASSERT_TRUE(engine::Graphics::Screenshot(path).ok());
  // The shirt's red shows where the human's torso stands.
  Vec2 at = ToScreen(At(human->transform()));
  engine::Color c = (*shot)->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(c.r, c.b + 0.2f) << "a red shirt on the torso, at " << at.x << ", " << at.y;
}

}  // namespace
}  // namespace content::testing
