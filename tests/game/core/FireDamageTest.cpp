/*
 * Covers the life of a fire: lighting, burn ticks, burning out, stopping, cooldown, and its
 * effects on body parts, poses and sprites. A test builds a wooden box, starts its fire directly,
 * by heat or by a particle hit, then steps the simulated time and reads health and temperature.
 * Starting raises the temperature to at least 100, so tests that need another value set it after
 * StartBurning. Stopping begins a cooldown of about a second, which has to pass before the same
 * object can be lit again.
 */
#include <gtest/gtest.h>

#include "../support/SandboxFixture.h"
#include "engine/object/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/BurnableBehaviour.h"
#include "game/core/FireDamage.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"

using namespace engine;
using game::testing::SandboxFixture;

namespace game {
namespace {

// Supplies the flammable box and control over its temperature. BurnableTest derives from it to add
// the dissolving sprite.
class FireDamageTest : public SandboxFixture {
 protected:
  // A floating wooden box with a fire component, as a template builds it: the fire comes
  // before the physical object, which links it.
  FireDamage* Flammable(const std::string& name = "Wood") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({10, 50, 0});
    // Without gravity the box stays at its place while the tests step through many seconds.
    go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* fire = go->AddComponent<FireDamage>();
    auto* physical = go->AddComponent<PhysicalBehaviour>();
    physical->materialType = MaterialType::Wood;
    return fire;
  }

  // Keeps the temperature where a test puts it.
  void WithoutHeatSteps() { Object::DestroyImmediate(heatManager->gameObject()); }

  static void RegisterFireTemplate() {
    // The negative x scale is there to be corrected: the effect test expects (-2, 3, 1) to arrive
    // as (2, 3, 0).
    Templates::Register("Test Fire", [](GameObject& root) { root.transform()->SetLocalScale({-2, 3, 1}); });
  }
};

// The speed is 1 plus one for each 100 degrees above the flame temperature, held between 1 and 4.
// At 350 that is 1 + 150 / 100 = 2.5. At 20 it stays at 1, and at 900 the sum of 8 is cut to 4.
TEST_F(FireDamageTest, BurnSpeedFollowsTheTemperatureAboveTheFlame) {
  FireDamage* fire = Flammable();
  EXPECT_FLOAT_EQ(fire->FlameTemperature(), 200);
  struct Case {
    float temperature;
    float speed;
  } cases[] = {{20, 1}, {200, 1}, {210, 1.1f}, {350, 2.5f}, {500, 4}, {900, 4}};
  for (const Case& c : cases) {
    fire->physicalBehaviour->temperature = c.temperature;
    EXPECT_NEAR(fire->BurnSpeed(), c.speed, 1e-5) << c.temperature;
  }
  fire->physicalBehaviour = nullptr;
  EXPECT_FLOAT_EQ(fire->BurnSpeed(), 1) << "without a physical object";
}

// A tick takes 15 times the burn speed, rounded to a whole number with halves going to the even
// side. At 210 that is 15 * 1.1 = 16.5, so 16; at 500 it is 15 * 4 = 60.
TEST_F(FireDamageTest, BurnTicksTakeRoundedDamage) {
  WithoutHeatSteps();
  struct Case {
    const char* name;
    float temperature;
    int perTick;
  } cases[] = {
      {"at the flame", 200, 15},
      {"10 above: 16.5 goes to the even 16", 210, 16},
      {"300 above", 500, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FireDamage* fire = Flammable(c.name);
    fire->StartBurning();
    // Set after the start, because StartBurning itself raises a cooler object to 100.
    fire->physicalBehaviour->temperature = c.temperature;
    // The steps stop just short of a tick or just past it: 1.45 s is before the first, 1.55 s
    // after it, and 3.05 s after the second, due at 3.0 s.
    StepSeconds(1.45);
    EXPECT_EQ(fire->health, 100) << "the first tick comes after 1.5 s";
    StepSeconds(0.1);
    EXPECT_EQ(fire->health, 100 - c.perTick);
    StepSeconds(1.5);
    // Health is not held at zero: the row at 500 degrees ends at 100 - 120 = -20.
    EXPECT_EQ(fire->health, 100 - 2 * c.perTick);
  }
}

// Six ticks of 15 by 9.0 s leave 10 health, and the seventh at 10.5 s brings it to -5 and burns
// the object down. The checks at 10.4 s and 10.6 s lie on either side of that tick. Heat steps may
// run here, since any temperature up to 200 gives the same burn speed of 1.
TEST_F(FireDamageTest, BurnsOutAfterSevenTicksAtItsFlame) {
  FireDamage* fire = Flammable();
  int burnedDown = 0;
  fire->onBurnedDown.AddListener([&] { ++burnedDown; });
  fire->StartBurning();
  StepSeconds(10.4);
  EXPECT_FALSE(fire->isBurned);
  EXPECT_EQ(fire->health, 10);
  StepSeconds(0.2);
  EXPECT_TRUE(fire->isBurned);
  EXPECT_EQ(burnedDown, 1);
  EXPECT_TRUE(fire->isBurning) << "without stopFireOnBurned the fire goes on";
  // Three seconds would hold two more ticks, so an unchanged -5 shows that the routine has ended
  // although the fire still burns.
  StepSeconds(3);
  EXPECT_EQ(fire->health, -5) << "no more ticks";
}

TEST_F(FireDamageTest, BurnedOutWithStopFireGoesOutForGood) {
  WithoutHeatSteps();
  FireDamage* fire = Flammable();
  fire->stopFireOnBurned = true;
  fire->StartBurning();
  // At 500 degrees two ticks of 60 are enough: health goes 100, 40, -20 at 3.0 s, just inside the
  // step below.
  fire->physicalBehaviour->temperature = 500;
  StepSeconds(3.1);
  EXPECT_TRUE(fire->isBurned);
  EXPECT_FALSE(fire->isBurning);
  // Burning out takes the same way as a normal stop, down to 90, which is 10 below ignition. Left
  // at 500, the object would still be hot enough to light.
  EXPECT_FLOAT_EQ(fire->physicalBehaviour->temperature, 90);
  // Longer than the cooldown, so that the refusal below can only come from isBurned.
  StepSeconds(1.5);
  fire->StartBurning();
  EXPECT_FALSE(fire->isBurning) << "a burned-out object never relights";
}

TEST_F(FireDamageTest, StartingHeatsToIgnitionAndRaisesTheEvent) {
  FireDamage* fire = Flammable();
  int burned = 0;
  fire->onBurned.AddListener([&] { ++burned; });
  fire->StartBurning();
  EXPECT_TRUE(fire->isBurning);
  EXPECT_FLOAT_EQ(fire->physicalBehaviour->temperature, 100);
  EXPECT_TRUE(fire->physicalBehaviour->isHeatRegistered);
  fire->StartBurning();
  EXPECT_EQ(burned, 1) << "a burning object does not start again";

  FireDamage* hot = Flammable("Hot");
  // Already above ignition, so the start has nothing to raise and must keep the higher value.
  hot->physicalBehaviour->temperature = 300;
  hot->StartBurning();
  EXPECT_FLOAT_EQ(hot->physicalBehaviour->temperature, 300) << "never cooled by lighting";
}

TEST_F(FireDamageTest, BurningHoldsTheFlameTemperature) {
  FireDamage* fire = Flammable();
  fire->StartBurning();
  // Eight seconds hold five ticks, about 75 damage, so the fire is still burning down when the
  // temperature is read. The margin of 2 allows for the heat steps moving around the flame
  // temperature.
  StepSeconds(8);
  EXPECT_NEAR(fire->physicalBehaviour->temperature, 200, 2);
}

// Stopping has two guards against lighting again at once: the temperature drops to 90, under the
// ignition point of 100, and a cooldown blocks new starts. The first half adds heat to get past
// the first guard, so that the second one is seen alone.
TEST_F(FireDamageTest, StoppingCoolsBelowIgnitionAndWaitsASecond) {
  FireDamage* fire = Flammable();
  fire->StartBurning();
  fire->physicalBehaviour->temperature = 150;
  fire->StopBurning();
  EXPECT_FALSE(fire->isBurning);
  EXPECT_FLOAT_EQ(fire->physicalBehaviour->temperature, 90);

  fire->physicalBehaviour->AddHeat(20);
  EXPECT_FALSE(fire->isBurning) << "within the cooldown";
  StepSeconds(1.05);
  // Adding no heat still runs the ignition check. The object is already hot enough from the 20
  // added before, and only the cooldown had held it back.
  fire->physicalBehaviour->AddHeat(0);
  EXPECT_TRUE(fire->isBurning) << "the ignition check lights it after the cooldown";

  FireDamage* cool = Flammable("Cool");
  cool->StartBurning();
  cool->physicalBehaviour->temperature = 60;
  cool->StopBurning();
  EXPECT_FLOAT_EQ(cool->physicalBehaviour->temperature, 60) << "below ignition it is left alone";
}

// Each row sets one condition that forbids burning, on a new object. Both ways in are tried, the
// direct start and the heat check, and neither may light the fire or raise onBurned.
TEST_F(FireDamageTest, RefusedStarts) {
  struct Case {
    const char* name;
    void (*set)(FireDamage*);
  } cases[] = {
      {"cannot burn", [](FireDamage* f) { f->isCanBurning = false; }},
      {"submerged", [](FireDamage* f) { f->physicalBehaviour->isSumberged = true; }},
      {"burned out", [](FireDamage* f) { f->isBurned = true; }},
      {"fireproof part",
       [](FireDamage* f) {
         auto* living = f->gameObject()->AddComponent<LivingBehaviour>();
         living->isFireproof = true;
         // The fire reads the fireproof flag through this link, which the test sets by hand
         // because the body part is added after the fire.
         f->livingBehaviour = living;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FireDamage* fire = Flammable(c.name);
    c.set(fire);
    int burned = 0;
    fire->onBurned.AddListener([&] { ++burned; });
    fire->StartBurning();
    fire->physicalBehaviour->AddHeat(500);
    EXPECT_FALSE(fire->isBurning);
    EXPECT_EQ(burned, 0);
  }
}

TEST_F(FireDamageTest, FireEffectIsAChildWhileBurning) {
  RegisterFireTemplate();
  FireDamage* fire = Flammable();
  // The parent is turned so that the local angle of 0 below means something: the effect takes on
  // the rotation of its object rather than standing upright in the world.
  fire->transform()->SetRotation(Quaternion::Euler(0, 0, 40));
  fire->firePrefab = Templates::Get("Test Fire")->transform();
  fire->StartBurning();
  // A Ref turns false once its object is destroyed, which is how the end of the effect is seen
  // below.
  Ref<GameObject> effect = fire->spawnedFire;
  ASSERT_TRUE(effect);
  EXPECT_TRUE(fire->isFireSpawned);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(effect->transform()->parent(), fire->transform());
  EXPECT_NEAR(effect->transform()->localEulerAngles().z, 0, 1e-3);
  EXPECT_EQ(effect->transform()->localScale(), (Vec3{2, 3, 0})) << "a mirrored effect is turned back";

  fire->StopBurning();
  // The effect is gone after one frame; the test does not ask for it to vanish within StopBurning
  // itself.
  StepFrames(1);
  EXPECT_FALSE(effect);
  EXPECT_FALSE(fire->isFireSpawned);
}

TEST_F(FireDamageTest, StoppingPutsOutTheLinkedFires) {
  FireDamage* fire = Flammable();
  FireDamage* other = Flammable("Other");
  FireDamage* idle = Flammable("Idle");
  // The list mixes a burning fire, an idle one and an empty entry, and stopping has to get through
  // all three.
  fire->additionalExtinguishing = {other, idle, nullptr};
  fire->StartBurning();
  other->StartBurning();
  fire->StopBurning();
  EXPECT_FALSE(other->isBurning);
  // A full stop would have started the cooldown on the idle fire and kept it from being lit for a
  // second.
  EXPECT_FALSE(idle->isBurnCooldown) << "a fire that was not burning is left alone";
}

TEST_F(FireDamageTest, ParticlesLightAndPutOut) {
  FireDamage* fire = Flammable();
  GameObject* flame = GameObject::Create("Flame");
  flame->tag = "Fire";
  GameObject* foam = GameObject::Create("Foam");
  foam->tag = "Extinguisher";

  // Foam on a fire that is not burning must not start the cooldown either, or the flame on the
  // next line would be refused.
  fire->OnParticleCollision(foam);
  EXPECT_FALSE(fire->isBurning);
  fire->OnParticleCollision(flame);
  EXPECT_TRUE(fire->isBurning);
  fire->OnParticleCollision(flame);
  fire->OnParticleCollision(foam);
  EXPECT_FALSE(fire->isBurning);

  fire->isCanBurning = false;
  // Lets the cooldown from the foam run out, so that isCanBurning alone explains the refusal.
  StepSeconds(1.1);
  fire->OnParticleCollision(flame);
  EXPECT_FALSE(fire->isBurning);
}

// A tick lowers two separate values: the health of the fire and, through livingBehaviour, that of
// the body part. Clearing isCanBurn on the part spares only the part, so after two ticks it still
// has 85 while the fire is at 100 - 30 = 70.
TEST_F(FireDamageTest, BodyPartTakesTheBurnDamage) {
  WithoutHeatSteps();
  FireDamage* fire = Flammable("Part");
  auto* living = fire->gameObject()->AddComponent<LivingBehaviour>();
  fire->livingBehaviour = living;
  fire->StartBurning();
  fire->physicalBehaviour->temperature = 200;
  StepSeconds(1.55);
  EXPECT_FLOAT_EQ(living->health, 85);

  living->isCanBurn = false;
  StepSeconds(1.5);
  EXPECT_FLOAT_EQ(living->health, 85);
  EXPECT_EQ(fire->health, 70) << "the fire health still goes down";
}

TEST_F(FireDamageTest, HumanoidPlaysItsBurningPose) {
  FireDamage* fire = Flammable("Torso");
  auto* body = GameObject::Create("Body")->AddComponent<HumanoidBehaviour>();
  // Thirteen entries make 12 the last valid index, the one used as the burning pose.
  body->animations.resize(13);
  fire->isHumanoid = true;
  fire->humanoidBehaviour = body;
  fire->animationID = 12;
  fire->StartBurning();
  EXPECT_EQ(body->currentAnimationID, 12);
  fire->StopBurning();
  EXPECT_EQ(body->currentAnimationID, -1);

  StepSeconds(1.1);
  fire->StartBurning();
  // The pose changes while the fire burns. StopBurning resets to -1 only if the burning pose is
  // still the current one, so 3 survives.
  body->SetAnimation(3);
  fire->StopBurning();
  EXPECT_EQ(body->currentAnimationID, 3) << "another pose is left running";
}

// Ticks and cooldown are coroutines, which do not run on an inactive object. The burning state
// still changes, but the cooldown flag must stay false: with no routine to clear it, the object
// could never be lit again.
TEST_F(FireDamageTest, InactiveObjectBurnsWithoutTicksOrCooldown) {
  FireDamage* fire = Flammable();
  fire->gameObject()->SetActive(false);
  fire->StartBurning();
  EXPECT_TRUE(fire->isBurning);
  StepSeconds(2);
  EXPECT_EQ(fire->health, 100);
  fire->StopBurning();
  EXPECT_FALSE(fire->isBurnCooldown);
}

TEST_F(FireDamageTest, CopyOfBurningObjectKeepsTheOriginalsTicks) {
  WithoutHeatSteps();
  FireDamage* fire = Flammable();
  fire->StartBurning();
  GameObject* copy = Instantiate(fire->gameObject());
  // Stopped before any time passes, so the copy is halted while the original's routine is still
  // waiting for its first tick. A copy that took over the routine handle would end that one.
  copy->GetComponent<FireDamage>()->StopBurning();
  fire->physicalBehaviour->temperature = 200;
  StepSeconds(1.55);
  EXPECT_EQ(fire->health, 85) << "stopping the copy left the original's routine alone";
}

// Adds a sprite that dissolves while the fire burns and uncovers a burned sprite underneath.
class BurnableTest : public FireDamageTest {
 protected:
  BurnableBehaviour* Burnable(FireDamage* fire) {
    auto* renderer = fire->gameObject()->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Create(*Texture2D::Create(4, 4), {0, 0, 4, 4});
    // Order and colour are distinctive values: the burned child must be drawn one step behind, at
    // 3, and take over this colour.
    renderer->sortingOrder = 4;
    renderer->color = {0.5f, 0.4f, 0.3f, 1};
    auto* burnable = fire->gameObject()->AddComponent<BurnableBehaviour>();
    burnable->spriteRenderer = renderer;
    burnable->burnMaterial = std::make_shared<Material>(Shader::spriteUnlit());
    burnable->burnedSprite = Sprite::Create(*Texture2D::Create(4, 4), {0, 0, 4, 4});
    burnable->getColorFromMain = true;
    // The fire drives the dissolve through this link, so it has to be set before StartBurning.
    fire->burnableBehaviour = burnable;
    return burnable;
  }
  // Counts by name, so that a second burned child made by a later start would show up.
  static int BurnedChildren(const BurnableBehaviour* b) {
    int n = 0;
    for (Transform* child : b->transform()->children())
      if (child->gameObject()->name == BurnableBehaviour::kBurnedChildName) ++n;
    return n;
  }
};

TEST_F(BurnableTest, BurningDissolvesIntoTheBurnedSprite) {
  FireDamage* fire = Flammable();
  fire->hasBurnCoroutine = false;  // burning out would halt the dissolve early
  BurnableBehaviour* burnable = Burnable(fire);
  SpriteRenderer* main = burnable->spriteRenderer.get();
  fire->StartBurning();
  ASSERT_EQ(BurnedChildren(burnable), 1);
  auto* below = burnable->transform()->children()[0]->gameObject()->GetComponent<SpriteRenderer>();
  EXPECT_EQ(below->sprite, burnable->burnedSprite);
  EXPECT_EQ(below->sortingOrder, 3);
  EXPECT_EQ(below->color, main->color);

  StepSeconds(10);
  // Ten seconds bring the dissolve to one half, so the whole takes 20 s. The same value has to
  // reach the material, where the shader reads it.
  EXPECT_NEAR(burnable->dissolveAmount, 0.5f, 0.01f);
  EXPECT_NEAR(main->material()->GetFloat(BurnableBehaviour::kDissolveProperty), burnable->dissolveAmount, 1e-5);

  fire->StopBurning();
  float halted = burnable->dissolveAmount;
  // Also outlasts the cooldown, without which the second start would be refused.
  StepSeconds(1.2);
  EXPECT_FLOAT_EQ(burnable->dissolveAmount, halted) << "the dissolve halts with the fire";

  fire->StartBurning();
  EXPECT_EQ(BurnedChildren(burnable), 1) << "prepared once";
  // The dissolve goes on from the halted half: 10 s complete it and the extra 0.5 s leaves a
  // margin. On completion the main renderer takes the burned sprite and the amount returns to 0,
  // or the new sprite would be drawn dissolved.
  StepSeconds(10.5);
  EXPECT_FALSE(burnable->isBurning);
  EXPECT_FLOAT_EQ(burnable->dissolveAmount, 0);
  EXPECT_EQ(main->sprite, burnable->burnedSprite);
}

}  // namespace
}  // namespace game
