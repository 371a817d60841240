/*
 * Dresses a catalogue human by spawning clothes against its parts, then checks what the worn items
 * do to the body and how they come off. Touch turns a part name and an offset into a spawn point
 * and steps physics until contact has had time to put the cloth on; the tests then read the state
 * of the cloth, the part and the body. Setup loads just the sandbox, so a test spawns its human
 * itself, after any scenery the human should start in. Later tests use mouse input to take items
 * off and save and rebuild a suit that has come apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "HumanPlayFixture.h"
#include "content/catalogue/Blades.h"
#include "content/catalogue/Clothes.h"
#include "content/catalogue/Firearms.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "game/core/ActionManager.h"
#include "game/core/FireDamage.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/LumbagableObject.h"
#include "game/items/devices/WaterBehaviour.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/BackpackBehaviour.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/HumanoidController.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/WaterWestBehaviour.h"
#include "game/living/WearableBehaviour.h"
#include "game/core/ContraptionData.h"
#include "game/scene/ContraptionManager.h"
#include "game/tools/SelectingManager.h"
#include "game/shell/AdvertisementManager.h"

namespace content::testing {
namespace {

using engine::Vec2;

// Offsets are written as multiples of 1/32 of a world unit, so 12 * kPx is 0.375.
constexpr float kPx = 1.0f / 32.0f;

// A catalogue human in the sandbox dressed with catalogue clothes by touch: each cloth is
// spawned just touching the part it is for, on the side away from the arms.
class HumanWearsClothesTest : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    LoadSandbox();
    // A target of 1,073,741,824 spawns is out of a test's reach, so no advertisement stops time
    // between spawns.
    game::AdvertisementManager::Instance->spawnedTarget = 1 << 30;
  }
  // Sets the fixture's body, which Touch and the tests read, so it has to run before them; the
  // second lets the human settle on its feet.
  void SpawnStanding(Vec2 at = {6, 1.6f}) {
    body = SpawnHuman(at);
    ASSERT_NE(body, nullptr);
    engine.StepSeconds(1);
  }
  // Spawns the cloth at the part's position plus the offset and gives contact 0.3 seconds to act.
  // "Torso" means the first entry of the body's parts, while other names are looked up. The result
  // may be a cloth that was not put on, so callers check isWeared themselves.
  game::ClothBehaviour* Touch(int32_t clothId, const std::string& part, Vec2 offset) {
    game::LivingPart* wearer = part == "Torso" ? body->bodyPartsBeh[0].get() : Part(body, part);
    game::PhysicalBehaviour* cloth = SpawnAt(clothId, At(wearer->transform()) + offset);
    EXPECT_NE(cloth, nullptr);
    engine.StepSeconds(0.3);
    return cloth ? cloth->GetComponent<game::ClothBehaviour>() : nullptr;
  }
  // Compares the kind of cloth, not the object: a second shirt lying on the floor also counts as
  // worn by a part that wears the first. To tell two of a kind apart, check isWeared.
  static bool Wears(game::LivingPart* part, game::ClothBehaviour* cloth) {
    auto& ids = part->GetComponent<game::WearableBehaviour>()->wearedClothesIDs;
    return std::find(ids.begin(), ids.end(), cloth->clothID) != ids.end();
  }
  // 9 * kPx puts the helmet about 0.28 above the head's position.
  game::ClothBehaviour* Helmet() { return Touch(kHelmetId, "Head", {0, 9 * kPx}); }
  // The human faces right, so an offset of about 0.31 to the left is its back.
  game::ClothBehaviour* Backpack() { return Touch(kBackpackId, "Torso", {-10 * kPx, 0}); }
};

TEST_F(HumanWearsClothesTest, AShirtAHelmetAndABackpackGoOnByTouch) {
  SpawnStanding();
  game::LivingPart* torso = body->bodyPartsBeh[0].get();
  game::ClothBehaviour* shirt = Touch(kShirtId, "Torso", {12 * kPx, -4 * kPx});
  ASSERT_TRUE(shirt && shirt->isWeared);
  EXPECT_EQ(shirt->transform()->parent(), torso->transform());
  EXPECT_TRUE(Wears(torso, shirt));
  // The sleeves are recorded on the arm parts under the shirt's own id, though the shirt object
  // has the torso as its parent. The thigh below shows that the id does not spread over the whole
  // body.
  for (const char* sleeve : {"UpperArmFront", "UpperArmBack", "LowerArmFront", "LowerArmBack"})
    EXPECT_TRUE(Wears(Part(body, sleeve), shirt)) << sleeve << " got its sleeve";
  EXPECT_FALSE(Wears(Part(body, "UpperLegFront"), shirt));
  // A higher sorting order draws the shirt over the torso.
  EXPECT_GT(shirt->spriteRenderer->sortingOrder, torso->GetComponent<engine::SpriteRenderer>()->sortingOrder);

  game::ClothBehaviour* second = Touch(kShirtId, "Torso", {12 * kPx, -4 * kPx});
  EXPECT_FALSE(second->isWeared) << "a part wears one cloth of a kind";

  game::LivingPart* head = Part(body, "Head");
  game::ClothBehaviour* helmet = Helmet();
  ASSERT_TRUE(helmet && helmet->isWeared);
  EXPECT_EQ(helmet->transform()->parent(), head->transform());
  // The protection is set on the head itself, which is where damage code can find it.
  EXPECT_TRUE(head->GetComponent<game::LumbagableObject>()->sharpnessProof);

  game::ClothBehaviour* backpack = Backpack();
  ASSERT_TRUE(backpack && backpack->isWeared);
  EXPECT_EQ(backpack->transform()->parent(), torso->transform());
  engine.StepSeconds(0.2);
  EXPECT_EQ(engine::FindObjectsOfType<game::BackpackBehaviour>().size(), 1u) << "the arms get no backpacks";
  // The backpack must be on the list of both feet, or touching it could count as standing on
  // ground.
  for (auto& foot : body->foots) {
    auto& ignored = foot->collidedBlackList;
    EXPECT_NE(std::find(ignored.begin(), ignored.end(), engine::Ref<engine::GameObject>(backpack->gameObject())),
              ignored.end())
        << "no ground for the feet";
  }
  engine.StepSeconds(2);
  EXPECT_EQ(shirt->transform()->parent(), torso->transform()) << "the clothes stay on";
  EXPECT_EQ(backpack->transform()->parent(), torso->transform());
}

TEST_F(HumanWearsClothesTest, AKnifeThrownAtAHelmetedHeadDoesNotStabIt) {
  SpawnStanding();
  game::LivingPart* head = Part(body, "Head");
  ASSERT_TRUE(Helmet()->isWeared);
  auto* living = head->GetComponent<game::LivingBehaviour>();
  // Read after the helmet is on, so that putting it on cannot disturb the comparison.
  float health = living->health;
  Vec2 aim = At(head->transform());
  game::PhysicalBehaviour* knife = SpawnAt(kKnifeId, {aim.x - 1.2f, aim.y});
  // Turning by -90 degrees points the knife's local up to the right, along its flight. Without
  // gravity it keeps the height of the head, and at 25 units a second it covers the 1.2 units in
  // about 0.05 seconds, well within the 0.4 stepped.
  knife->transform()->SetEulerAngles({0, 0, -90});
  knife->rb->SetGravityScale(0);
  knife->rb->SetVelocity({25, 0});
  engine.StepSeconds(0.4);
  EXPECT_TRUE(knife->GetComponent<game::SharpBehaviour>()->connectedBodies.empty()) << "the blade passes the head by";
  EXPECT_FLOAT_EQ(living->health, health);
}

TEST_F(HumanWearsClothesTest, TheBackpackTakesAFreePistolAndAGrabbingHandTakesItOut) {
  SpawnStanding();
  game::ClothBehaviour* worn = Backpack();
  ASSERT_TRUE(worn && worn->isWeared);
  auto* backpack = worn->GetComponent<game::BackpackBehaviour>();
  game::PhysicalBehaviour* pistol = SpawnAt(kPistolId, At(worn->transform()) + Vec2{-4 * kPx, 0});
  ASSERT_NE(pistol, nullptr);
  // The mass is read before any physics step, because hanging in the backpack halves it; the same
  // value must come back once the hand takes the pistol.
  float mass = pistol->rb->mass();
  engine.StepSeconds(0.5);
  auto* gun = pistol->GetComponent<game::WeaponBehaviour>();
  ASSERT_EQ(gun->connectedBackpack.get(), backpack) << "the pistol hangs in the backpack";
  EXPECT_EQ(pistol->transform()->parent(), backpack->weaponSocket.get());
  EXPECT_FLOAT_EQ(pistol->rb->mass(), mass / 2);
  // A reference, not a copy, so the check at the end of the test sees the menu entries as they are
  // after the grab.
  auto& entries = worn->physicalBehaviour->contextButtons;
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](auto& e) { return e.buttonText == "Detach weapon"; }));
  engine.StepSeconds(1);
  EXPECT_EQ(gun->connectedBackpack.get(), backpack) << "it stays while the human stands";

  ChooseFromMenu(At(body->transform()), "Control");
  ASSERT_TRUE(game::HumanoidController::isControlling);
  // The panel shows more than one button with this caption; index 1 is the second in sibling
  // order, the one for the back hand. Control has to be chosen first, since hidden buttons are not
  // found.
  Press(ButtonCaptioned("Grab", 1));
  game::HandBehaviour* hand = Part(body, "LowerArmBack")->thisHandBehaviour.get();
  EXPECT_EQ(hand->grabbed.get(), pistol->transform()) << "the back hand took the pistol";
  EXPECT_FALSE(gun->connectedBackpack) << "out of the backpack";
  EXPECT_FLOAT_EQ(pistol->rb->mass(), mass);
  EXPECT_FALSE(std::any_of(entries.begin(), entries.end(), [](auto& e) { return e.buttonText == "Detach weapon"; }));
}

TEST_F(HumanWearsClothesTest, ATourniquetOnAThighStopsTheBleedingBelowIt) {
  SpawnStanding();
  game::LivingPart* thigh = Part(body, "UpperLegFront");
  auto* shin = Part(body, "LowerLegFront")->GetComponent<game::LivingBehaviour>();
  auto* otherShin = Part(body, "LowerLegBack")->GetComponent<game::LivingBehaviour>();
  // Held by reference so that each call of bleeds searches the current sources.
  auto& sources = body->bleedingSystem->_sources;
  auto bleeds = [&](game::LivingBehaviour* part) {
    return std::any_of(sources.begin(), sources.end(), [part](auto& s) { return s->part.get() == part; });
  };
  // Bleeding starts before the tourniquet goes on, so the test covers both stopping a present
  // source and refusing a new one.
  shin->StartBleeding(5);
  ASSERT_TRUE(bleeds(shin));
  game::PhysicalBehaviour* item = SpawnAt(kTourniquetId, At(thigh->transform()) + Vec2{6 * kPx, 0});
  ASSERT_NE(item, nullptr);
  engine.StepSeconds(0.3);
  auto* cloth = item->GetComponent<game::ClothBehaviour>();
  ASSERT_TRUE(cloth->isWeared);
  EXPECT_EQ(item->transform()->parent(), thigh->transform());
  EXPECT_FALSE(bleeds(shin)) << "the bleeding below stopped";
  shin->StartBleeding(5);
  // The other shin gets the same call as a control: it shows that bleeding still works and that
  // the block is limited to one leg.
  otherShin->StartBleeding(5);
  EXPECT_FALSE(bleeds(shin)) << "and does not start again";
  EXPECT_TRUE(bleeds(otherShin)) << "the other leg still bleeds";
  engine::Object::Destroy(item->gameObject());
  engine.StepFrame();
  // Bleeding is asked for anew, so this tests that the block is lifted, not that the old source
  // returns.
  shin->StartBleeding(5);
  EXPECT_TRUE(bleeds(shin)) << "taking it away lets the leg bleed again";
}

TEST_F(HumanWearsClothesTest, ALifeVestKeepsAHumanUprightAndAfloatInWater) {
  auto* pool = engine::GameObject::Create("Pool");
  // A box 3 high centred at y = 1.5 reaches from 0 to 3, so its top agrees with the water level
  // set below, and the human at x = 6 stands in its middle.
  pool->transform()->SetPosition({6, 1.5f, 0});
  auto* area = pool->AddComponent<engine::BoxCollider2D>();
  area->SetSize({10, 3});
  // As a trigger the pool reports overlaps without pushing bodies out.
  area->SetIsTrigger(true);
  auto* water = pool->AddComponent<game::WaterBehaviour>();
  water->waterLevel = 3;
  SpawnStanding({6, 1.6f});
  game::PhysicalBehaviour* item = SpawnAt(kLifeVestId, At(body->transform()) + Vec2{12 * kPx, 0});
  ASSERT_NE(item, nullptr);
  engine.StepSeconds(0.5);
  auto* vest = item->GetComponent<game::WaterWestBehaviour>();
  ASSERT_TRUE(vest->clothBehaviour->isWeared);
  EXPECT_TRUE(vest->physicalBehaviour->isSumberged);
  // Knocked over in the water.
  body->transform()->GetComponent<engine::Rigidbody2D>()->SetAngularVelocity(300);
  engine.StepSeconds(0.2);
  // The remainder brings the angle into -180 to 180, so a lean of 350 degrees counts as 10.
  float knocked = std::abs(std::remainder(body->transform()->eulerAngles().z, 360.0f));
  // Without this check a body that never tipped over would pass the upright test below.
  ASSERT_GT(knocked, 15);
  engine.StepSeconds(4);
  EXPECT_TRUE(vest->isWeared) << "the vest turned with its wearer's force";
  // 3.5 * 30 is 105.
  EXPECT_FLOAT_EQ(vest->force, 3.5f * 30);
  float tilt = std::remainder(body->transform()->eulerAngles().z, 360.0f);
  EXPECT_LT(std::abs(tilt), 12) << "upright again";
  // The head's position may lie up to 0.2 under the surface, so it must be above y = 2.8.
  EXPECT_GT(Part(body, "Head")->transform()->position().y, water->waterLevel - 0.2f) << "the head is above water";
}

TEST_F(HumanWearsClothesTest, TheFireproofSuitsPiecesAreItemsOfTheirOwnThatComeApartAndProtect) {
  SpawnStanding();
  // Three units from the human, so the suit comes apart into its pieces before anything can be
  // worn.
  game::PhysicalBehaviour* jacket = SpawnAt(kFireSuitId, {3, 1.5f});
  ASSERT_NE(jacket, nullptr);
  engine.StepSeconds(0.5);
  auto& created = game::ActionManager::Instance()->createdObjects;
  std::vector<game::ClothBehaviour*> pieces;
  for (auto* cloth : engine::FindObjectsOfType<game::ClothBehaviour>())
    if (cloth->isDeattachable) pieces.push_back(cloth);
  ASSERT_EQ(pieces.size(), 2u) << "hood and trousers";
  for (game::ClothBehaviour* piece : pieces) {
    EXPECT_EQ(piece->transform()->parent(), nullptr) << "a world object of its own";
    EXPECT_NE(std::find(created.begin(), created.end(), engine::Ref<engine::GameObject>(piece->gameObject())),
              created.end());
    EXPECT_TRUE(piece->joint) << "held to the jacket";
  }
  // One piece is detached and the other left alone, which shows that the entry frees its own piece
  // and not the whole suit.
  ChooseFromMenu(At(pieces[0]->transform()), "Detach part");
  engine.StepFrame();
  EXPECT_FALSE(pieces[0]->joint) << "let go";
  EXPECT_TRUE(pieces[1]->joint);

  game::LivingPart* torso = body->bodyPartsBeh[0].get();
  // The jacket is stopped before it is moved, so leftover speed does not carry it off the torso.
  jacket->rb->SetVelocity({0, 0});
  jacket->transform()->SetPosition({At(torso->transform()).x + 12 * kPx, At(torso->transform()).y - 4 * kPx, 0});
  engine.StepSeconds(0.3);
  auto* cloth = jacket->GetComponent<game::ClothBehaviour>();
  ASSERT_TRUE(cloth->isWeared);
  EXPECT_FALSE(torso->GetComponent<game::PhysicalBehaviour>()->fireDamage->isCanBurning) << "the torso cannot burn";
}

// Spawned over a standing human, the hood touches the head before the suit sets its pieces
// apart: it stays on the head and goes where the head goes.
TEST_F(HumanWearsClothesTest, ASuitSpawnedOverAHumanKeepsTheHoodOnTheHead) {
  SpawnStanding();
  SpawnAt(kFireSuitId, At(body->bodyPartsBeh[0]->transform()) + Vec2{12 * kPx, -4 * kPx});
  engine.StepSeconds(1);
  game::ClothBehaviour* hood = nullptr;
  for (auto* cloth : engine::FindObjectsOfType<game::ClothBehaviour>())
    if (cloth->gameObject()->name == "Fire Hood") hood = cloth;
  ASSERT_TRUE(hood && hood->isWeared);
  game::LivingPart* head = Part(body, "Head");
  EXPECT_EQ(hood->transform()->parent(), head->transform());
  // At 4 units a second the torso could travel 2 units in the half second, so a hood left behind
  // would end up far beyond the 0.3 allowed.
  body->bodyPartsBeh[0]->GetComponent<engine::Rigidbody2D>()->SetVelocity({4, 0});
  engine.StepSeconds(0.5);
  Vec2 off = At(hood->transform()) - At(head->transform());
  EXPECT_LT(std::hypot(off.x, off.y), 0.3f) << "the hood goes with the head";
}

// The suit's pieces are parts of its jacket: a saved scene keeps a piece that was let go
// where it lay, free of the jacket, instead of hanging a new one on it.
TEST_F(HumanWearsClothesTest, ASuitPieceLetGoStaysApartInARebuiltScene) {
  game::PhysicalBehaviour* jacket = SpawnAt(kFireSuitId, {3, 1.5f});
  ASSERT_NE(jacket, nullptr);
  engine.StepSeconds(1);
  game::ClothBehaviour* hood = nullptr;
  for (auto* cloth : engine::FindObjectsOfType<game::ClothBehaviour>())
    if (cloth->gameObject()->name == "Fire Hood") hood = cloth;
  ASSERT_NE(hood, nullptr);
  ChooseFromMenu(At(hood->transform()), "Detach part");
  engine.StepFrame();
  // Looks for the joint component itself, since a leftover one could still tie the hood to the
  // jacket.
  EXPECT_FALSE(hood->GetComponent<engine::FixedJoint2D>()) << "let go of the jacket";
  hood->transform()->SetPosition(jacket->transform()->position() + engine::Vec3{1.5f, 0, 0});
  engine.StepSeconds(1);
  // Measured after a second of physics, because both pieces may have shifted from the 1.5 set
  // above; this settled distance is what the rebuilt scene must repeat.
  float apart = hood->transform()->position().x - jacket->transform()->position().x;
  ASSERT_GT(apart, 0.8f);

  // The selection is shared static state, so it is emptied before every physical object in the
  // scene is added, hood and jacket alike.
  game::SelectingManager::selectedObjects.clear();
  for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
    game::SelectingManager::selectedObjects.emplace_back(p);
  game::ContraptionData record;
  engine::Vec3 centre;
  ASSERT_TRUE(game::ContraptionManager::Instance->SaveContraption("Suit apart", record, centre, false, true).ok());
  game::SpawnManager::Instance->SelectContraption(record);
  std::vector<game::PhysicalBehaviour*> spawned;
  game::SpawnManager::Instance->SpawnContraption(spawned, Vec2{9, 2});
  game::PhysicalBehaviour* copy = nullptr;
  // The original jacket has the same item id, so it is excluded by pointer.
  for (auto* p : spawned)
    if (p && p != jacket && p->itemID == kFireSuitId) copy = p;
  ASSERT_NE(copy, nullptr);
  engine.StepSeconds(1);
  int hoods = 0;
  // The originals lie near x = 3 to 4.5 and the copy is spawned at x = 9, so x = 6 separates the
  // saved hood from the old one.
  for (auto* cloth : engine::FindObjectsOfType<game::ClothBehaviour>())
    if (cloth->gameObject()->name == "Fire Hood" && cloth->transform()->position().x > 6) {
      ++hoods;
      EXPECT_FALSE(cloth->GetComponent<engine::FixedJoint2D>()) << "free of the jacket";
      EXPECT_NEAR(cloth->transform()->position().x - copy->transform()->position().x, apart, 0.3f) << "where it lay";
    }
  // The count catches a lost hood, for which the loop would check nothing, as well as a second one
  // made by the new jacket.
  EXPECT_EQ(hoods, 1) << "one hood, the saved one";
}

}  // namespace
}  // namespace content::testing
