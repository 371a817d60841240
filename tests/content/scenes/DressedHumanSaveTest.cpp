/*
 * Checks that a human wearing a shirt and a helmet keeps them through a save and a rebuild. SetUp
 * dresses the body by dropping the clothes onto it, then saves every physical object into one
 * record in memory. Each test has Rebuild spawn that record beside the original, so two humans
 * stand in the scene and the copy is told apart by not being the fixture's own body. The second
 * test spoils the record first, to show that bad cloth entries do not stop the good ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HumanPlayFixture.h"
#include "content/catalogue/Clothes.h"
#include "engine/base/Log.h"
#include "game/core/ContraptionData.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/WearableBehaviour.h"
#include "game/scene/ContraptionManager.h"
#include "game/shell/AdvertisementManager.h"
#include "game/tools/SelectingManager.h"

namespace content::testing {
namespace {

using engine::Vec2;

constexpr float kPx = 1.0f / 32.0f;

// A catalogue human dressed by touch, saved as the autosave saves a scene (every physical
// object) and rebuilt from the record.
class DressedHumanSaveTest : public HumanPlayFixture {
 protected:
  // The order matters: the clothes need the half second of play to be put on, and the save must
  // come after that or the record would hold them as loose items. A fatal failure here keeps the
  // test body from running.
  void SetUp() override {
    HumanPlayFixture::SetUp();
    LoadSandboxWithHuman({4, 1.6f});
    game::AdvertisementManager::Instance->spawnedTarget = 1 << 30;
    // The shirt starts 0.375 right of and 0.125 below the torso's centre, and the helmet about
    // 0.28 above the head's.
    SpawnAt(kShirtId, At(body->transform()) + Vec2{12 * kPx, -4 * kPx});
    SpawnAt(kHelmetId, At(Part(body, "Head")->transform()) + Vec2{0, 9 * kPx});
    engine.StepSeconds(0.5);
    ASSERT_EQ(Torso(body)->GetComponent<game::PhysicalBehaviour>()->wearedClothes.size(), 1u);
    // The save works from this static selection, so anything left in it is dropped before the
    // whole scene is added.
    game::SelectingManager::selectedObjects.clear();
    for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
      game::SelectingManager::selectedObjects.emplace_back(p);
    engine::Vec3 centre;
    ASSERT_TRUE(game::ContraptionManager::Instance->SaveContraption("Dressed", record, centre, false, true).ok());
  }
  static game::LivingPart* Torso(game::HumanoidBehaviour* h) { return h->bodyPartsBeh[0].get(); }
  // Selects the record before spawning it, and returns null if no second human comes out, which
  // callers assert on.
  game::HumanoidBehaviour* Rebuild() {
    game::SpawnManager::Instance->SelectContraption(record);
    std::vector<game::PhysicalBehaviour*> spawned;
    game::SpawnManager::Instance->SpawnContraption(spawned, Vec2{9, 2});
    for (auto* p : spawned)
      if (auto* h = p ? p->GetComponent<game::HumanoidBehaviour>() : nullptr; h && h != body) return h;
    return nullptr;
  }
  // Empty references are left out, so the size counts only clothes that still exist.
  static std::vector<game::ClothBehaviour*> Worn(game::LivingPart* part) {
    std::vector<game::ClothBehaviour*> out;
    for (auto& cloth : part->GetComponent<game::PhysicalBehaviour>()->wearedClothes)
      if (cloth) out.push_back(cloth.get());
    return out;
  }

  game::ContraptionData record;
};

TEST_F(DressedHumanSaveTest, ARebuiltDressedHumanIsStillDressed) {
  EXPECT_GE(record.clothes.size(), 6u) << "shirt, helmet and four sleeves";
  game::HumanoidBehaviour* copy = Rebuild();
  ASSERT_NE(copy, nullptr);
  engine.StepSeconds(1);
  std::vector<game::ClothBehaviour*> onTorso = Worn(Torso(copy));
  ASSERT_EQ(onTorso.size(), 1u);
  EXPECT_TRUE(onTorso[0]->isWeared);
  EXPECT_EQ(onTorso[0]->transform()->parent(), Torso(copy)->transform());
  ASSERT_EQ(Worn(Part(copy, "Head")).size(), 1u) << "the helmet";
  EXPECT_TRUE(Worn(Part(copy, "Head"))[0]->isSharpnessProof);
  for (const char* sleeve : {"UpperArmFront", "UpperArmBack", "LowerArmFront", "LowerArmBack"}) {
    auto& ids = Part(copy, sleeve)->GetComponent<game::WearableBehaviour>()->wearedClothesIDs;
    EXPECT_EQ(ids.size(), 1u) << sleeve << " wears its saved sleeve and no second one";
  }
  // The shirt was dropped 0.375 to the side, so an offset within 0.05 of zero is the worn position
  // and not the one it was spawned at.
  engine::Vec3 offset = onTorso[0]->transform()->localPosition();
  EXPECT_NEAR(offset.x, 0, 0.05f) << "where it was worn";
  EXPECT_NEAR(offset.y, 0, 0.05f);
}

TEST_F(DressedHumanSaveTest, ClothRecordsThatDoNotResolveAreSkippedWithAWarning) {
  // Read before the insertion below, which changes what the front record is.
  int32_t torso = record.clothes.front().wearableId;
  // The third entry names one object as both cloth and wearer. All three go in front, so a rebuild
  // that gave up at the first bad record would leave the copy undressed and fail the counts below.
  record.clothes.insert(record.clothes.begin(), {{999, torso}, {torso, 1000}, {torso, torso}});
  engine::LogCapture log;
  game::HumanoidBehaviour* copy = Rebuild();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "saved cloth 999")) << "an unknown cloth";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "on 1000")) << "a wearer out of range";
  engine.StepSeconds(1);
  EXPECT_EQ(Worn(Torso(copy)).size(), 1u) << "the rest of the body is dressed";
  EXPECT_EQ(Worn(Part(copy, "Head")).size(), 1u);
}

}  // namespace
}  // namespace content::testing
