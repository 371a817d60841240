/*
 * Spawns the logic items and checks their sockets, their icons and the passing of a number from
 * one to another. The fixture adds the socket setup and a stabilizer manager to the scene before
 * any item is spawned. Listeners on the sockets are dropped before the scene is torn down. Values
 * travel from an output socket to a connected input as soon as they change, so the adder can be
 * read without stepping time.
 */
#include <gtest/gtest.h>

#include "content/catalogue/LogicItems.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/core/Interactable.h"
#include "game/core/SignalSource.h"
#include "game/items/devices/DataWire.h"
#include "game/items/devices/LogicGate.h"
#include "game/items/devices/LogicSocket.h"
#include "game/items/devices/MathBlock.h"
#include "game/items/devices/NumberCell.h"
#include "game/items/devices/SocketStabilizerManager.h"
#include "game/scene/ItemCatalogue.h"
#include "game/tools/WireBehaviour.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

class LogicItemsTest : public testing::CatalogueFixture {
 protected:
  void SetUp() override {
    CatalogueFixture::SetUp();
    SetUpLogicSockets(*globalVars);
    sceneRoot->AddComponent<game::SocketStabilizerManager>();
  }
  void TearDown() override {
    // The list of active sockets is static and may hold empty entries. Listeners are cleared while
    // the sockets still exist, so no value change during the teardown below can call into objects
    // already destroyed.
    for (auto& socket : game::SocketStabilizerManager::activeSockets())
      if (socket) socket->OnValueChanged.Clear();
    CatalogueFixture::TearDown();
  }
};

TEST_F(LogicItemsTest, EveryLogicItemSpawnsMakesItsSocketsAndTakesActivation) {
  const int32_t ids[] = {kLogicGateId,    kComparatorId,  kAdderId,       kSubtractorId,   kMultiplierId,
                         kDividerId,      kNumberCellId,  kRandomCellId,  kInterpolatorId, kAltimeterId,
                         kAngleModuleId,  kSpeedometerId, kRangeFinderId, kFireSensorId,   kLivingSensorId,
                         kMetalSensorId,  kImpactDetectorId, kRepeaterId, kTimerId,        kActivatorId};
  std::vector<engine::GameObject*> items;
  float x = -20;
  for (int32_t id : ids) {
    // x is advanced before it is used, so the first item stands at -18 and the twentieth at 20,
    // two units apart.
    engine::GameObject* item = Spawn(id, {x += 2, 2, 0}, game::ItemCategory::Energetic);
    ASSERT_NE(item, nullptr) << id;
    items.push_back(item);
  }
  // Sockets are asked for only after two frames, which gives the items time to start up and make
  // them.
  StepFrames(2);
  for (size_t i = 0; i < items.size(); ++i) {
    auto* host = items[i]->GetComponent<game::LogicComponentBase>();
    // The activator is exempt from the socket check, and its host pointer may be null, so it is
    // not touched.
    if (ids[i] != kActivatorId) {
      ASSERT_NE(host, nullptr) << ids[i];
      EXPECT_FALSE(host->GetSockets().empty()) << ids[i];
    }
    if (auto* activation = items[i]->GetComponent<game::Interactable>()) activation->Interact();
  }
  // No expectation follows: the step keeps the activated items running together for a while, so
  // that a crash or a failure inside them would surface here.
  StepSeconds(1.5);
}

// Their signs are labels in the world; the spawn cells show them painted on the picture,
// each its own, so the cells are not blank panels alike.
TEST_F(LogicItemsTest, TheSignOnlyItemsCellsShowTheirSign) {
  const int32_t ids[] = {kLogicGateId, kComparatorId, kAdderId,      kSubtractorId,
                         kMultiplierId, kDividerId,   kInterpolatorId};
  std::vector<std::vector<engine::Color>> middles;
  for (int32_t id : ids) {
    SCOPED_TRACE(id);
    game::ItemData::Ptr item = game::ItemCatalogue::Find(id);
    ASSERT_TRUE(item && item->itemIcon && item->itemIcon->texture());
    const engine::Texture2D& icon = *item->itemIcon->texture();
    int lit = 0;
    std::vector<engine::Color> middle;
    // Samples the ten by ten pixels around the centre; for an icon 32 pixels high these are rows
    // 11 to 20.
    for (int y = icon.height() / 2 - 5; y < icon.height() / 2 + 5; ++y)
      for (int x = icon.width() / 2 - 5; x < icon.width() / 2 + 5; ++x) {
        engine::Color c = icon.GetPixel(x, y);
        middle.push_back(c);
        // Red and green must both be bright, while blue is left open, so white and yellowish signs
        // count alike.
        lit += c.r > 0.8f && c.g > 0.8f;
      }
    EXPECT_GE(lit, 5) << "a light sign in the middle of the dark face";
    // Comparing with every earlier sample covers all pairs of items by the end of the loop.
    for (const auto& other : middles) EXPECT_NE(other, middle) << "a sign of its own";
    middles.push_back(middle);
  }
}

TEST_F(LogicItemsTest, ANumberCellDrivesAnAdderOverTheDataCable) {
  engine::GameObject* cell = Spawn(kNumberCellId, {-2, 2, 0}, game::ItemCategory::Energetic);
  engine::GameObject* adder = Spawn(kAdderId, {2, 2, 0}, game::ItemCategory::Energetic);
  StepFrames(1);
  game::LogicSocket* out = cell->GetComponent<game::NumberCell>()->output.get();
  game::LogicSocket* in = adder->GetComponent<game::MathBlock>()->inputA.get();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(out->spriteRenderer->color, in->spriteRenderer->color) << "both are Number sockets";
  // Connected first and changed afterwards, so the value has to travel along the connection by
  // itself.
  out->ConnectTo(in, nullptr);
  cell->GetComponent<game::ParameterBehaviour>()->SetFloatDirectly(4);
  // The cast gives null both when the output holds no value and when it holds one of another type.
  auto* sum = dynamic_cast<const game::NumberValue*>(adder->GetComponent<game::MathBlock>()->output->CurrentValue.get());
  ASSERT_NE(sum, nullptr);
  // Only the first input is fed, so a sum of 4 also shows that the unconnected second input adds
  // nothing.
  EXPECT_EQ(sum->Value, 4);
}

}  // namespace
}  // namespace content
