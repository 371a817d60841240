/*
 * Hurts a spawned human in the sandbox with blades, syringes, shots, shocks, fire and bursting,
 * and checks what its parts show afterwards. Items come in through SpawnAt, which moves the
 * pointer and uses the scene's spawner; Throw builds on it to send a blade or needle into a part.
 * The tests then step the engine long enough for the effect and read the health, wounds, joints or
 * shock state. Gore settings, input and screen size are shared by the whole process, so the
 * fixture sets them up before each test and puts them back after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/catalogue/Airstrikes.h"
#include "content/catalogue/Attachments.h"
#include "content/catalogue/Blades.h"
#include "content/catalogue/Firearms.h"
#include "content/catalogue/Humans.h"
#include "content/catalogue/Medicine.h"
#include "content/catalogue/RopeWeapons.h"
#include "content/scenes/SandboxScene.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ActionManager.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/FireDamage.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Settings.h"
#include "game/core/TutorialManager.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/WeaponAttachmentBehaviour.h"
#include "game/living/Bone.h"
#include "game/living/EntityConnection.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/LivingPart.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/SharpConnector.h"
#include "game/living/WoundBehaviour.h"
#include "game/masking/MaskedSprite.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/AdvertisementManager.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;
using game::HumanoidBehaviour;
using game::LivingBehaviour;

// The catalogue human in the sandbox, hurt by the catalogue's own blades, needles, guns
// and flames.
class HumanInjuryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::Reset();
    engine::ScreenInfo::SetSizeOverride(1280, 720);
    RegisterSandboxScene();
    LoadSandbox();
    // The gore settings are static and outlive the test, so the values found here are kept for
    // TearDown. Gore is then switched on for every test of the fixture, while the experimental
    // kind stays as it was unless a test sets it.
    gore = game::Settings::isGoreEnabled;
    experimentalGore = game::Settings::isExperimentalGore;
    game::Settings::isGoreEnabled = true;
  }
  void TearDown() override {
    game::Settings::isGoreEnabled = gore;
    game::Settings::isExperimentalGore = experimentalGore;
    engine::Input::Reset();
    engine::ScreenInfo::ClearSizeOverride();
  }

  void LoadSandbox() {
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepFrame();
    // An advertisement between spawns, or the first-start tutorial, would stop time in
    // the middle of a test.
    game::AdvertisementManager::Instance->spawnedTarget = 1 << 30;
    // The tutorial manager may be absent, hence the check. CancelInvoke drops the calls it has
    // already scheduled.
    if (game::TutorialManager* tutorials = game::TutorialManager::Instance) tutorials->CancelInvoke();
  }
  // Spawns catalogue item `id` at the pointer through the scene's spawner.
  GameObject* SpawnAt(int32_t id, Vec2 at) {
    // The spawner works at the pointer, so the world position becomes a screen position first. The
    // frame after the move lets the input reach the scene before Spawn uses it.
    engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint({at.x, at.y, 0});
    engine::Input::InjectMouseMove({screen.x, screen.y});
    engine.StepFrame();
    auto* spawner = game::SpawnManager::Instance;
    auto& created = game::ActionManager::Instance()->createdObjects;
    // The list's length tells whether the spawn added anything. Without the comparison a spawn
    // that added nothing would hand back the item created before it.
    size_t before = created.size();
    spawner->Select(game::ItemCatalogue::Find(id));
    spawner->Spawn();
    return created.size() > before ? created.back().get() : nullptr;
  }
  HumanoidBehaviour* SpawnHuman(Vec2 at = {0, 1.6f}) {
    // The human is looked up in the undo list after a further frame, not taken from SpawnAt's
    // result. Half a second then lets the body settle on its feet. The result is null if the list
    // is empty or its last entry is no human, so callers assert on it.
    auto& undo = game::ActionManager::Instance()->allObjects;
    SpawnAt(kHumanId, at);
    engine.StepFrames(1);
    HumanoidBehaviour* body = undo.empty() ? nullptr : undo.back()->GetComponent<HumanoidBehaviour>();
    engine.StepSeconds(0.5);
    return body;
  }
  static GameObject* Part(HumanoidBehaviour* body, const std::string& name) {
    for (auto& part : body->bodyPartsBeh)
      if (part && part->gameObject()->name == name) return part->gameObject();
    return nullptr;
  }
  // Throws item `id` point first (its stab direction turned to +x) into `target` at `speed`.
  GameObject* Throw(int32_t id, GameObject* target, float speed) {
    // The item starts 1.2 to the left of the target's centre and level with it. At speed 10 it
    // covers that in about 0.12 s, at 25 in about 0.05 s, which sets how long a test has to wait
    // for the hit.
    Vec2 aim(target->transform()->position());
    GameObject* item = SpawnAt(id, {aim.x - 1.2f, aim.y});
    auto* sharp = item->GetComponent<game::SharpBehaviour>();
    // With a stabAngle of 0 the point faces the item's own up, and -90 degrees turns it to +x; a
    // stabAngle of 30 needs -120. An item without a SharpBehaviour is turned as if its angle were
    // 0.
    item->transform()->SetEulerAngles({0, 0, -90 - (sharp ? sharp->stabAngle : 0)});
    auto* rb = item->GetComponent<engine::Rigidbody2D>();
    // Without gravity the item flies level and meets the height it was aimed at.
    rb->SetGravityScale(0);
    rb->SetVelocity({speed, 0});
    return item;
  }
  engine::TestEngine engine;
  bool gore = true;
  bool experimentalGore = false;
};

TEST_F(HumanInjuryTest, AKnifeThrownPointFirstStabsIntoTheHuman) {
  HumanoidBehaviour* body = SpawnHuman();
  ASSERT_NE(body, nullptr);
  GameObject* torso = body->gameObject();
  GameObject* knife = Throw(kKnifeId, torso, 25);
  engine.StepSeconds(0.4);
  auto* sharp = knife->GetComponent<game::SharpBehaviour>();
  // Asserted and not merely expected, like the next size, because the first connected body is read
  // right after.
  ASSERT_EQ(sharp->jointsList.size(), 1u) << "stuck in the body";
  ASSERT_EQ(sharp->connectedBodies.size(), 1u);
  LivingBehaviour* stabbed = sharp->connectedBodies[0]->living.get();
  ASSERT_NE(stabbed, nullptr);
  // Which part the knife ends up in is left open; it only has to belong to this body.
  EXPECT_EQ(stabbed->livingPart->humanBeh.get(), body);
  EXPECT_LT(stabbed->health, stabbed->maxHealth) << "the stab hurts";
  EXPECT_FALSE(stabbed->woundBehaviour->paintedPixels.empty()) << "and leaves a wound";
  EXPECT_TRUE(stabbed->GetComponent<game::SharpConnector>()->sharpConnected);
}

// A part's trigger area waits for blades from outside: its own body's parts and their
// triggers, which overlap it at every joint, are not among what it holds as entered.
TEST_F(HumanInjuryTest, APartsTriggerLeavesItsOwnBodyOut) {
  HumanoidBehaviour* body = SpawnHuman();
  ASSERT_NE(body, nullptr);
  engine.StepSeconds(1);
  // Solid colliders and triggers of every part are gathered before the check starts, since a part
  // may touch any other part of the body and not just its neighbour.
  std::vector<engine::Collider2D*> own;
  for (auto& part : body->bodyPartsBeh)
    if (part)
      for (engine::Collider2D* c : part->gameObject()->GetComponents<engine::Collider2D>()) own.push_back(c);
  int triggers = 0;
  for (auto& part : body->bodyPartsBeh) {
    auto* connector = part ? part->GetComponent<game::SharpConnector>() : nullptr;
    if (!connector) continue;
    // isTrigger adds 1 or 0, so this counts triggers. The total at the end proves that there were
    // trigger areas to test; without them the loop below could pass with nothing to look at.
    for (engine::Collider2D* c : part->gameObject()->GetComponents<engine::Collider2D>()) triggers += c->isTrigger();
    for (const auto& entered : connector->enteredColliders)
      EXPECT_EQ(std::count(own.begin(), own.end(), entered.get()), 0) << part->gameObject()->name;
  }
  EXPECT_GE(triggers, 10) << "every part carries its trigger";
}

// Each row: the syringe, what is done to the body before the shot, and what shows after.
struct SyringeCase {
  int32_t id;
  const char* name;
  // Seconds simulated after the needle is in, on top of the 0.3 s allowed for its flight.
  double wait;
  // Runs before the throw, with the body and its head; `acted` gets the same two once the wait is
  // over.
  std::function<void(HumanoidBehaviour*, GameObject*)> before;
  std::function<bool(HumanoidBehaviour*, GameObject*)> acted;
};

LivingBehaviour* LivingOf(GameObject* part) { return part->GetComponent<LivingBehaviour>(); }

// Stops at the first part that fails the test. Parts that no longer exist are skipped, so a body
// with none left would give true.
bool EveryPart(HumanoidBehaviour* body, const std::function<bool(LivingBehaviour*)>& test) {
  for (auto& part : body->bodyPartsBeh)
    if (part && !test(part->GetComponent<LivingBehaviour>())) return false;
  return true;
}

std::vector<SyringeCase> SyringeCases() {
  auto none = [](HumanoidBehaviour*, GameObject*) {};
  // The damage comes first so that `healed` is false at the outset and only the syringe can make
  // it true.
  auto hurt = [](HumanoidBehaviour*, GameObject* head) { LivingOf(head)->Damage(50, false, false, false, 1); };
  // An exact comparison: health has to arrive at its maximum, and coming close is not enough.
  auto healed = [](HumanoidBehaviour*, GameObject* head) { return LivingOf(head)->health == LivingOf(head)->maxHealth; };
  return {
      {kAdrenalineSyringeId, "adrenaline", 0.2, none,
       [](HumanoidBehaviour* b, GameObject*) { return EveryPart(b, [](LivingBehaviour* l) { return l->damageDivider == 1.5f; }); }},
      {kBoneRemovalSyringeId, "bone removal", 1.5, none,
       [](HumanoidBehaviour* b, GameObject*) { return EveryPart(b, [](LivingBehaviour* l) { return l->isDead; }); }},
      {kFreezingSyringeId, "freezing", 1.0, none,
       [](HumanoidBehaviour*, GameObject* head) {
         // The sign of freezing is a running motor on the joint that holds the head. A head
         // without a joint gives false, so a severed head does not pass for a frozen one.
         auto* joint = head->GetComponent<game::LivingPart>()->connectedJoint.get();
         return joint && joint->useMotor();
       }},
      {kHealingSyringeId, "healing", 2.5, hurt, healed},
      {kInvulnerabilitySyringeId, "invulnerability", 0.5, none,
       [](HumanoidBehaviour* b, GameObject*) {
         return EveryPart(b, [](LivingBehaviour* l) { return l->isImmortal && l->isFireproof; });
       }},
      {kBloodSyringeId, "blood", 0.5, [](HumanoidBehaviour* b, GameObject*) { b->bleedingSystem->DrainBlood(2000); },
       [](HumanoidBehaviour* b, GameObject*) { return b->bleedingSystem->BloodAmount() == 3500.0f; }},
      {kNitroglycerineSyringeId, "nitroglycerine", 1.2, none,
       [](HumanoidBehaviour* b, GameObject* head) {
         // The head, which takes the needle, is let off; each other part must have a hit particle
         // that carries a bomb.
         return EveryPart(b, [head](LivingBehaviour* l) {
           return l->gameObject() == head || (l->hitParticle && l->hitParticle->GetComponent<game::BombBehaviour>());
         });
       }},
      {kPoisonSyringeId, "poison", 2.5, none,
       [](HumanoidBehaviour* b, GameObject*) { return b->mainLivingBehaviour->isDead; }},
      {kRegenerationSyringeId, "regeneration", 1.0, hurt, healed},
      {kSeparatingSyringeId, "separating", 1.5, none,
       [](HumanoidBehaviour*, GameObject* head) { return !head->GetComponent<game::LivingPart>()->connectedJoint; }},
      {kAcidSyringeId, "acid", 1.6, none,
       [](HumanoidBehaviour*, GameObject* head) { return !LivingOf(head)->woundBehaviour->paintedPixels.empty(); }},
      {kKnockoutSyringeId, "knockout", 1.5, none,
       [](HumanoidBehaviour*, GameObject* head) { return head->GetComponent<game::LivingPart>()->isKnockout; }},
      {kBreakableHealingSyringeId, "breakable healing", 2.5, hurt, healed},
  };
}

TEST_F(HumanInjuryTest, EverySyringeInjectedIntoTheHeadActs) {
  for (const SyringeCase& c : SyringeCases()) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each syringe, so that no effect of the last one lingers. Pointers from the
    // previous round are of no use after this, which is why body and head are looked up again.
    LoadSandbox();
    HumanoidBehaviour* body = SpawnHuman();
    ASSERT_NE(body, nullptr);
    GameObject* head = Part(body, "Head");
    // Has to come before the throw, or the needle would act on a body that is not yet hurt or
    // drained.
    c.before(body, head);
    GameObject* syringe = Throw(c.id, head, 10);
    engine.StepSeconds(0.3);
    auto* connector = head->GetComponent<game::SharpConnector>();
    // Checked before the effect, so that a needle that missed is reported as a miss and not as a
    // syringe that does nothing. A failure here ends the whole test, and the remaining rows are
    // not run.
    ASSERT_EQ(connector->activeSyringes.size(), 1u) << "the needle went into the head";
    ASSERT_EQ(syringe->GetComponent<game::SharpBehaviour>()->connectedBodies.size(), 1u);
    engine.StepSeconds(c.wait);
    EXPECT_TRUE(c.acted(body, head));
  }
}

// Every live blood decal on one of the body's parts.
int BloodDecalsOn(HumanoidBehaviour* body) {
  int count = 0;
  for (auto& debris : game::ActionManager::Instance()->createdDebris) {
    // A decal belongs to the part whose sprite masks it, so the body is reached through Mask.
    // Debris that is gone, is no masked sprite or has no mask is left out, as are decals on
    // another human.
    auto* decal = debris ? debris->GetComponent<game::MaskedSprite>() : nullptr;
    if (!decal || !decal->Mask) continue;
    auto* part = decal->Mask->GetComponent<game::LivingPart>();
    if (part && part->humanBeh.get() == body) ++count;
  }
  return count;
}

TEST_F(HumanInjuryTest, AShotWoundBleedsAndLeavesBloodOnTheBody) {
  HumanoidBehaviour* body = SpawnHuman();
  GameObject* arm = Part(body, "UpperArmFront");
  Vec2 aim(arm->transform()->position());
  GameObject* pistol = SpawnAt(kPistolId, {aim.x - 1.5f, aim.y + 0.1f});
  // Without gravity the pistol stays at the height of the arm it is aimed at.
  pistol->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  // Read before the shot, because the comparison after three seconds needs the amount of an unhurt
  // body.
  float blood = body->bleedingSystem->BloodAmount();
  pistol->GetComponent<game::Interactable>()->Interact();
  engine.StepFrames(2);
  int bleeding = 0;
  for (auto& part : body->bodyPartsBeh)
    for (auto* ps : part->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(false))
      if (ps->gameObject() != part->gameObject()) ++bleeding;
  EXPECT_GT(bleeding, 0) << "a bleeding effect hangs from the wounded part";
  engine.StepSeconds(3);
  EXPECT_LT(body->bleedingSystem->BloodAmount(), blood) << "the body loses blood";
  EXPECT_GT(BloodDecalsOn(body), 0) << "the blood that ran down the body stays on its skin";
}

TEST_F(HumanInjuryTest, AShockRoundShocksThePartItHitsAndTheBodyWithIt) {
  HumanoidBehaviour* body = SpawnHuman();
  GameObject* arm = Part(body, "UpperArmFront");
  Vec2 aim(arm->transform()->position());
  GameObject* pistol = SpawnAt(kPistolId, {aim.x - 1.5f, aim.y + 0.1f});
  // A static body is not moved by the magazine that drops on it or by gravity, so the barrel still
  // points at the arm when the shot is fired.
  pistol->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
  // The magazine dropped onto the pistol snaps into its ammunition slot.
  GameObject* magazine = SpawnAt(kShockAmmoId, {aim.x - 1.5f, aim.y + 0.8f});
  // The magazine starts 0.7 above the pistol and needs this time to fall and snap in. The
  // assertion below keeps an ordinary shot from being taken for a shock round.
  engine.StepSeconds(1);
  ASSERT_TRUE(magazine->GetComponent<game::WeaponAttachmentBehaviour>()->isAttached);
  auto* node = arm->GetComponent<game::EntityConnection>();
  // The arm must be free of shock beforehand, or the check after the shot would prove nothing.
  ASSERT_FALSE(node->isShocked);
  pistol->GetComponent<game::Interactable>()->Interact();
  engine.StepFrames(2);
  EXPECT_TRUE(node->isShocked) << "the arm the round hit is shocked";
  EXPECT_EQ(arm->GetComponent<engine::SpriteRenderer>()->sharedMaterial(), node->electricMaterial)
      << "and glows with the shock";
  EXPECT_TRUE(Part(body, "Head")->GetComponent<game::EntityConnection>()->isShocked) << "the shock runs through the body";
  EXPECT_EQ(body->currentAnimationID, body->electrickShockAnimationID) << "which jerks with it";
}

TEST_F(HumanInjuryTest, APartTreatedWithNitroglycerineExplodesWhenShotAndLeavesNoBomb) {
  HumanoidBehaviour* body = SpawnHuman();
  GameObject* head = Part(body, "Head");
  Throw(kNitroglycerineSyringeId, head, 10);
  // The same time as in the syringe table: 0.3 s for the needle and 1.2 s for nitroglycerine to
  // spread from the head to the other parts.
  engine.StepSeconds(1.5);
  GameObject* arm = Part(body, "UpperArmFront");
  Vec2 aim(arm->transform()->position());
  GameObject* pistol = SpawnAt(kPistolId, {aim.x - 1.5f, aim.y + 0.1f});
  pistol->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  LivingBehaviour* leg = LivingOf(Part(body, "LowerLegFront"));
  // Read after the injection and just before the shot, so that only what follows the shot can
  // lower it.
  float legHealth = leg->health;
  pistol->GetComponent<game::Interactable>()->Interact();
  engine.StepFrames(2);
  EXPECT_LT(leg->health, legHealth) << "the blast at the arm hurts the leg, which no bullet reached";
  // Time for the blast to run its course before the world is searched for bombs.
  engine.StepSeconds(4);
  EXPECT_TRUE(engine::FindObjectsOfType<game::BombBehaviour>().empty()) << "no bomb is left lying in the world";
  for (auto& created : game::ActionManager::Instance()->createdObjects)
    EXPECT_FALSE(created && created->GetComponent<game::BombBehaviour>()) << "nor among what undo reaches";
}

TEST_F(HumanInjuryTest, ALightningBoltCalledBesideTheHumanShocksIt) {
  HumanoidBehaviour* body = SpawnHuman();
  Vec2 at(body->transform()->position());
  GameObject* signal = SpawnAt(kLightningSignalId, {at.x + 1, at.y});
  signal->GetComponent<game::Interactable>()->Interact();
  auto* torso = body->GetComponent<game::EntityConnection>();
  // The bolt takes a while to come, so the wait ends at the first shocked frame and gives up after
  // 60 * 8 = 480 frames.
  for (int frame = 0; frame < 60 * 8 && !torso->isShocked; ++frame) engine.StepFrames(1);
  EXPECT_TRUE(torso->isShocked) << "the bolt's blast shocks the body it reaches";
}

TEST_F(HumanInjuryTest, ABleedingEffectKeepsOnlyToThePartItHangsFrom) {
  HumanoidBehaviour* body = SpawnHuman();
  GameObject* torso = body->gameObject();
  auto* wounds = LivingOf(torso)->woundBehaviour.get();
  engine::Vec3 on = torso->transform()->position();
  // Two effects are made on the same part: one at the torso's centre, one 3 units to its right,
  // well outside the body. After two frames just the first may be left.
  wounds->CreateParticle(on, {1, 0}, 0);
  wounds->CreateParticle({on.x + 3, on.y, 0}, {1, 0}, 0);
  engine.StepFrames(2);
  int effects = 0;
  for (auto* ps : torso->GetComponentsInChildren<engine::ParticleSystem>(false))
    if (ps->gameObject() != torso) ++effects;
  EXPECT_EQ(effects, 1) << "the one beside the body is gone";
}

TEST_F(HumanInjuryTest, AFlamethrowerSetsAPartOnFireAndItCharsInStages) {
  HumanoidBehaviour* body = SpawnHuman();
  GameObject* torso = body->gameObject();
  Vec2 at(torso->transform()->position());
  GameObject* flamethrower = SpawnAt(kFlamethrowerId, {at.x - 1.6f, at.y});
  // Held static so that neither gravity nor the force of its own use turns the flames away from
  // the torso.
  flamethrower->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
  flamethrower->GetComponent<game::Interactable>()->Interact();
  game::FireDamage* fire = torso->GetComponent<game::FireDamage>();
  // Looks every third frame and gives up after 200 * 3 = 600 frames, because the moment at which
  // the torso catches fire is not fixed.
  for (int i = 0; i < 200 && !fire->isBurning; ++i) engine.StepFrames(3);
  ASSERT_TRUE(fire->isBurning) << "the flames light the torso";
  flamethrower->GetComponent<game::Interactable>()->Interact();
  // A reference, so that each size read in the loop below is the current one.
  auto& painted = LivingOf(torso)->woundBehaviour->paintedPixels;
  std::vector<size_t> stages;
  for (int stage = 0; stage < 3; ++stage) {
    // Samples fall at about 1.05, 2.10 and 3.15 s, just past each full second. The first has to
    // show some charring and the third more than the first; the second is not compared, so growth
    // need not show at every step.
    engine.StepSeconds(1.05);
    stages.push_back(painted.size());
  }
  EXPECT_GT(stages[0], 0u) << "the first stage chars the skin";
  EXPECT_GT(stages[2], stages[0]) << "later stages char more of it";
  EXPECT_TRUE(fire->isBurning) << "until the burn time is used up";
}

TEST_F(HumanInjuryTest, APartShockedWhileInactiveTakesTheNextShock) {
  HumanoidBehaviour* body = SpawnHuman();
  GameObject* arm = Part(body, "LowerArmFront");
  auto* node = arm->GetComponent<game::EntityConnection>();
  LivingBehaviour* living = LivingOf(arm);
  arm->SetActive(false);
  // The part is inactive for its first shock, which still takes its 5 points. With a maximum of
  // 100 the health reads 95 here, 90 after the next shock, and stays at 90 for the last one.
  node->ElectricShock(node, 1, 5);
  EXPECT_FLOAT_EQ(living->health, living->maxHealth - 5);
  arm->SetActive(true);
  // Long enough to outlast the cooldown once the part is active again. The last shock follows with
  // no step in between and so falls inside the new cooldown.
  engine.StepSeconds(0.3);
  node->ElectricShock(node, 1, 5);
  EXPECT_FLOAT_EQ(living->health, living->maxHealth - 10) << "the cooldown is over";
  node->ElectricShock(node, 1, 5);
  EXPECT_FLOAT_EQ(living->health, living->maxHealth - 10) << "within the cooldown a shock does nothing";
}

TEST_F(HumanInjuryTest, ABurstHeadsPiecesShowNoBone) {
  // Set before the human is spawned; TearDown puts the former value back.
  game::Settings::isExperimentalGore = true;
  HumanoidBehaviour* body = SpawnHuman();
  GameObject* head = Part(body, "Head");
  head->GetComponent<game::DestructionBehaviour>()->Destruct();
  engine.StepFrames(1);
  EXPECT_FALSE(head->activeSelf()) << "the burst head goes out of sight";
  EXPECT_TRUE(body->mainLivingBehaviour->isDead);
  int pieces = 0;
  for (auto& living : game::ActionManager::Instance()->createdLiving) {
    if (!living || living.get() == head || !living->activeInHierarchy()) continue;
    auto* part = living->GetComponent<game::LivingPart>();
    if (!part || part->humanBeh.get() != body) continue;
    // The list of living objects holds the body's regular parts as well as the pieces. A part
    // still found in bodyPartsBeh is no piece and is skipped, so what is left came from the burst.
    if (std::find_if(body->bodyPartsBeh.begin(), body->bodyPartsBeh.end(),
                     [&](auto& p) { return p.get() == part; }) != body->bodyPartsBeh.end())
      continue;
    ++pieces;
    auto* wounds = living->GetComponent<game::WoundBehaviour>();
    ASSERT_NE(wounds->bone.get(), nullptr);
    EXPECT_FALSE(wounds->bone->gameObject()->activeSelf()) << "a piece keeps no whole bone";
  }
  // Without a piece the loop would have checked nothing, so at least one is required.
  EXPECT_GT(pieces, 0);
}

TEST_F(HumanInjuryTest, AStabIntoAPartDestroyedInTheSameStepIsSkippedWithALogLine) {
  HumanoidBehaviour* body = SpawnHuman();
  GameObject* torso = body->gameObject();
  std::vector<std::string> warnings;
  uint64_t listener = engine::Log::Subscribe([&](const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Warning) warnings.push_back(e.message);
  });
  Vec2 aim(torso->transform()->position());
  // Nearer than Throw's 1.2, which takes about 0.05 s at this speed: here the blade has to touch
  // within a single step, while the torso still exists.
  GameObject* knife = SpawnAt(kKnifeId, {aim.x - 0.45f, aim.y});
  knife->transform()->SetEulerAngles({0, 0, -90});
  knife->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  knife->GetComponent<engine::Rigidbody2D>()->SetVelocity({25, 0});
  // A Ref can be tested after the step, which shows whether the knife itself outlived the torso.
  engine::Ref<GameObject> blade = knife;
  // The blade touches the torso in this frame's first step; the torso goes at its end.
  engine::Object::Destroy(torso);
  engine.StepFrames(1);
  // Unsubscribed before the first assertion, because a failing one leaves the test at once and the
  // listener would go on writing to a vector that no longer exists.
  engine::Log::Unsubscribe(listener);
  ASSERT_TRUE(blade);
  EXPECT_TRUE(blade->GetComponent<game::SharpBehaviour>()->jointsList.empty());
  // Both fragments have to stand in the same message, so a warning from another source about
  // something being destroyed does not count.
  bool logged = std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
    return w.find("[SharpBehaviour]") != std::string::npos && w.find("being destroyed") != std::string::npos;
  });
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace content
