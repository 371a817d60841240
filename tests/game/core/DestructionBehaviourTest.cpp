/*
 * Tests how breakable objects lose health, break and leave things behind. Damage, collisions, a
 * timer or a direct call all lead to Destruct, which spawns debris, effects and sounds, may cut
 * the sprite into pieces, and then removes, disables or keeps the object. Removal waits for the
 * end of the frame, so tests can still read a broken object right after the call and must step a
 * frame to see it gone. The pixel split used for fracturing is static and is tested on plain
 * arrays first, then through whole objects with the gore options on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../support/SandboxFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Random.h"
#include "engine/object/Runtime.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/DebrisPackBehaviour.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/FireDamage.h"
#include "game/core/Settings.h"
#include "game/living/LivingBehaviour.h"

using namespace engine;
using game::testing::SandboxFixture;

namespace game {
namespace {

// A 16 x 16 picture, opaque but for a transparent left column.
std::shared_ptr<Sprite> PaneSprite() {
  auto texture = *Texture2D::Create(16, 16);
  std::vector<Color> pixels(256, Color{0.6f, 0.8f, 0.9f, 1});
  // Index y * 16 is column 0 of row y. That leaves 15 * 16 = 240 opaque pixels, the number the
  // fracture tests count on.
  for (int y = 0; y < 16; ++y) pixels[y * 16] = Color::clear();
  (void)texture->SetPixels(pixels);
  (void)texture->Apply();
  return Sprite::Create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 16);
}

// Collects the objects into a list first, so that a caller may destroy them while it loops.
std::vector<GameObject*> AllObjects() {
  std::vector<GameObject*> out;
  Runtime::Get().ForEachGameObject([&](GameObject* go) { out.push_back(go); });
  return out;
}

class DestructionTest : public SandboxFixture {
 protected:
  void TearDown() override {
    Settings::isGoreEnabled = false;
    Settings::isExperimentalGore = false;
  }

  // As a template builds a breakable object: renderer, body, collider, the breaking
  // component, then the physical object; the copy gets its companions at creation.
  DestructionBehaviour* Breakable(void (*tune)(GameObject&, DestructionBehaviour&) = nullptr, Vec2 at = {10, 50}) {
    // A fresh name for each call, so a template tuned for one object is never mixed up with one
    // registered earlier.
    static int serial = 0;
    std::string name = "Breakable " + std::to_string(++serial);
    Templates::Register(name, [tune](GameObject& root) {
      root.AddComponent<SpriteRenderer>()->sprite = PaneSprite();
      root.AddComponent<Rigidbody2D>()->SetGravityScale(0);
      root.AddComponent<BoxCollider2D>();
      auto* d = root.AddComponent<DestructionBehaviour>();
      root.AddComponent<PhysicalBehaviour>()->materialType = MaterialType::Glass;
      // Runs on the template after all components are added, so it can change any of them and its
      // values are already there when the copy is created. Fields set on the returned object come
      // later than that, which matters for settings read at creation.
      if (tune) tune(root, *d);
    });
    GameObject* go = Instantiate(name, {at.x, at.y, 0}, Quaternion::identity());
    return go->GetComponent<DestructionBehaviour>();
  }

  static GameObject* Marker(const std::string& name) {
    GameObject* root = Templates::CreateRoot(name);
    return root;
  }

  // Counts by the start of the name, since a copy's name may carry a suffix such as (Clone).
  // Objects already asked to be destroyed stay alive until the frame ends, so they are left out.
  static int Count(const std::string& name) {
    int n = 0;
    for (GameObject* go : AllObjects())
      if (go->name.rfind(name, 0) == 0 && go->IsAlive() && !go->IsDestroyRequested()) ++n;
    return n;
  }

  // Fills in nothing but the normal impulse of each contact, the value these collision tests vary.
  static Collision2D Hit(std::vector<float> impulses) {
    Collision2D c;
    for (float i : impulses) {
      ContactPoint2D p;
      p.normalImpulse = i;
      c.contacts.push_back(p);
    }
    return c;
  }
};

TEST_F(DestructionTest, DamageBreaksAtZeroHealth) {
  DestructionBehaviour* d = Breakable();
  d->Damage(99.9f, false);
  EXPECT_FALSE(d->isDestructed);
  // 100 - 99.9 is not exact in float, hence the tolerance.
  EXPECT_NEAR(d->destructionHealth, 0.1f, 1e-4);

  DestructionBehaviour* exact = Breakable();
  // `exact` points to freed memory once the object is removed, so its fate is watched through a
  // Ref.
  Ref<GameObject> exactObject = exact->gameObject();
  int broke = 0;
  exact->onDestruct.AddListener([&] { ++broke; });
  // Takes health from 100 to exactly 0, and zero already counts as broken.
  exact->Damage(100, false);
  EXPECT_TRUE(exact->IsDestructed());
  EXPECT_EQ(broke, 1);
  StepFrames(1);
  EXPECT_FALSE(exactObject) << "removed at the end of the frame";
}

TEST_F(DestructionTest, ProtectedObjectsIgnoreEverything) {
  DestructionBehaviour* unbreakable = Breakable();
  unbreakable->isUnbreakable = true;
  DestructionBehaviour* immortal = Breakable();
  auto* living = immortal->gameObject()->AddComponent<LivingBehaviour>();
  living->isImmortal = true;
  // The living being is added after creation, so the link through which its immortality is found
  // is set by hand.
  immortal->physicalBehaviour->living = living;
  // Tries three ways to break it: five times its health in damage, an impulse far above the
  // strength of 2000, and a direct call.
  for (DestructionBehaviour* d : {unbreakable, immortal}) {
    d->Damage(500, false);
    d->OnCollisionEnter2D(Hit({1e6f}));
    d->Destruct();
    EXPECT_FALSE(d->isDestructed);
    EXPECT_FLOAT_EQ(d->destructionHealth, 100);
  }
}

TEST_F(DestructionTest, ContactsBreakAtTheirStrongestPoint) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The default strength is 2000, and reaching it is enough: 2000 breaks while 1999.9 does not. In
  // the not-a-number case the 1500 beside it is too weak, so a break could come only from the NaN.
  struct Case {
    const char* name;
    std::vector<float> impulses;
    bool byCollision;
    bool breaks;
  } cases[] = {
      {"just below", {1999.9f}, true, false},
      {"exactly the strength", {2000}, true, true},
      {"the strongest of several", {10, 2100, 30}, true, true},
      {"not-a-number skipped", {nan, 1500}, true, false},
      {"collisions switched off", {5000}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestructionBehaviour* d = Breakable();
    d->damageByCollsiion = c.byCollision;
    d->OnCollisionEnter2D(Hit(c.impulses));
    EXPECT_EQ(d->isDestructed, c.breaks);
  }
}

TEST_F(DestructionTest, DelayedDamageWaitsAndChecksAgain) {
  DestructionBehaviour* d = Breakable();
  d->damageDelay = 0.5f;
  // The second argument asks for the delay set above; with false the damage lands at once.
  d->Damage(40, true);
  StepSeconds(0.4);
  EXPECT_FLOAT_EQ(d->destructionHealth, 100);
  // 0.4 s was too early and this makes 0.6 s, past the delay of 0.5 s.
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(d->destructionHealth, 60);

  d->Damage(40, true);
  // Protection is checked again when the damage lands, so switching it on in between still saves
  // the object.
  d->isUnbreakable = true;
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(d->destructionHealth, 60) << "became unbreakable while the damage was on its way";

  DestructionBehaviour* instant = Breakable();
  // Asks for the delay while damageDelay has its default, so the health drops within the call.
  instant->Damage(40, true);
  EXPECT_FLOAT_EQ(instant->destructionHealth, 60) << "no delay set";
}

TEST_F(DestructionTest, TimedDamageWaitsRealTime) {
  DestructionBehaviour* d = Breakable();
  int broke = 0;
  d->onDestruct.AddListener([&] { ++broke; });
  d->StartCoroutine(d->DamageByTimer(150, 0.05f));
  // At time scale 0 no game time passes, so a wait on scaled time would never end within the step
  // below.
  Time::SetTimeScale(0);
  StepSeconds(0.1);
  Time::SetTimeScale(1);
  EXPECT_EQ(broke, 1) << "paused game time does not hold it";

  DestructionBehaviour* sealed = Breakable();
  sealed->isUnbreakable = true;
  sealed->StartCoroutine(sealed->DamageByTimer(150, 0.05f));
  // Lifting the protection now comes too late: the coroutine ran up to its first wait inside
  // StartCoroutine and gave up there. This is the opposite of the delayed damage above, where
  // protection gained on the way counts.
  sealed->isUnbreakable = false;
  StepSeconds(0.1);
  EXPECT_FALSE(sealed->isDestructed) << "unbreakable when it started";
}

TEST_F(DestructionTest, TemplateUnbreakableStaysSo) {
  // Set on the template, so it is in place at creation and is remembered there as intended. The
  // same flag set on a finished object, as in the tests above, can be switched off again.
  DestructionBehaviour* fixed = Breakable([](GameObject&, DestructionBehaviour& d) { d.isUnbreakable = true; });
  EXPECT_TRUE(fixed->isUnbreakableOnPurpose);
  // Neither the toggle nor an explicit false may clear a flag that came from the template.
  fixed->SwitchUnbreakable();
  fixed->SetUnbreakableState(false);
  EXPECT_TRUE(fixed->isUnbreakable);

  DestructionBehaviour* plain = Breakable();
  plain->SwitchUnbreakable();
  EXPECT_TRUE(plain->isUnbreakable);
  plain->SetUnbreakableState(false);
  EXPECT_FALSE(plain->isUnbreakable);
}

TEST_F(DestructionTest, BreakingTwiceSpawnsOnce) {
  // These templates are empty; the test needs no more than their names to count the copies.
  Templates::Register("Shards", [](GameObject&) {});
  Templates::Register("Glitter", [](GameObject&) {});
  auto clip = *AudioClip::Create("crash", 441, 1, 44100);
  DestructionBehaviour* d = Breakable();
  d->debrisPrefab = Templates::Get("Shards");
  d->destructionParticle = Templates::Get("Glitter");
  // The same effect for both gore settings, so the count does not depend on which one is chosen.
  d->gorelessDestructionParticle = Templates::Get("Glitter");
  d->destroySounds = {clip};
  d->Destruct();
  // The object still exists here because its removal waits for the end of the frame, so a second
  // call can really happen, for example from two hits in one step.
  d->Destruct();
  EXPECT_EQ(Count("Shards"), 1);
  EXPECT_EQ(Count("Glitter"), 1);
  // The sound plays on an object of its own and so can outlast the one that broke.
  EXPECT_EQ(Count("Sound Source"), 1);
}

TEST_F(DestructionTest, DebrisTakesScaleAndTheBurnedVariant) {
  Templates::Register("Clean Debris", [](GameObject&) {});
  Templates::Register("Burned Debris", [](GameObject&) {});
  // The burned variant needs a fire health of 70 or less; at 71 the clean debris is still used.
  struct Case {
    const char* name;
    int fireHealth;  // -1: no fire
    const char* expected;
  } cases[] = {{"no fire", -1, "Clean Debris"}, {"barely burned", 71, "Clean Debris"}, {"burned", 70, "Burned Debris"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestructionBehaviour* d = Breakable();
    // Different factors for x and y, so debris with its axes swapped or scaled evenly would be
    // noticed.
    d->transform()->SetLocalScale({2, 3, 1});
    d->debrisPrefab = Templates::Get("Clean Debris");
    d->burnedDebrisPrefab = Templates::Get("Burned Debris");
    if (c.fireHealth >= 0) {
      d->fireDamage = d->gameObject()->AddComponent<FireDamage>();
      d->fireDamage->health = c.fireHealth;
    }
    d->Destruct();
    // The copy may or may not carry the (Clone) suffix, so both names are tried.
    GameObject* debris = GameObject::Find(std::string(c.expected) + "(Clone)");
    if (!debris) debris = GameObject::Find(c.expected);
    ASSERT_NE(debris, nullptr);
    EXPECT_TRUE(debris->activeSelf());
    EXPECT_EQ(debris->transform()->localScale(), (Vec3{2, 3, 1}));
    // Removed at once, because two cases in a row expect the clean debris and the second could
    // otherwise find the first one's.
    Object::DestroyImmediate(debris);
  }
}

TEST_F(DestructionTest, DebrisPackInheritsADividedVelocityThenScatters) {
  Templates::Register("Pack", [](GameObject& root) {
    auto* pack = root.AddComponent<DebrisPackBehaviour>();
    for (int i = 0; i < 3; ++i) {
      GameObject* piece = GameObject::Create("Piece", root.transform());
      auto* body = piece->AddComponent<Rigidbody2D>();
      body->SetGravityScale(0);
      pack->debris.emplace_back(body);
    }
    GameObject* dust = GameObject::Create("Dust", root.transform());
    pack->otherObjects.emplace_back(dust->transform());
    // With no throw, the pieces' velocity comes from the broken object alone.
    pack->throwForce = 0;
  });
  DestructionBehaviour* d = Breakable();
  d->debrisPrefab = Templates::Get("Pack");
  d->GetComponent<Rigidbody2D>()->SetVelocity({20, 0});
  d->Destruct();
  auto packs = FindObjectsOfType<DebrisPackBehaviour>();
  ASSERT_EQ(packs.size(), 1u);
  DebrisPackBehaviour* pack = packs[0];
  // A copy of the list, because the pack that owns it is destroyed in the next frame.
  std::vector<Ref<Rigidbody2D>> pieces = pack->debris;
  // The pieces get a tenth of the object's velocity: 20 becomes 2.
  for (auto& piece : pieces) EXPECT_EQ(piece->velocity(), (Vec2{2, 0}));

  StepFrames(1);
  EXPECT_EQ(FindObjectsOfType<DebrisPackBehaviour>().size(), 0u) << "the pack root goes";
  for (auto& piece : pieces) {
    ASSERT_TRUE(piece);
    // The pieces must be detached before the pack root goes, or they would be destroyed with it as
    // its children. The dust from otherObjects is held to the same rule below.
    EXPECT_EQ(piece->transform()->parent(), nullptr);
  }
  GameObject* dust = GameObject::Find("Dust");
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(dust->transform()->parent(), nullptr);
}

TEST_F(DestructionTest, DebrisThrowIsBoundedByTheForce) {
  // A fixed seed makes the random throws the same in each run, so the lower bound below cannot
  // fail by chance.
  Random::InitState(7);
  GameObject* root = GameObject::Create("Loose Pack");
  auto* pack = root->AddComponent<DebrisPackBehaviour>();
  for (int i = 0; i < 20; ++i) {
    GameObject* piece = GameObject::Create("Piece", root->transform());
    piece->transform()->SetPosition({static_cast<float>(i * 3), 80, 0});
    auto* body = piece->AddComponent<Rigidbody2D>();
    // Without gravity and with a mass of 1, the speed measured below comes from the throw alone
    // and equals force times time.
    body->SetGravityScale(0);
    body->SetMass(1);
    pack->debris.emplace_back(body);
  }
  // Copied for the same reason as in the pack test: the pack may be gone by the time the speeds
  // are read.
  std::vector<Ref<Rigidbody2D>> pieces = pack->debris;
  StepSeconds(0.1);
  float fastest = 0;
  for (auto& piece : pieces) fastest = std::max(fastest, piece->velocity().magnitude());
  // A force of at most 50 N for one 0.02 s step on 1 kg.
  EXPECT_GT(fastest, 0.1f);
  EXPECT_LE(fastest, 50 * Time::fixedDeltaTime() + 1e-3f);
}

TEST_F(DestructionTest, RemovalVariants) {
  // Both flags are set through the template. The first keeps the object as it is after breaking,
  // the second keeps it alive but inactive.
  DestructionBehaviour* kept = Breakable([](GameObject&, DestructionBehaviour& d) { d.dontDeleteOnDestroy = true; });
  DestructionBehaviour* off = Breakable([](GameObject&, DestructionBehaviour& d) { d.deactivateOnDestroy = true; });
  Ref<GameObject> wire = GameObject::Create("Wire");
  off->connectedWires.emplace_back(wire);
  kept->Destruct();
  off->Destruct();
  // Lets the destruction of the wire take place; the kept object has to survive the same frame.
  StepFrames(1);
  EXPECT_TRUE(kept->gameObject()->activeSelf());
  EXPECT_TRUE(off->gameObject()->IsAlive());
  EXPECT_FALSE(off->gameObject()->activeSelf());
  EXPECT_FALSE(wire);
  // Connected wires go even though the object itself is only switched off, and no dead references
  // stay in the list.
  EXPECT_TRUE(off->connectedWires.empty());
}

TEST_F(DestructionTest, GoreDecidesTheEffectAndTheNewSprite) {
  Templates::Register("Gore Burst", [](GameObject&) {});
  Templates::Register("Dust Burst", [](GameObject&) {});
  auto broken = PaneSprite();
  for (bool gore : {false, true}) {
    SCOPED_TRACE(gore ? "gore on" : "gore off");
    Settings::isGoreEnabled = gore;
    // Keeps the object after breaking, so that its sprite can be examined.
    DestructionBehaviour* d = Breakable([](GameObject&, DestructionBehaviour& d) { d.dontDeleteOnDestroy = true; });
    d->destructionParticle = Templates::Get("Gore Burst");
    d->gorelessDestructionParticle = Templates::Get("Dust Burst");
    d->newSprite = broken;
    d->Destruct();
    EXPECT_EQ(Count("Gore Burst"), gore ? 1 : 0);
    EXPECT_EQ(Count("Dust Burst"), gore ? 0 : 1);
    // When an effect is set, the new sprite is shown with gore on; with gore off the old one
    // stays.
    EXPECT_EQ(d->GetComponent<SpriteRenderer>()->sprite == broken, gore);
    // Clears this round's effects, so that the next round counts its own.
    for (auto* go : AllObjects())
      if (go->name.find("Burst") != std::string::npos) Object::DestroyImmediate(go);
  }
  DestructionBehaviour* plain = Breakable([](GameObject&, DestructionBehaviour& d) { d.dontDeleteOnDestroy = true; });
  plain->newSprite = broken;
  plain->Destruct();
  EXPECT_EQ(plain->GetComponent<SpriteRenderer>()->sprite, broken) << "without an effect the sprite changes";
}

TEST_F(DestructionTest, EffectColours) {
  Settings::isGoreEnabled = true;
  Templates::Register("Sparks", [](GameObject& root) {
    root.AddComponent<ParticleSystem>()->main.startColor = MinMaxGradient(Color{0, 0, 0, 0.3f});
    auto* pair = GameObject::Create("Pair", root.transform())->AddComponent<ParticleSystem>();
    // Two colours with different alphas, so the test can see that each end of the range keeps its
    // own.
    pair->main.startColor = MinMaxGradient(Color{0, 0, 0, 0.2f}, Color{0, 0, 0, 0.9f});
    pair->trails.enabled = true;
  });
  DestructionBehaviour* d = Breakable();
  d->destructionParticle = Templates::Get("Sparks");
  d->isChangableParticleColor = true;
  // Without this flag the recolouring is meant for the effect's own system; the test needs it to
  // reach the child as well.
  d->isChangeChildParticleColor = true;
  d->changedParticleColor = {1, 0.5f, 0.2f, 1};
  d->Destruct();
  GameObject* effect = nullptr;
  // The search includes inactive objects and goes by the start of the name, since the effect's
  // copy may have a suffix.
  for (auto* s : FindObjectsOfType<ParticleSystem>(true))
    if (s->gameObject()->name.rfind("Sparks", 0) == 0) effect = s->gameObject();
  ASSERT_NE(effect, nullptr);
  ParticleSystem* own = effect->GetComponent<ParticleSystem>();
  ParticleSystem* pair = effect->transform()->children()[0]->gameObject()->GetComponent<ParticleSystem>();
  // The own system first takes the colour whole, then its old minimum alpha (white's 1).
  EXPECT_EQ(own->main.startColor.mode, GradientPickMode::Color);
  EXPECT_EQ(own->main.startColor.color(), (Color{1, 0.5f, 0.2f, 1}));
  EXPECT_EQ(pair->main.startColor.mode, GradientPickMode::TwoColors);
  EXPECT_EQ(pair->main.startColor.colorMin, (Color{1, 0.5f, 0.2f, 0.2f}));
  // The second colour is the chosen one darkened to 70 percent: 1, 0.5 and 0.2 become 0.7, 0.35
  // and 0.14. The alpha 0.9 is still the old one.
  EXPECT_EQ(pair->main.startColor.colorMax, (Color{0.7f, 0.35f, 0.14f, 0.9f}));
  // The trails get the same pair of colours, with the alpha of 1 they had by default.
  EXPECT_EQ(pair->trails.colorOverLifetime.colorMin, (Color{1, 0.5f, 0.2f, 1}));
  EXPECT_EQ(pair->trails.colorOverLifetime.colorMax, (Color{0.7f, 0.35f, 0.14f, 1}));
}

TEST_F(DestructionTest, BreakingABodyPartKillsIt) {
  DestructionBehaviour* d = Breakable();
  auto* living = d->gameObject()->AddComponent<LivingBehaviour>();
  // Breaking reaches the living being through this link, which is set by hand because the
  // component was added late.
  d->physicalBehaviour->living = living;
  d->Destruct();
  EXPECT_FLOAT_EQ(living->health, 0);
}

TEST(FractureMask, EveryOpaquePixelLandsInOnePiece) {
  // 4 x 2; the pixel (3, 1) is almost opaque and (0, 1) transparent.
  std::vector<Color> pixels(8, Color::white());
  // One step of 255 below full alpha already shuts a pixel out of the pieces.
  pixels[1 * 4 + 3].a = 254.0f / 255.0f;
  pixels[1 * 4 + 0] = Color::clear();
  std::vector<Vec2> seeds = {{0, 0}, {3, 0}, {0.5f, 1}, {1.5f, 0}};
  // Records which piece claimed a pixel; -1 means none so far.
  std::vector<int> owner(8, -1);
  int total = 0;
  for (int j = 0; j < 4; ++j) {
    std::vector<Color> out;
    // One call builds one piece: `out` receives the pixels nearest to seed j and leaves the others
    // clear, and the return value is how many were kept.
    int kept = game::DestructionBehaviour::MaskFracturePiece(pixels, 4, 2, seeds, j, out);
    total += kept;
    int counted = 0;
    for (int i = 0; i < 8; ++i)
      if (out[i].a > 0) {
        // A pixel claimed twice would be drawn by two pieces at once.
        EXPECT_EQ(owner[i], -1) << "pixel " << i << " in two pieces";
        owner[i] = j;
        ++counted;
        EXPECT_EQ(out[i], Color::white());
      }
    EXPECT_EQ(counted, kept);
  }
  EXPECT_EQ(total, 6) << "the transparent and the almost opaque pixel are in none";
  // By squared distance, e.g. (1, 0): 1, 4, 1.25 and 0.25 to the four seeds.
  std::vector<int> expected = {0, 3, 3, 1, -1, 2, 3, -1};
  // The index is y * 4 + x. Pixel (2, 1), index 6, has squared distances 5, 2, 2.25 and 1.25 to
  // the seeds, so it goes to piece 3. Pixel (1, 1), index 5, has 2, 5, 0.25 and 1.25 and goes to
  // piece 2.
  EXPECT_EQ(owner, expected);
}

TEST(FractureMask, TiesGoToTheFirstSeed) {
  std::vector<Color> pixels(3, Color::white());
  std::vector<Vec2> seeds = {{0, 0}, {2, 0}};
  std::vector<Color> out;
  // The middle pixel is at distance 1 from both seeds. The lower index takes it, so the pieces get
  // 2 and 1 pixels and none is shared or lost.
  EXPECT_EQ(game::DestructionBehaviour::MaskFracturePiece(pixels, 3, 1, seeds, 0, out), 2);
  EXPECT_EQ(game::DestructionBehaviour::MaskFracturePiece(pixels, 3, 1, seeds, 1, out), 1);
}

TEST(FractureMask, ASeedInAClearAreaGetsNothing) {
  std::vector<Color> pixels = {Color::clear(), Color::clear(), Color::white(), Color::white()};
  std::vector<Vec2> seeds = {{0, 0}, {3, 0}};
  // Seed 0 is nearest to pixels 0 and 1, which are both clear. The white pixels 2 and 3 are nearer
  // to seed 1, so piece 0 ends up empty.
  std::vector<Color> out;
  EXPECT_EQ(game::DestructionBehaviour::MaskFracturePiece(pixels, 4, 1, seeds, 0, out), 0);
}

class FractureTest : public DestructionTest {
 protected:
  void SetUp() override {
    DestructionTest::SetUp();
    // Fracturing needs both options, so they are on for these tests, and the one about the options
    // switches them off case by case.
    Settings::isGoreEnabled = true;
    Settings::isExperimentalGore = true;
    // Fracturing uses random numbers; a fixed seed keeps the pieces the same from run to run.
    Random::InitState(11);
  }
  // Finds the pieces a fracture left: clones with item ID -1 that nobody has asked to destroy. The
  // broken original still exists until the frame ends, and discarded pieces may too, so the
  // pending destruction has to be checked on the component as well as on its object.
  static std::vector<PhysicalBehaviour*> Pieces() {
    std::vector<PhysicalBehaviour*> out;
    for (auto* p : FindObjectsOfType<PhysicalBehaviour>(true))
      if (p->itemID == -1 && p->gameObject()->name.find("Clone") != std::string::npos && !p->IsDestroyRequested() &&
          !p->gameObject()->IsDestroyRequested())
        out.push_back(p);
    return out;
  }
};

TEST_F(FractureTest, PiecesShareTheOpaquePixels) {
  DestructionBehaviour* d = Breakable([](GameObject& root, DestructionBehaviour& d) {
    d.fractureOnDestruct = true;
    d.fractureCount = 3;
    d.fractureMinPixels = 1;
    // A joint on the template, to see that the pieces do not inherit a working one.
    root.AddComponent<HingeJoint2D>();
  });
  // An ID other than -1 keeps the original from being taken for a piece.
  d->physicalBehaviour->itemID = 42;
  Ref<GameObject> original = d->gameObject();
  d->Destruct();
  std::vector<PhysicalBehaviour*> pieces = Pieces();
  ASSERT_FALSE(pieces.empty());
  int opaque = 0;
  for (PhysicalBehaviour* piece : pieces) {
    auto* breaking = piece->GetComponent<DestructionBehaviour>();
    EXPECT_FALSE(breaking->fractureOnDestruct) << "pieces never fracture again";
    EXPECT_FALSE(breaking->isDestructed) << "but can break";
    auto* renderer = piece->GetComponent<SpriteRenderer>();
    // The pieces need textures of their own, because erasing the rest of the picture in a shared
    // one would change the original too.
    EXPECT_NE(renderer->sprite->texture(), d->GetComponent<SpriteRenderer>()->sprite->texture());
    for (const Color& c : renderer->sprite->texture()->GetPixels()) opaque += c.a > 0;
    EXPECT_NE(piece->GetComponent<PolygonCollider2D>(), nullptr);
    // Component removal also waits for the end of the frame, so a joint that is still there must
    // at least be marked for it.
    EXPECT_TRUE(piece->GetComponent<HingeJoint2D>() == nullptr ||
                piece->GetComponent<HingeJoint2D>()->IsDestroyRequested());
  }
  // A minimum of one pixel drops no piece that has any, so the pieces together hold the pane's 240
  // opaque pixels. Fewer would mean holes, more would mean overlap.
  EXPECT_EQ(opaque, 15 * 16);
  StepFrames(1);
  EXPECT_FALSE(original);
}

TEST_F(FractureTest, SmallPiecesAreDiscarded) {
  DestructionBehaviour* d = Breakable([](GameObject&, DestructionBehaviour& d) {
    d.fractureOnDestruct = true;
    d.fractureCount = 4;
    // 256 is more than the 240 opaque pixels of the pane, so even a piece holding all of them
    // would be too small.
    d.fractureMinPixels = 16 * 16;
  });
  d->Destruct();
  EXPECT_TRUE(Pieces().empty());
}

TEST_F(FractureTest, NoFractureWithoutTheOptionsOrForMods) {
  struct Case {
    // The first two cases switch off one option each. The third leaves both on and marks the
    // object as a mod, which alone is enough to prevent the fracture.
    const char* name;
    bool gore, experimental, mod;
  } cases[] = {{"gore off", false, true, false}, {"experimental off", true, false, false}, {"a mod", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::isGoreEnabled = c.gore;
    Settings::isExperimentalGore = c.experimental;
    DestructionBehaviour* d = Breakable([](GameObject&, DestructionBehaviour& d) {
      d.fractureOnDestruct = true;
      d.fractureMinPixels = 1;
    });
    d->physicalBehaviour->isMod = c.mod;
    d->Destruct();
    EXPECT_TRUE(Pieces().empty());
  }
}

TEST_F(FractureTest, PiecesFlyOutwardWithTheObjectsVelocity) {
  DestructionBehaviour* d = Breakable([](GameObject&, DestructionBehaviour& d) {
    d.fractureOnDestruct = true;
    d.fractureCount = 6;
    d.fractureMinPixels = 1;
    // No push and no spin, so what remains is the velocity taken over from the object.
    d.fractureImpulse = 0;
    d.fractureAngularImpulse = 0;
  });
  d->GetComponent<Rigidbody2D>()->SetVelocity({4, 1});
  d->Destruct();
  // Pieces take the velocity whole, unlike the debris pack, whose parts get a tenth of it.
  for (PhysicalBehaviour* piece : Pieces()) EXPECT_EQ(piece->rb->velocity(), (Vec2{4, 1}));
}

TEST_F(FractureTest, DiscardedPiecesOfDisablingObjectsAreSwitchedOff) {
  DestructionBehaviour* d = Breakable([](GameObject& root, DestructionBehaviour& d) {
    d.fractureOnDestruct = true;
    // Again more than the pane can offer, so all the pieces are discarded.
    d.fractureMinPixels = 16 * 16;
    // Set on the physical object of the template, so the clones made for the pieces have it too
    // and are switched off rather than destroyed.
    root.GetComponent<PhysicalBehaviour>()->disableInsteadDestroy = true;
  });
  d->Destruct();
  StepFrames(1);
  EXPECT_TRUE(d->gameObject()->IsAlive());
  EXPECT_FALSE(d->gameObject()->activeSelf());
  int switchedOff = 0;
  // Inactive objects have to be included in this search, since they are the ones being counted.
  for (auto* p : FindObjectsOfType<PhysicalBehaviour>(true))
    if (p->gameObject()->name.find("Clone") != std::string::npos && !p->gameObject()->activeSelf()) ++switchedOff;
  EXPECT_GE(switchedOff, 4);
}

}  // namespace
}  // namespace game
