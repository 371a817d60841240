/*
 * Checks how props conduct, gain and lose heat, how hot ones enter and leave the manager's list,
 * and how hot metal gets a glowing overlay. The tests set a temperature or call AddHeat, then
 * either run a step by hand after HoldTicks or let StepSeconds drive the manager's 0.1 s ticks.
 * Writing the temperature field does not list an object, whereas AddHeat and heat received by
 * conduction do so while a manager exists. The expected numbers rest on an ambient of 20, unless a
 * test changes it, and on a heat capacity of 1, where added heat equals degrees gained.
 */
#include <gtest/gtest.h>

#include "../support/SandboxFixture.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/FireDamage.h"
#include "game/core/HeatGlow.h"
#include "game/core/HeatManager.h"

using namespace engine;
using game::testing::SandboxFixture;

namespace game {
namespace {

class HeatTest : public SandboxFixture {
 protected:
  // Two 1 kg boxes stacked on the floor and at rest, so that they touch.
  std::pair<PhysicalBehaviour*, PhysicalBehaviour*> Stack(MaterialType below, MaterialType above) {
    // Centres at 0.5 and 1.5 with unit sizes make the two faces meet at y = 1. The half second of
    // stepping lets physics settle and report the contact that conduction needs.
    PhysicalBehaviour* a = SpawnProp({0, 0.5f}, below, {1, 1}, "Below");
    PhysicalBehaviour* b = SpawnProp({0, 1.5f}, above, {1, 1}, "Above");
    StepSeconds(0.5);
    return {a, b};
  }

  // Far from the floor and from the stacked boxes, and without gravity, so the prop stays where it
  // is while time is stepped and its temperature changes are not mixed with conduction into the
  // stack.
  PhysicalBehaviour* Floating(MaterialType material, const std::string& name = "Prop") {
    PhysicalBehaviour* p = SpawnProp({10, 50}, material, {1, 1}, name);
    p->rb->SetGravityScale(0);
    return p;
  }

  // Stops the repeating tick, so a test steps heat by hand.
  void HoldTicks() { heatManager->CancelInvoke(); }

  // Compares by identity and looks at the list itself, so a test can check it separately from the
  // isHeatRegistered flag; the two have to agree.
  bool Listed(PhysicalBehaviour* p) const {
    for (auto& r : heatManager->heatedObjects)
      if (r.get() == p) return true;
    return false;
  }
};

TEST_F(HeatTest, ConductionMovesTheBoundedFlowBetweenTouchingObjects) {
  // Flow is k x 1.2 x dT x dt: sqrt(0.3) is 0.5477, and 0.5477 x 1.2 x 100 x 0.1 = 6.573. Both
  // boxes have capacity 1, so the wood gains exactly the degrees the metal loses.
  auto [wood, metal] = Stack(MaterialType::Wood, MaterialType::Metal);
  HoldTicks();
  metal->temperature = 120;
  metal->HeatTransferTick(0.1f);
  // k = sqrt(0.3 x 1.0); the flow is below the equalising bound of 50.
  EXPECT_NEAR(metal->temperature, 120 - 6.573f, 1e-3);
  EXPECT_NEAR(wood->temperature, 20 + 6.573f, 1e-3);
  EXPECT_TRUE(wood->isHeatRegistered) << "the heated neighbour joins the list";

  // A colder object passes nothing back.
  wood->HeatTransferTick(0.1f);
  // By now the wood is at 26.573 and the metal at 113.427. Only the hotter side of a pair pushes
  // heat, so stepping the colder one must leave the metal unchanged; otherwise a pair would
  // exchange its heat twice in one tick.
  EXPECT_NEAR(metal->temperature, 120 - 6.573f, 1e-3);
}

TEST_F(HeatTest, ConductionNeverOvershootsEquality) {
  auto [below, above] = Stack(MaterialType::Metal, MaterialType::Metal);
  HoldTicks();
  // The difference to the lower box is 1000, so the bound is half of it, 500, and both end at 520.
  // Without the bound, 1200 degrees would move and the two would swap places and oscillate.
  above->temperature = 1020;
  // k x 1.2 x dT x dt = 1200 would pass the halfway point; the flow stops at it.
  above->HeatTransferTick(1.0f);
  EXPECT_NEAR(above->temperature, 520, 1e-2);
  EXPECT_NEAR(below->temperature, 520, 1e-2);
}

TEST_F(HeatTest, CoolingSteps) {
  HoldTicks();
  // Expected values for one 0.1 s step. Wood in air loses 0.8 % of its distance to ambient: 80 x
  // 0.008 = 0.64. Metal loses 0.4 times that, 0.256, and ten times as much under water, 2.56.
  // Burning wood moves 5 % of the way to its flame: 50 x 0.05 = 2.5. At 20.4 the distance is
  // already below 0.5, so the value becomes exactly 20.
  struct Case {
    const char* name;
    MaterialType material;
    float start;
    bool submerged;
    bool burning;  // flame temperature 200
    float after;
  } cases[] = {
      {"metal in air", MaterialType::Metal, 100, false, false, 100 - 0.256f},
      {"metal under water", MaterialType::Metal, 100, true, false, 100 - 2.56f},
      {"wood in air", MaterialType::Wood, 100, false, false, 100 - 0.64f},
      {"burning toward its flame", MaterialType::Wood, 150, false, true, 152.5f},
      {"close to ambient snaps", MaterialType::Wood, 20.4f, false, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicalBehaviour* p = Floating(c.material, c.name);
    if (c.burning) {
      auto* fire = p->gameObject()->AddComponent<FireDamage>();
      fire->physicalBehaviour = p;
      p->fireDamage = fire;
      fire->isBurning = true;
    }
    p->isSumberged = c.submerged;
    p->temperature = c.start;
    // Registered by hand because the temperature was written directly. The list entry and the flag
    // are set together, so that the cooling step has both to clear when the prop reaches ambient.
    heatManager->Register(p);
    p->isHeatRegistered = true;
    p->CoolDownTick(0.1f);
    EXPECT_NEAR(p->temperature, c.after, 1e-4);
    bool atAmbient = c.after == 20;
    EXPECT_EQ(p->isHeatRegistered, !atAmbient);
    EXPECT_EQ(Listed(p), !atAmbient);
  }
}

TEST_F(HeatTest, CoolingFollowsTheSceneAmbient) {
  HoldTicks();
  // The 0.4 degrees left to -10 fall within the snap distance, so the result is the scene's
  // ambient exactly. A step that used a fixed 20 would warm the prop instead.
  environment->ambientTemperature = -10;
  PhysicalBehaviour* p = Floating(MaterialType::Wood);
  p->temperature = -9.6f;
  p->CoolDownTick(0.1f);
  EXPECT_FLOAT_EQ(p->temperature, -10);
}

TEST_F(HeatTest, MaterialsAndCapacity) {
  struct Case {
    MaterialType material;
    float conductivity;
    float airCooling;
  } cases[] = {
      {MaterialType::Other, 0.4f, 1},  {MaterialType::Wood, 0.3f, 1},  {MaterialType::Metal, 1.0f, 0.4f},
      {MaterialType::Flesh, 0.5f, 1},  {MaterialType::Brick, 0.2f, 1}, {MaterialType::Glass, 0.3f, 1},
      {static_cast<MaterialType>(7), 0.4f, 1},
  };
  // One prop is reused for the whole table, which works because both values are derived from
  // materialType at the time of the call. The cast value 7 expects the same numbers as Other.
  PhysicalBehaviour* p = Floating(MaterialType::Other);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.material));
    p->materialType = c.material;
    EXPECT_FLOAT_EQ(p->ThermalConductivity(), c.conductivity);
    EXPECT_FLOAT_EQ(p->AirCoolingMultiplier(), c.airCooling);
  }
  EXPECT_FLOAT_EQ(p->HeatCapacity(), 1);
  // Capacity follows the mass but has a floor: 1 kg gives 1, while 0.02 kg is raised to 0.1. The
  // floor keeps a very light body from reacting without limit to a small amount of heat.
  p->rb->SetMass(0.02f);
  EXPECT_FLOAT_EQ(p->HeatCapacity(), 0.1f) << "light bodies count as 0.1";
  GameObject* bare = GameObject::Create("Bare");
  EXPECT_FLOAT_EQ(bare->AddComponent<PhysicalBehaviour>()->HeatCapacity(), 1) << "no body";
}

TEST_F(HeatTest, HeatTowardsNeverPassesTheSource) {
  PhysicalBehaviour* p = Floating(MaterialType::Wood);
  // With no difference to the source nothing is added, and an object that gains nothing must not
  // be listed either.
  p->temperature = 800;
  p->HeatTowards(800, 0.7f, 0.1f);
  EXPECT_FLOAT_EQ(p->temperature, 800);
  EXPECT_FALSE(p->isHeatRegistered) << "nothing was added";

  // The share closed is rate times time, 0.7 x 0.1 = 0.07, so 780 x 0.07 = 54.6 degrees are added.
  p->temperature = 20;
  p->HeatTowards(800, 0.7f, 0.1f);
  EXPECT_NEAR(p->temperature, 20 + 780 * 0.07f, 1e-3);
  EXPECT_TRUE(Listed(p));

  // Here rate times time is 50, which unlimited would add 500 degrees to 790. The share is capped
  // at the full difference of 10.
  p->temperature = 790;
  p->HeatTowards(800, 5, 10);
  EXPECT_FLOAT_EQ(p->temperature, 800) << "a strong source stops at its own temperature";
}

TEST_F(HeatTest, FireParticlesHeatAndOthersDoNot) {
  PhysicalBehaviour* p = Floating(MaterialType::Wood);
  GameObject* sparks = GameObject::Create("Sparks");
  p->OnParticleCollision(sparks);
  EXPECT_FLOAT_EQ(p->temperature, 20);
  GameObject* fire = GameObject::Create("Flame");
  fire->tag = "Fire";
  StepFrames(1);
  p->OnParticleCollision(fire);
  EXPECT_GT(p->temperature, 20);
}

TEST_F(HeatTest, TicksStepListedObjectsBackToAmbient) {
  PhysicalBehaviour* p = Floating(MaterialType::Wood);
  p->AddHeat(80);
  ASSERT_TRUE(Listed(p));
  // Half a tick period passes without a step. The next 0.1 s brings the total to 0.15 s and
  // therefore exactly one tick, which takes off 0.64.
  StepSeconds(0.05);
  EXPECT_FLOAT_EQ(p->temperature, 100) << "the first tick comes 0.1 s after the manager";
  StepSeconds(0.1);
  EXPECT_NEAR(p->temperature, 100 - 80 * 0.008f, 1e-3);
  // 80 x 0.992^n < 0.5 after 633 ticks.
  StepSeconds(64);
  EXPECT_FLOAT_EQ(p->temperature, 20);
  EXPECT_FALSE(Listed(p));
  EXPECT_FALSE(p->isHeatRegistered);
}

TEST_F(HeatTest, TicksStopWhilePaused) {
  PhysicalBehaviour* p = Floating(MaterialType::Wood);
  p->AddHeat(80);
  // With a time scale of 0 the stepped second adds no game time, so none of the ten ticks it would
  // otherwise hold may run.
  Time::SetTimeScale(0);
  StepSeconds(1);
  Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(p->temperature, 100);
}

TEST_F(HeatTest, TickWalkSurvivesLeavingAndJoining) {
  auto [cold, hot] = Stack(MaterialType::Wood, MaterialType::Metal);
  HoldTicks();
  PhysicalBehaviour* leaving = Floating(MaterialType::Wood, "Leaving");
  PhysicalBehaviour* gone = Floating(MaterialType::Wood, "Gone");
  // The three entries cover what can change the list during one walk: this one, at 20.2, snaps to
  // ambient and removes itself, the next is destroyed before the tick, and the hot box makes its
  // cold neighbour join.
  leaving->AddHeat(0.2f);
  gone->AddHeat(50);
  hot->AddHeat(100);
  Object::DestroyImmediate(gone->gameObject());

  heatManager->TickAllHeat();
  EXPECT_FALSE(Listed(leaving)) << "left the list in its own cooling step";
  EXPECT_EQ(heatManager->heatedObjects.size(), 2u) << "the destroyed entry was dropped";
  // The neighbour received heat in this tick but was not stepped: no cooling yet.
  EXPECT_NEAR(cold->temperature, 20 + 6.573f, 1e-3);
  // Newcomers go to the end, and a tick steps only the entries that were there when it began. The
  // cold box would otherwise receive heat and cool in the same tick.
  EXPECT_EQ(heatManager->heatedObjects.back().get(), cold);

  heatManager->TickAllHeat();
  EXPECT_LT(cold->temperature, 20 + 2 * 6.573f) << "stepped from the second tick on";
}

TEST_F(HeatTest, ReachingIgnitionLightsTheFire) {
  PhysicalBehaviour* p = SpawnProp({10, 50});
  auto* fire = p->gameObject()->AddComponent<FireDamage>();
  p->fireDamage = fire;
  fire->physicalBehaviour = p;
  // Ignition here is at 100 and inclusive: 20 + 79 stays unlit at 99, and one more degree lights
  // the fire from within AddHeat, without waiting for a tick.
  p->AddHeat(79);
  EXPECT_FALSE(fire->isBurning);
  p->AddHeat(1);
  EXPECT_TRUE(fire->isBurning);
}

TEST_F(HeatTest, SecondManagerRemovesItself) {
  // The Ref turns false when its object is destroyed, which shows that the whole duplicate object
  // goes and not only its component. The first manager stays the instance.
  Ref<GameObject> other = GameObject::Create("Other Heat");
  other->AddComponent<HeatManager>();
  StepFrames(1);
  EXPECT_FALSE(other);
  EXPECT_EQ(HeatManager::Instance(), heatManager);
}

TEST_F(HeatTest, WithoutManagerTemperatureStillChanges) {
  // Registration is skipped when there is no manager, but 20 + 30 must still give 50.
  Object::DestroyImmediate(heatManager->gameObject());
  PhysicalBehaviour* p = Floating(MaterialType::Wood);
  p->AddHeat(30);
  EXPECT_FLOAT_EQ(p->temperature, 50);
  EXPECT_FALSE(p->isHeatRegistered);
}

TEST_F(HeatTest, CopyOfHotObjectJoinsTheList) {
  PhysicalBehaviour* p = Floating(MaterialType::Wood);
  p->AddHeat(100);
  // The copied temperature alone would leave the copy hot forever, since only listed objects are
  // ticked. It therefore has to enter the list as an object of its own.
  GameObject* copy = Instantiate(p->gameObject());
  auto* physical = copy->GetComponent<PhysicalBehaviour>();
  EXPECT_FLOAT_EQ(physical->temperature, 120);
  EXPECT_TRUE(Listed(physical));
  EXPECT_EQ(physical->heatGlow, nullptr);
}

class HeatGlowTest : public HeatTest {
 protected:
  // Builds the prop by hand because the glow needs a sprite to copy. The renderer and the body are
  // added before PhysicalBehaviour, which finds them itself, as nothing here assigns them.
  PhysicalBehaviour* SpritedProp(MaterialType material) {
    GameObject* go = GameObject::Create("Sprited");
    go->transform()->SetPosition({10, 50, 0});
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Create(*Texture2D::Create(4, 4), {0, 0, 4, 4});
    renderer->sortingOrder = 5;
    go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* p = go->AddComponent<PhysicalBehaviour>();
    p->materialType = material;
    return p;
  }
  // Looks the overlay up by child name, so the tests see whether the child object really exists;
  // null means it was not created.
  SpriteRenderer* Overlay(PhysicalBehaviour* p) {
    for (Transform* child : p->transform()->children())
      if (child->gameObject()->name == HeatGlow::ChildName) return child->gameObject()->GetComponent<SpriteRenderer>();
    return nullptr;
  }
  void SetUp() override {
    // The base set-up has to come first, because it provides globalVars and the heat manager used
    // here.
    HeatTest::SetUp();
    globalVars->heatGlowMaterial = std::make_shared<Material>(Shader::spriteUnlit());
    HoldTicks();
  }
};

TEST_F(HeatGlowTest, HotMetalGlowsWithTemperature) {
  PhysicalBehaviour* p = SpritedProp(MaterialType::Metal);
  p->AddHeat(19.9f);
  EXPECT_EQ(Overlay(p), nullptr) << "no overlay below 40";
  p->AddHeat(0.1f);
  SpriteRenderer* glow = Overlay(p);
  ASSERT_NE(glow, nullptr);
  EXPECT_FALSE(glow->enabled()) << "alpha 0 at exactly 40";
  EXPECT_EQ(glow->sharedMaterial(), globalVars->heatGlowMaterial);

  // 270 is halfway between 40 and 500, and 0.5 to the power 0.6 gives an alpha of about 0.66. The
  // overlay draws two orders above the prop, 5 + 2 = 7.
  p->AddHeat(230);  // 270: halfway
  EXPECT_TRUE(glow->enabled());
  EXPECT_NEAR(glow->color.a, std::pow(0.5f, 0.6f), 1e-4);
  EXPECT_EQ(glow->sortingOrder, 7);
  EXPECT_EQ(glow->sprite, p->spriteRenderer->sprite);

  p->AddHeat(500);
  EXPECT_FLOAT_EQ(glow->color.a, 1);

  // Changing the renderer does not update the overlay by itself; the following AddHeat does, which
  // is why even 1 degree, or 0 further down, is added.
  p->spriteRenderer->SetEnabled(false);
  p->AddHeat(1);
  EXPECT_FALSE(glow->enabled()) << "hidden with the sprite below";

  p->spriteRenderer->SetEnabled(true);
  p->temperature = 20;
  p->AddHeat(0);
  EXPECT_FALSE(glow->enabled()) << "cool metal hides the overlay";
  EXPECT_EQ(Overlay(p), glow) << "and keeps it";
}

TEST_F(HeatGlowTest, OnlyMetalGlowsAndOnlyWithTheMaterial) {
  PhysicalBehaviour* wood = SpritedProp(MaterialType::Wood);
  wood->AddHeat(600);
  EXPECT_EQ(Overlay(wood), nullptr);

  // Without the shared material the glow is left out, but the heat itself must still arrive: 20 +
  // 600 = 620.
  globalVars->heatGlowMaterial = nullptr;
  PhysicalBehaviour* metal = SpritedProp(MaterialType::Metal);
  metal->AddHeat(600);
  EXPECT_EQ(Overlay(metal), nullptr);
  EXPECT_FLOAT_EQ(metal->temperature, 620);
}

}  // namespace
}  // namespace game
