/*
 * Checks how voltage spreads from sources through touching bodies and cables, and what it does to
 * flesh, temperature and the overlay. Each body multiplies what reaches it by its conductivity,
 * and a conductor is attached where the material allows it. Tests place the bodies, link them if
 * cables are wanted, add the source and then let physics run with Settle before reading Volts. The
 * links are static, so they are cleared after every test.
 */
#include <gtest/gtest.h>

#include "engine/object/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/ElectricConductor.h"
#include "game/core/ElectricLinks.h"
#include "game/core/ElectricSource.h"
#include "game/living/EntityConnection.h"
#include "game/living/LivingBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

class ElectricityTest : public testing::SandboxFixture {
 protected:
  // The links would otherwise outlive the objects of this test and reach into the next one.
  void TearDown() override { ElectricLinks::ResetStatics(); }

  // Weightless and away from everything: it touches nothing, so only cables carry.
  PhysicalBehaviour* Floating(Vec2 at, MaterialType material) {
    PhysicalBehaviour* p = SpawnProp(at, material);
    p->rb->SetGravityScale(0);
    return p;
  }
  ElectricSource* Source(PhysicalBehaviour* on, float voltage, bool isolated) {
    GameObject* go = on->gameObject();
    // Switched off while the source is added, so voltage and isIsolated are already set when it
    // becomes active; it never runs with its defaults.
    go->SetActive(false);
    auto* source = go->AddComponent<ElectricSource>();
    source->voltage = voltage;
    source->isIsolated = isolated;
    go->SetActive(true);
    return source;
  }
  // A body without a conductor reads as 0, the same as one without voltage, so tests that care
  // about the difference look for the component itself.
  static float Volts(PhysicalBehaviour* p) {
    auto* conductor = p->GetComponent<ElectricConductor>();
    return conductor ? conductor->currentVoltage() : 0.0f;
  }
  // Several physics steps: spreads are taken up at the step after.
  void Settle() { StepSeconds(0.1); }
};

TEST_F(ElectricityTest, ASourceCarriesItsVoltageAndTouchingBodiesTakeTheirShare) {
  PhysicalBehaviour* battery = SpawnProp({0, 0.5f}, MaterialType::Metal, {1, 1}, "Battery");
  // The boxes are 1 wide and 0.98 apart, so neighbours overlap by 0.02 and count as touching from
  // the start.
  PhysicalBehaviour* metal = SpawnProp({0.98f, 0.5f}, MaterialType::Metal, {1, 1}, "Metal");
  PhysicalBehaviour* wood = SpawnProp({1.96f, 0.5f}, MaterialType::Wood, {1, 1}, "Wood");
  PhysicalBehaviour* beyond = SpawnProp({2.94f, 0.5f}, MaterialType::Metal, {1, 1}, "Beyond");
  Source(battery, 15, false);
  Settle();

  EXPECT_FLOAT_EQ(Volts(battery), 15) << "its own conductor takes the full voltage";
  EXPECT_FLOAT_EQ(battery->GetComponent<ElectricConductor>()->conductivity, 0.95f);
  // The battery keeps the full 15 V, and the loss is applied on arrival at the next body: 15 *
  // 0.95 = 14.25.
  EXPECT_FLOAT_EQ(Volts(metal), 15 * 0.95f);
  EXPECT_FALSE(wood->GetComponent<ElectricConductor>()) << "wood never conducts";
  EXPECT_EQ(Volts(beyond), 0) << "the wood blocks the spread";
  EXPECT_FLOAT_EQ(metal->temperature, 20) << "below the safe voltage nothing heats";
}

TEST_F(ElectricityTest, AFleshPartTouchingTheSourceIsShockedForTheSourcesTime) {
  PhysicalBehaviour* battery = SpawnProp({0, 0.5f}, MaterialType::Metal, {1, 1}, "Battery");
  PhysicalBehaviour* flesh = SpawnProp({0.98f, 0.5f}, MaterialType::Flesh, {1, 1}, "Part");
  auto* node = flesh->gameObject()->AddComponent<EntityConnection>();
  auto* living = flesh->gameObject()->AddComponent<LivingBehaviour>();
  // Attached ahead, so that no spread waits for a conductor's first physics step.
  ElectricConductor::FromPhysical(flesh);
  Source(battery, 15, false);
  // Stops at the first frame that brings voltage, so just one shock has been dealt when the health
  // is read. The limit of 60 frames ends the loop if none arrives.
  for (int i = 0; i < 60 && Volts(flesh) == 0; ++i) StepFrames(1);

  EXPECT_FLOAT_EQ(Volts(flesh), 15 * 0.85f);
  // The arriving voltage is 15 * 0.85 = 12.75; a tenth of it is 1.275, which rounds to 1 point of
  // damage.
  EXPECT_FLOAT_EQ(living->health, 99) << "12.75 V / 10 rounds to 1";
  EXPECT_TRUE(node->isShocked);
  EXPECT_NEAR(node->shockEndTime, Time::time() + 2, 0.05f);
}

TEST_F(ElectricityTest, CablesCarryByConductivityAndTheThresholdIsExclusive) {
  struct Case {
    const char* what;
    float voltage;
    float partnerConductivity;
    float expected;
  };
  const Case cases[] = {
      {"an isolated source passes its voltage times the partner's conductivity", 15, 0.95f, 15 * 0.95f},
      {"a source of exactly the threshold spreads nothing", 0.05f, 0.95f, 0},
      {"a share of exactly the threshold is not taken", 0.1f, 0.5f, 0},
  };
  // The first case gives 14.25 V at the partner and 13.5375 V at the next body. In the second the
  // source itself holds just 0.05, and in the third the share is 0.1 * 0.5 = 0.05; neither exceeds
  // the limit, so both bodies stay at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicalBehaviour* battery = Floating({0, 5}, MaterialType::Other);
    PhysicalBehaviour* partner = Floating({4, 5}, MaterialType::Metal);
    PhysicalBehaviour* next = Floating({8, 5}, MaterialType::Metal);
    // Attached ahead of the source, so this conductivity is used in place of the one the metal
    // would bring.
    partner->gameObject()->AddComponent<ElectricConductor>()->conductivity = c.partnerConductivity;
    ElectricLinks::Link(battery, partner);
    ElectricLinks::Link(partner, next);
    Source(battery, c.voltage, true);
    Settle();
    EXPECT_FALSE(battery->GetComponent<ElectricConductor>()) << "an isolated source carries nothing itself";
    EXPECT_FLOAT_EQ(Volts(partner), c.expected);
    EXPECT_FLOAT_EQ(Volts(next), c.expected * 0.95f);
    // Destroyed at once, because the next case puts its bodies in the same places; the links go
    // too, since they refer to these bodies.
    for (auto* p : {battery, partner, next}) Object::DestroyImmediate(p->gameObject());
    ElectricLinks::ResetStatics();
  }
}

TEST_F(ElectricityTest, TheHigherOfTwoPathsCountsOnceAndSourcesAddUpToTheCap) {
  PhysicalBehaviour* battery = Floating({0, 5}, MaterialType::Other);
  PhysicalBehaviour* weak = Floating({3, 5}, MaterialType::Metal);
  PhysicalBehaviour* strong = Floating({6, 5}, MaterialType::Metal);
  PhysicalBehaviour* target = Floating({9, 5}, MaterialType::Metal);
  weak->gameObject()->AddComponent<ElectricConductor>()->conductivity = 0.5f;
  // The weak path reaches the target first, the strong one with more afterwards.
  ElectricLinks::Link(battery, weak);
  ElectricLinks::Link(battery, strong);
  ElectricLinks::Link(weak, target);
  ElectricLinks::Link(strong, target);
  ElectricSource* first = Source(battery, 20, true);
  Settle();
  // The weak path offers 20 * 0.5 * 0.95 = 9.5 and the strong one 18.05. The result is the higher
  // value, neither the first to arrive nor the sum of 27.55.
  EXPECT_FLOAT_EQ(Volts(target), 20 * 0.95f * 0.95f);

  PhysicalBehaviour* second = Floating({0, 9}, MaterialType::Other);
  ElectricLinks::Link(second, target);
  Source(second, 40, true);
  Settle();
  // Different sources do add up: 18.05 and 40 * 0.95 = 38 make 56.05, which the cap brings down to
  // 50.
  EXPECT_FLOAT_EQ(Volts(target), 50) << "18.05 + 38 is capped";
  EXPECT_FLOAT_EQ(target->temperature, 20);

  // Lowered under the 50 V already present, so the same voltage that left the temperature at 20
  // now heats the body.
  globalVars->electricSafeVoltage = 10;
  Settle();
  EXPECT_GT(target->temperature, 20) << "above the safe voltage it heats";

  first->Interact();
  EXPECT_FALSE(first->isEnabled);
  Settle();
  // The total is worked out anew from the remaining source. Taking 18.05 off the capped 50 would
  // leave 31.95 instead.
  EXPECT_FLOAT_EQ(Volts(target), 38);
}

TEST_F(ElectricityTest, OnlyConductingBodiesWithARigidBodyGetAConductor) {
  GameObject* loose = GameObject::Create("Loose");
  auto* noBody = loose->AddComponent<PhysicalBehaviour>();
  noBody->materialType = MaterialType::Metal;
  // Metal alone is not enough: without a rigid body nothing is returned and no component is left
  // behind.
  EXPECT_EQ(ElectricConductor::FromPhysical(noBody), nullptr);
  EXPECT_FALSE(loose->GetComponent<ElectricConductor>());
  EXPECT_EQ(ElectricConductor::FromPhysical(nullptr), nullptr);
  EXPECT_EQ(ElectricConductor::FromBody(nullptr), nullptr);

  PhysicalBehaviour* glass = SpawnProp({0, 3}, MaterialType::Glass);
  EXPECT_EQ(ElectricConductor::FromBody(glass->rb.get()), nullptr);
  PhysicalBehaviour* flesh = SpawnProp({3, 3}, MaterialType::Flesh);
  ElectricConductor* made = ElectricConductor::FromBody(flesh->rb.get());
  ASSERT_TRUE(made);
  EXPECT_FLOAT_EQ(made->conductivity, 0.85f);
  // A second request returns the existing conductor, so callers may ask repeatedly without piling
  // up components.
  EXPECT_EQ(ElectricConductor::FromPhysical(flesh), made) << "attached once";
}

TEST_F(ElectricityTest, TheOverlayShowsOnLiveObjectsAndDropsWhenTheSourceStops) {
  globalVars->electricityMaterial = std::make_shared<Material>(Shader::spriteUnlit());
  PhysicalBehaviour* battery = Floating({0, 5}, MaterialType::Other);
  PhysicalBehaviour* metal = Floating({4, 5}, MaterialType::Metal);
  auto* renderer = metal->gameObject()->AddComponent<SpriteRenderer>();
  renderer->sprite = Sprite::Create(*Texture2D::Create(4, 4), {0, 0, 4, 4});
  renderer->color = {0.2f, 0.3f, 0.4f, 0.5f};
  renderer->sortingOrder = 3;
  // Made after the renderer, so the conductor finds it.
  ElectricConductor* conductor = ElectricConductor::FromPhysical(metal);
  GameObject* lamp = GameObject::Create("Indicator");
  ElectricLinks::Link(battery, metal);
  ElectricSource* source = Source(battery, 10, true);
  source->indicator = lamp;
  Settle();

  ASSERT_TRUE(conductor->overlay);
  SpriteRenderer* overlay = conductor->overlay.get();
  EXPECT_EQ(overlay->gameObject()->name, "Electricity");
  EXPECT_TRUE(overlay->enabled());
  // One above the renderer's order of 3, so the overlay is drawn over the sprite it belongs to.
  EXPECT_EQ(overlay->sortingOrder, 4);
  // The tint of the sprite is dropped but its alpha is kept, so a half-transparent object gets a
  // half-transparent overlay.
  EXPECT_EQ(overlay->color, Color(1, 1, 1, 0.5f));
  EXPECT_NE(overlay->sharedMaterial(), globalVars->electricityMaterial) << "its own copy";
  EXPECT_FLOAT_EQ(conductor->overlayMat->GetFloat("_SpriteVisibility"), 0);
  // The metal carries 10 * 0.95 = 9.5 V, so the speed is 12 + 0.76 = 12.76 and rises with the
  // voltage.
  EXPECT_FLOAT_EQ(conductor->overlayMat->GetFloat("_ElectricitySpeed"), 12 + 9.5f * 0.08f);

  source->Interact();
  // The lamp goes out within the call itself, while voltage and overlay need the physics steps
  // that follow.
  EXPECT_FALSE(lamp->activeSelf());
  Settle();
  EXPECT_EQ(conductor->currentVoltage(), 0);
  EXPECT_FALSE(overlay->enabled());
}

}  // namespace
}  // namespace game
