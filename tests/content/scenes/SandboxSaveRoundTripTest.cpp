/*
 * Checks that an autosaved world survives a trip through its file. Each test builds a scene with
 * the fixture's spawn helpers, saves it through the autosave manager, reads that save back as data
 * and hands it to the loader before the sandbox is loaded again. The first test then collects a
 * second save straight from the restored scene and compares the two field by field, whatever order
 * they list things in; the second watches a restored charge run its timer. Loading replaces the
 * scene, so bodies are looked up again after it instead of being reached through earlier pointers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HumanPlayFixture.h"
#include "content/catalogue/Clothes.h"
#include "content/catalogue/Explosives.h"
#include "content/catalogue/Firearms.h"
#include "content/catalogue/SmallDevices.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "game/core/ContraptionData.h"
#include "game/core/FileLimits.h"
#include "game/core/GameVersion.h"
#include "game/core/Interactable.h"
#include "game/core/TimeManager.h"
#include "game/core/Utility.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/WearableBehaviour.h"
#include "game/living/WoundBehaviour.h"
#include "game/scene/AutosaveLoader.h"
#include "game/scene/AutosaveManager.h"

namespace content::testing {
namespace {

using game::BerserkModBehaviour;
using Teams = BerserkModBehaviour::BerserkTeams;

// A sandbox full of saved state, autosaved at the game's own version, written to its
// file, read back as the menu reads it and restored in a freshly loaded sandbox; the
// restored scene, saved again at once (the restore pauses the game), must say what the
// first save said.
class SandboxSaveRoundTripTest : public HumanPlayFixture {
 protected:
  // The ASSERT macros need a void function, so a failed collect is recorded with EXPECT and the
  // caller carries on with an empty save.
  static game::AutoSaveData Collect() {
    auto data = game::AutosaveManager::Instance()->CollectSaveData();
    EXPECT_TRUE(data) << data.error();
    return data ? *data : game::AutoSaveData{};
  }

  // The autosave as the menu finds it on disk.
  game::AutoSaveData SaveAndReadBack() {
    game::AutosaveManager* autosave = game::AutosaveManager::Instance();
    EXPECT_TRUE(autosave->Save().ok());
    return TheOnlyAutosave();
  }

  // The loader is given the data first, then the scene is loaded, and three frames run so that the
  // restore is over before a caller looks. The ASSERT leaves only this helper; a test that calls
  // it carries on.
  void RestoreInNewSandbox(const game::AutoSaveData& data) {
    game::AutosaveLoader::PrepareToLoad(data);
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepFrames(3);
  }

  static game::LivingBehaviour* LivingOf(game::HumanoidBehaviour* human, const std::string& part) {
    return Part(human, part)->GetComponent<game::LivingBehaviour>();
  }
};

// Top-level records keyed by catalogue id and rounded position, so that the two saves
// can be compared whatever order the scene lists its objects in.
struct Entry {
  int32_t id;
  game::ObjectData object;
  game::ModularObjectData parts;
};

// The key packs both coordinates into one int, in tenths of a unit: (3, 1.6) gives 30 * 10000 + 16
// = 300016. Points stay distinct while y is within about 500 units of zero. Objects with the same
// id and key are all kept, in insertion order.
std::multimap<std::pair<int32_t, int>, Entry> ByItem(const game::ContraptionData& data) {
  std::multimap<std::pair<int32_t, int>, Entry> out;
  for (size_t k = 0; k < data.objectsIDs.size(); ++k) {
    const game::ObjectData& o = data.objects[k];
    int key = static_cast<int>(std::lround(o.position.x * 10)) * 10000 + static_cast<int>(std::lround(o.position.y * 10));
    out.insert({{data.objectsIDs[k], key}, {data.objectsIDs[k], o, data.modularObjects[k]}});
  }
  return out;
}

void ExpectSameObject(const game::ObjectData& a, const game::ObjectData& b) {
  EXPECT_NEAR(a.position.x, b.position.x, 0.02f);
  EXPECT_NEAR(a.position.y, b.position.y, 0.02f);
  // Angles are compared round the circle: 359.9 against 0.1 differs by 359.8, which remainder
  // turns into -0.2, inside the half degree allowed.
  EXPECT_NEAR(std::remainder(a.rotation.z - b.rotation.z, 360.0f), 0.0f, 0.5f);
  EXPECT_NEAR(a.scale.x, b.scale.x, 1e-4f);
  EXPECT_NEAR(a.weight, b.weight, 1e-4f);
  EXPECT_EQ(a.layer, b.layer);
  EXPECT_EQ(a.freezing, b.freezing);
  EXPECT_EQ(a.gravity, b.gravity);
  EXPECT_EQ(a.displayedWires, b.displayedWires);
  EXPECT_EQ(a.destroyed, b.destroyed);
  EXPECT_EQ(a.destructed, b.destructed);
}

// Parts are matched by index, so both saves have to list a body's parts in the same order. Each
// size check is an ASSERT because the loop after it indexes both lists; a failure ends this
// function but not the caller's loop over the items.
void ExpectSameParts(const game::ModularObjectData& a, const game::ModularObjectData& b) {
  ASSERT_EQ(a.objects.size(), b.objects.size());
  for (size_t j = 0; j < a.objects.size(); ++j) {
    SCOPED_TRACE("part " + std::to_string(j));
    ExpectSameObject(a.objects[j], b.objects[j]);
  }
  EXPECT_EQ(a.destroyedJoints, b.destroyedJoints);
  ASSERT_EQ(a.jointLimits.size(), b.jointLimits.size());
  for (size_t j = 0; j < a.jointLimits.size(); ++j) {
    EXPECT_NEAR(a.jointLimits[j].min, b.jointLimits[j].min, 1e-3f) << "hinge " << j;
    EXPECT_NEAR(a.jointLimits[j].max, b.jointLimits[j].max, 1e-3f) << "hinge " << j;
  }
  ASSERT_EQ(a.livingParts.size(), b.livingParts.size());
  for (size_t j = 0; j < a.livingParts.size(); ++j) {
    SCOPED_TRACE("living part " + std::to_string(j));
    const game::LivingPartData &x = a.livingParts[j], &y = b.livingParts[j];
    EXPECT_NEAR(x.health, y.health, 1e-3f);
    EXPECT_EQ(x.broken, y.broken);
    EXPECT_EQ(x.freezed, y.freezed);
    EXPECT_EQ(x.zombie, y.zombie);
    EXPECT_EQ(x.burning, y.burning);
    EXPECT_EQ(x.fireproof, y.fireproof);
    EXPECT_EQ(x.immortality, y.immortality);
  }
  ASSERT_EQ(a.texturePixels.size(), b.texturePixels.size());
  for (size_t j = 0; j < a.texturePixels.size(); ++j) {
    // Sets make the order and any repeats of the painted pixels irrelevant.
    std::set<std::pair<int, int>> pa, pb;
    for (auto p : a.texturePixels[j].positions) pa.insert({p.x, p.y});
    for (auto p : b.texturePixels[j].positions) pb.insert({p.x, p.y});
    EXPECT_EQ(pa, pb) << "painted pixels of part " << j;
  }
}

TEST_F(SandboxSaveRoundTripTest, EverySavedFieldComesBackInTheSandboxAtTheGamesVersion) {
  LoadSandbox();
  // One catalogue item of every category the catalogue has, in a row above the floor.
  std::set<game::ItemCategory> categories;
  float x = -14;
  for (const game::ItemData::Ptr& item : game::ItemCatalogue::Items()) {
    // The insert reports false for a category already met, so only the first item of each one is
    // spawned. Entities are ruled out before the insert, which keeps them out of the set: its size
    // is used later as the number of items in this row.
    if (!item || item->itemCategory == game::ItemCategory::Entity || !categories.insert(item->itemCategory).second)
      continue;
    EXPECT_NE(SpawnAt(item->itemId, {x, 6}), nullptr) << item->itemName;
    x += 2.5f;
  }

  // A human killed with a broken arm, a wound and a burn.
  game::HumanoidBehaviour* dead = SpawnHuman({-8, 1.6f});
  // One dressed and holding a pistol, and two fighting each other in two teams.
  game::HumanoidBehaviour* holder = SpawnHuman({-3, 1.6f});
  game::HumanoidBehaviour* red = SpawnHuman({8, 1.6f});
  game::HumanoidBehaviour* blue = SpawnHuman({12, 1.6f});
  ASSERT_TRUE(dead && holder && red && blue);
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {3, 3});
  game::PhysicalBehaviour* gift = SpawnAt(kGiftBoxId, {-11, 3});
  ASSERT_TRUE(crate && gift);
  // Dropped on the human's chest, as the spawn menu's drag puts it there.
  constexpr float kPx = 1.0f / 32.0f;
  ASSERT_NE(SpawnAt(kShirtId, At(holder->transform()) + engine::Vec2{12 * kPx, -4 * kPx}), nullptr);
  engine.StepSeconds(1);
  ASSERT_EQ(holder->GetComponent<game::PhysicalBehaviour>()->wearedClothes.size(), 1u) << "the shirt is worn";

  Part(dead, "UpperArmFront")->BreakPart(false);
  // The wound goes on the torso and the burn on the leg, so two separate parts have painted
  // pixels; the count of 2 further down rests on that.
  auto* torsoWounds = dead->GetComponent<game::WoundBehaviour>();
  auto* legWounds = LivingOf(dead, "UpperLegFront")->GetComponent<game::WoundBehaviour>();
  ASSERT_TRUE(torsoWounds && legWounds);
  engine::Vec3 torsoAt = dead->transform()->position();
  torsoWounds->CreateWound({torsoAt.x, torsoAt.y}, {3, 3}, game::WoundType::Wound, false, nullptr, 0, 0, 0);
  engine::Vec3 legAt = Part(dead, "UpperLegFront")->transform()->position();
  legWounds->CreateWound({legAt.x, legAt.y}, {3, 3}, game::WoundType::Burn, false, nullptr, 0, 0, 1);
  dead->mainLivingBehaviour->Kill();

  game::PhysicalBehaviour* pistol = PutInto(Part(holder, "LowerArmFront")->thisHandBehaviour.get(), kPistolId);
  ASSERT_NE(pistol, nullptr);
  ASSERT_TRUE(Part(holder, "UpperArmFront")->handBehaviour);
  Part(holder, "UpperArmFront")->handBehaviour->GrabDirectly(pistol);

  red->berserkModBehaviour->GoBerserk();
  red->berserkModBehaviour->SetTeam(Teams::Red);
  blue->berserkModBehaviour->GoBerserk();
  blue->berserkModBehaviour->SetTeam(Teams::Blue);

  ASSERT_NE(gift->GetComponent<game::Interactable>(), nullptr);
  gift->GetComponent<game::Interactable>()->Interact();
  // A mass of 7 with hidden wires marks this crate, so that it can be told in the save from any
  // other wooden crate.
  crate->rb->SetMass(7);
  crate->isWiresDisabled = true;
  engine.StepSeconds(0.5);
  // Frozen for the save, so that both saves see the same moment.
  ASSERT_NE(game::TimeManager::Instance, nullptr);
  // The same call pauses here and resumes after the restore, so it acts as a switch and has to be
  // made from a running game.
  game::TimeManager::Instance->ChangeTime();
  engine.StepFrame();

  game::AutoSaveData first = SaveAndReadBack();
  const game::ContraptionData& before = first.contraptionData;
  EXPECT_EQ(before.version, game::kGameVersion);
  EXPECT_TRUE(before.HasWeights() && before.HasLiquidAmounts() && before.HasTopLevelWireDisplay())
      << "the game's own version passes every gate";
  ASSERT_EQ(before.creatures.size(), 4u);
  EXPECT_EQ(before.grabbed.size(), 1u);
  size_t gifts = std::count(before.objectsIDs.begin(), before.objectsIDs.end(), gift->itemID);
  EXPECT_EQ(gifts, 1u);
  EXPECT_GT(before.objectsIDs.size(), categories.size() + 4 + 2 + 5) << "the gift's content is saved too";

  // What the scene was set up with is in the save.
  int brokenArms = 0, burnt = 0, heavyHiddenCrates = 0;
  // Each bool adds 0 or 1. The counts run over the whole save, so an extra broken or painted part
  // anywhere fails them just as a lacking one does.
  for (size_t k = 0; k < before.objectsIDs.size(); ++k) {
    for (const game::LivingPartData& part : before.modularObjects[k].livingParts) brokenArms += part.broken;
    for (const game::TexturePixelsData& pixels : before.modularObjects[k].texturePixels) burnt += !pixels.positions.empty();
    const game::ObjectData& o = before.objects[k];
    if (before.objectsIDs[k] == kWoodenCrateId && o.weight == 7 && !o.displayedWires) ++heavyHiddenCrates;
  }
  EXPECT_EQ(brokenArms, 1);
  EXPECT_EQ(burnt, 2) << "the wounded torso and the burnt leg";
  EXPECT_EQ(heavyHiddenCrates, 1);

  RestoreInNewSandbox(first);
  EXPECT_TRUE(game::TimeManager::isPaused);
  game::AutoSaveData second = Collect();
  const game::ContraptionData& after = second.contraptionData;

  // Sorted copies, since the scene may list its objects in another order. Repeated ids stay in, so
  // a prop that comes back twice shows up as a difference.
  std::vector<int32_t> idsBefore = before.objectsIDs, idsAfter = after.objectsIDs;
  std::sort(idsBefore.begin(), idsBefore.end());
  std::sort(idsAfter.begin(), idsAfter.end());
  EXPECT_EQ(idsBefore, idsAfter) << "the same items, and no second set of starter props";

  auto a = ByItem(before), b = ByItem(after);
  // Both maps are ordered by id and position, so walking them together pairs each record with its
  // counterpart. The walk stops at the end of the shorter map; a difference in number has already
  // been reported by the id lists. A key that does not match ends the test, because later pairs
  // could be out of step.
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end() && ib != b.end(); ++ia, ++ib) {
    SCOPED_TRACE("item " + std::to_string(ia->second.id));
    ASSERT_EQ(ia->first, ib->first);
    ExpectSameObject(ia->second.object, ib->second.object);
    ExpectSameParts(ia->second.parts, ib->second.parts);
  }

  ASSERT_EQ(after.creatures.size(), 4u);
  // Creatures are compared as sorted tuples, independent of list order. Rounding the liquid lets
  // small drifts through: 99.7 and 100.2 both become 100.
  auto creatures = [](const game::ContraptionData& d) {
    std::vector<std::tuple<int32_t, bool, int32_t, int>> out;
    for (const game::CreatureData& c : d.creatures)
      out.emplace_back(c.berserkTeam, c.berserkMode, c.animation, static_cast<int>(std::lround(c.liquidAmount)));
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(creatures(before), creatures(after)) << "teams, fighting mode, poses and blood";
  EXPECT_EQ(after.grabbed.size(), 1u) << "the pistol is held again";

  int deadBodies = 0, heldPistols = 0;
  for (game::HumanoidBehaviour* human : engine::FindObjectsOfType<game::HumanoidBehaviour>()) {
    if (human->mainLivingBehaviour->isDead) ++deadBodies;
    if (auto* hand = Part(human, "UpperArmFront")->handBehaviour.get(); hand && hand->grabbedBehaviour &&
                                                                       hand->grabbedBehaviour->itemID == kPistolId)
      ++heldPistols;
  }
  EXPECT_EQ(deadBodies, 1) << "the killed human stays dead";
  EXPECT_EQ(heldPistols, 1);

  // The shirt and its sleeves are worn again. The rebuilt shirt holds back from dressing
  // the arms (which the save dresses already) for a moment of game time, kept by the pause.
  EXPECT_EQ(after.clothes.size(), before.clothes.size());
  std::vector<game::ClothBehaviour*> shirts;
  for (game::HumanoidBehaviour* human : engine::FindObjectsOfType<game::HumanoidBehaviour>())
    for (auto& cloth : human->GetComponent<game::PhysicalBehaviour>()->wearedClothes)
      if (cloth) shirts.push_back(cloth.get());
  ASSERT_EQ(shirts.size(), 1u);
  // Game time is still stopped here, so the flag must still be off; it is expected on only after
  // the resume below and the second that follows.
  EXPECT_FALSE(shirts[0]->wearChilds) << "waiting";
  game::TimeManager::Instance->ChangeTime();
  engine.StepSeconds(1);
  EXPECT_TRUE(shirts[0]->wearChilds) << "dresses child parts again";
  int dressed = 0;
  for (game::HumanoidBehaviour* human : engine::FindObjectsOfType<game::HumanoidBehaviour>()) {
    // Only a human wearing something on the torso goes on to the arm checks. Each arm must wear
    // exactly one piece: none would point to a sleeve lost in the save, two to an arm dressed
    // twice.
    if (human->GetComponent<game::PhysicalBehaviour>()->wearedClothes.empty()) continue;
    ++dressed;
    for (const char* arm : {"UpperArmFront", "UpperArmBack", "LowerArmFront", "LowerArmBack"})
      EXPECT_EQ(Part(human, arm)->GetComponent<game::WearableBehaviour>()->wearedClothesIDs.size(), 1u) << arm;
  }
  EXPECT_EQ(dressed, 1);
}

// A timed charge counting down when the world is saved comes back counting down again,
// from its timer: it neither goes off as it is restored nor stays quiet.
TEST_F(SandboxSaveRoundTripTest, AnArmedTimedChargeComesBackCountingDown) {
  LoadSandbox();
  engine::Ref<game::PhysicalBehaviour> charge = SpawnAt(kTimedChargeId, {3, 0.4f});
  ASSERT_TRUE(charge);
  engine.StepSeconds(1);
  // Its middle is a gap between two sticks.
  ChooseFromMenu(At(charge->transform()) + engine::Vec2{0.1f, 0}, "Activate");
  // Two of the five seconds are used up before the save, leaving about three.
  engine.StepSeconds(2);
  ASSERT_TRUE(charge) << "the charge counts down its five seconds";
  game::AutoSaveData saved = SaveAndReadBack();

  RestoreInNewSandbox(saved);
  auto charges = [] {
    int n = 0;
    for (auto* body : engine::FindObjectsOfType<game::PhysicalBehaviour>()) n += body->itemID == kTimedChargeId;
    return n;
  };
  EXPECT_EQ(charges(), 1) << "the restored charge is there";
  Press(ButtonCaptioned("Resume"));
  // Four seconds is past the three that were left at the save, so a charge that had resumed its
  // old count would be gone by now. One that started again at five still has about a second, and
  // the two seconds that follow take it past zero.
  engine.StepSeconds(4);
  EXPECT_EQ(charges(), 1) << "and counts its timer again";
  engine.StepSeconds(2);
  EXPECT_EQ(charges(), 0) << "then goes off";
}

}  // namespace
}  // namespace content::testing
