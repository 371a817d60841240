#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "HumanPlayFixture.h"
#include "engine/app/Application.h"
#include "game/core/TimeManager.h"
#include "game/scene/AutosaveLoader.h"
#include "game/scene/AutosaveManager.h"
#include "game/tools/DragTool.h"
#include "game/tools/SelectingManager.h"

namespace content::testing {
namespace {

using engine::Vec2;

// Crates carried in stopped time while the app goes to the background: the pause
// autosave is taken in the middle of the drag, which then goes on and ends.
class CarriedThroughAutosaveTest : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadSandbox());
  }

  // The catalogue objects of the world (parts of bodies and vehicles left out).
  static std::vector<game::PhysicalBehaviour*> Items() {
    std::vector<game::PhysicalBehaviour*> items;
    for (auto* body : engine::FindObjectsOfType<game::PhysicalBehaviour>())
      if (body->itemID >= 0) items.push_back(body);
    return items;
  }
  struct Carried {
    int32_t id;
    Vec2 atSave;
  };
  static std::vector<Carried> Snapshot(const std::vector<game::PhysicalBehaviour*>& carried) {
    std::vector<Carried> out;
    for (auto* body : carried) out.push_back({body->itemID, At(body->transform())});
    return out;
  }
  void MoveTo(Vec2 world, int frames) {
    Vec2 from = engine::Input::mousePosition();
    Vec2 to = ToScreen(world);
    for (int i = 1; i <= frames; ++i) {
      engine::Input::InjectMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      engine.StepFrame();
    }
  }
  // The window minimised and brought back: the autosave of the background moment.
  void MinimiseAndReturn() {
    // Pause autosaves wait for the app's first minute to pass; in stopped time a long
    // frame moves nothing.
    engine.StepFrame(61.0);
    engine::Application::SetPaused(true);
    engine.StepSeconds(0.3);
    engine::Application::SetPaused(false);
    engine.StepFrame();
  }
  // Every object is in the world under its own parent (the scene's top), and so once the
  // autosave is restored in a new sandbox, where the carried ones stand where they were
  // carried to when it was taken.
  void ExpectKeptAndRestored(size_t count, const std::vector<Carried>& carried) {
    std::vector<game::PhysicalBehaviour*> items = Items();
    ASSERT_EQ(items.size(), count) << "no carried object was lost when the drag ended";
    for (game::PhysicalBehaviour* item : items) {
      EXPECT_EQ(item->transform()->parent(), nullptr) << item->gameObject()->name;
      EXPECT_FALSE(item->parent) << item->gameObject()->name << ": its recorded parent is its real one";
    }
    engine.StepFrames(30);
    EXPECT_EQ(Items().size(), count) << "and they stay";
    EXPECT_FALSE(engine::GameObject::Find("Pause Dragger"));

    game::AutoSaveData save = TheOnlyAutosave();
    game::AutosaveLoader::PrepareToLoad(save);
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepFrames(3);
    items = Items();
    ASSERT_EQ(items.size(), count) << "the autosave holds every object";
    for (const Carried& expected : carried) {
      bool found = false;
      for (game::PhysicalBehaviour* item : items)
        found |= item->itemID == expected.id && item->transform()->parent() == nullptr &&
                 (At(item->transform()) - expected.atSave).magnitude() < 0.1f;
      EXPECT_TRUE(found) << "item " << expected.id << " at the top of the scene at " << expected.atSave.x << ", "
                         << expected.atSave.y;
    }
  }
};

TEST_F(CarriedThroughAutosaveTest, ACrateCarriedThroughAnAutosaveIsKeptInTheWorldAndInTheSave) {
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {-1.3f, 3.0f});
  ASSERT_NE(crate, nullptr);
  engine.StepSeconds(2);
  Press(ButtonCaptioned("Pause"));
  ASSERT_TRUE(game::TimeManager::isPaused);
  size_t count = Items().size();
  Vec2 start = At(crate->transform());

  PressAt(ToScreen(start));
  ASSERT_EQ(game::DragTool::draggedObject.get(), crate->gameObject());
  MoveTo(start + Vec2{1, 1}, 5);
  std::vector<Carried> atSave = Snapshot({crate});
  MinimiseAndReturn();
  MoveTo(start + Vec2{2, 1.5f}, 5);
  engine::Ref<game::PhysicalBehaviour> held(crate);
  ReleaseMouse();
  ASSERT_TRUE(held) << "the carried crate is still there";
  EXPECT_LT((At(held->transform()) - (start + Vec2{2, 1.5f})).magnitude(), 0.05f) << "where it was let go";
  ExpectKeptAndRestored(count, atSave);
}

// A selection carried as one: the autosave clears the selection while the crates hang
// under the carrier, and each must still come back.
TEST_F(CarriedThroughAutosaveTest, ASelectionCarriedThroughAnAutosaveKeepsEveryObject) {
  game::PhysicalBehaviour* left = SpawnAt(kWoodenCrateId, {-1.3f, 3.0f});
  game::PhysicalBehaviour* right = SpawnAt(kWoodenCrateId, {0.4f, 3.0f});
  ASSERT_TRUE(left && right);
  engine.StepSeconds(2);
  Press(ButtonCaptioned("Pause"));
  // The selection rectangle: a still press on empty sky, then a drag around both crates.
  PressAt(ToScreen({-2.6f, 5.5f}));
  engine.StepSeconds(0.5);
  MoveTo({1.6f, 0.3f}, 8);
  ReleaseMouse();
  std::vector<game::PhysicalBehaviour*> selected;
  for (const auto& ref : game::SelectingManager::selectedObjects) selected.push_back(ref.get());
  ASSERT_GE(selected.size(), 2u);
  size_t count = Items().size();

  Vec2 start = At(left->transform());
  PressAt(ToScreen(start));
  MoveTo(start + Vec2{0, 1}, 5);
  std::vector<Carried> atSave = Snapshot(selected);
  MinimiseAndReturn();
  MoveTo(start + Vec2{0, 2}, 5);
  ReleaseMouse();
  ExpectKeptAndRestored(count, atSave);
}

}  // namespace
}  // namespace content::testing
