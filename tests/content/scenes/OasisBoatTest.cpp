/*
 * Floats a boat on the oasis, sets a crate in it and deletes the boat, to check that the crate
 * counts as being in water again. The crate must first be seen dry aboard, or its later state
 * would prove nothing about the deletion.
 */
#include <gtest/gtest.h>

#include "HumanPlayFixture.h"
#include "content/Content.h"
#include "content/catalogue/Machines.h"
#include "content/catalogue/Catalogue.h"
#include "content/maps/MapScenes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Graphics.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/WaterBehaviour.h"

namespace content::testing {
namespace {

using engine::Vec2;

// The Desert map, whose oasis holds water, played through the spawner and the context
// menu; frames are not drawn.
class OasisBoatTest : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    engine::Graphics::DetachFromFrameLoop();
    // A fixed size keeps the pointer positions used for the menu the same on every run.
    engine::Graphics::SetResolution(1280, 720);
    RegisterContent();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kDesertScene));
    engine.StepSeconds(1);
  }
  static engine::GameObject* Named(const std::string& name) {
    for (auto* t : engine::FindObjectsOfType<engine::Transform>(true))
      if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
  }
};

TEST_F(OasisBoatTest, ACrateLeftFromADeletedBoatFloatsAgain) {
  auto* oasis = Named("Oasis")->GetComponent<game::WaterBehaviour>();
  ASSERT_NE(oasis, nullptr);
  // Held by reference so that the test can tell when the boat has been destroyed.
  engine::Ref<game::PhysicalBehaviour> boat = SpawnAt(kBoatId, {15, 0.2f});
  ASSERT_TRUE(boat);
  engine.StepSeconds(3);
  Vec2 hull = At(boat->transform());
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {hull.x, hull.y + 1.2f});
  ASSERT_NE(crate, nullptr);
  engine.StepSeconds(3);
  ASSERT_FALSE(crate->isSumberged) << "the crate rides dry in the boat";

  // The boat may have moved under the crate, so its place is read again; aiming 0.3 below its
  // middle keeps the pointer away from the crate above.
  hull = At(boat->transform());
  ChooseFromMenu({hull.x, hull.y - 0.3f}, "Delete");
  engine.StepFrames(2);
  ASSERT_FALSE(boat) << "the boat is gone";
  engine.StepSeconds(4);
  EXPECT_TRUE(crate->isSumberged) << "the crate is in the water again";
  EXPECT_GT(crate->transform()->position().y, oasis->waterLevel - 1.0f) << "and floats at its surface";
}

}  // namespace
}  // namespace content::testing
