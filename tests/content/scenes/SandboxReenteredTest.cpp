#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HumanPlayFixture.h"
#include "content/Content.h"
#include "content/scenes/MenuScene.h"
#include "engine/object/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/MenuManager.h"
#include "game/tools/SelectingManager.h"

namespace content::testing {
namespace {

using engine::Vec2;

// The player leaves the sandbox for the menu and comes back through the menu's sandbox
// cell: the world they come back to behaves as the first one did. The physics world lives
// for the whole run, so anything the first visit leaves in it (bodies, pairs, settings, the
// sweep of moving bodies) shows in how a fresh human stands.
class SandboxReenteredTest : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    RegisterContent();
  }

  struct Pose {
    Vec2 head;
    float tilt;  // degrees off upright, either way
  };
  // A catalogue human spawned at the same spot, its head followed for two seconds.
  std::vector<Pose> StandAHuman() {
    std::vector<Pose> path;
    body = SpawnHuman({6, 1.6f});
    EXPECT_NE(body, nullptr);
    if (!body) return path;
    engine::Transform* head = Part(body, "Head")->transform();
    for (int frame = 0; frame < 120; ++frame) {
      engine.StepFrame();
      float z = std::fmod(head->eulerAngles().z + 360.0f, 360.0f);
      path.push_back({At(head), std::min(z, 360.0f - z)});
    }
    return path;
  }
  void BackThroughTheMenu() {
    Press(ButtonCaptioned("Menu"));
    engine.StepSeconds(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, kMenuScene);
    game::MenuManager* menu = game::MenuManager::Instance;
    ASSERT_NE(menu, nullptr);
    engine::Button* cell = nullptr;
    for (int i = 0; i < menu->defaultMapContent->childCount(); ++i)
      if (engine::Transform* c = menu->defaultMapContent->GetChild(i); c->gameObject()->name == kSandboxScene)
        cell = c->GetComponent<engine::Button>();
    Press(cell);
    engine.StepSeconds(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, kSandboxScene);
  }
  // Holds the pointer still on empty world at `from` until the selection rectangle opens,
  // draws it to `to` and lets go.
  void DrawSelection(Vec2 from, Vec2 to) {
    PressAt(ToScreen(from));
    engine.StepSeconds(game::SelectingManager::kHoldSeconds + 0.1);
    ASSERT_TRUE(game::SelectingManager::instance->isSelecting) << "the rectangle opens";
    for (int i = 1; i <= 5; ++i) {
      engine::Input::InjectMouseMove(ToScreen(from + (to - from) * (static_cast<float>(i) / 5.0f)));
      engine.StepFrame();
    }
    ReleaseMouse();
  }
  static std::vector<game::PhysicalBehaviour*> Selection() {
    std::vector<game::PhysicalBehaviour*> selected;
    for (const auto& ref : game::SelectingManager::selectedObjects) selected.push_back(ref.get());
    return selected;
  }
  static bool Tinted(const game::PhysicalBehaviour* body) {
    return body->spriteRenderer->color == game::SelectingManager::instance->selectedColor;
  }
  // The map's own prop of catalogue item `itemId`.
  static game::PhysicalBehaviour* MapProp(int32_t itemId) {
    for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
      if (p->itemID == itemId) return p;
    return nullptr;
  }
};

TEST_F(SandboxReenteredTest, AHumanSpawnedAfterComingBackStandsAsTheFirstDid) {
  LoadSandbox();
  std::vector<Pose> first = StandAHuman();
  ASSERT_EQ(first.size(), 120u);
  for (const Pose& pose : first) ASSERT_GT(pose.head.y, 1.7f) << "the first human stands";
  for (int visit = 2; visit <= 3; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    BackThroughTheMenu();
    std::vector<Pose> again = StandAHuman();
    ASSERT_EQ(again.size(), first.size());
    for (size_t f = 0; f < again.size(); ++f) {
      ASSERT_GT(again[f].head.y, 1.7f) << "the head stays up, frame " << f;
      ASSERT_LT(again[f].tilt, 15.0f) << "and upright, frame " << f;
    }
    // The fixed steps fall at other moments of the frames than on the first visit, so the
    // paths differ a little on the way; the stance they end in does not.
    EXPECT_NEAR(again.back().head.x, first.back().head.x, 0.05f) << "where the first one stood";
    EXPECT_NEAR(again.back().head.y, first.back().head.y, 0.05f);
  }
}

// The rectangle runs over the map's glass pane and lamp, and two crates beside them.
TEST_F(SandboxReenteredTest, ARectangleSelectsOnlyTheBodiesOfTheWorldAsItStands) {
  const Vec2 from{1.3f, 4}, to{6.3f, 0.1f};
  LoadSandbox();
  ASSERT_NE(SpawnHuman({-6, 1.6f}), nullptr) << "a crowd of parts aside";
  game::PhysicalBehaviour* pane = MapProp(kGlassPaneId);
  game::PhysicalBehaviour* lamp = MapProp(kLampId);
  game::PhysicalBehaviour* near = SpawnAt(kWoodenCrateId, {3.6f, 1});
  game::PhysicalBehaviour* far = SpawnAt(kWoodenCrateId, {5.8f, 1});
  for (auto* body : {pane, lamp, near, far}) ASSERT_NE(body, nullptr);
  engine.StepSeconds(1);
  ChooseFromMenu(At(pane->transform()), "Delete");
  ChooseFromMenu(At(near->transform()), "Delete");
  engine.StepFrame();

  DrawSelection(from, to);
  EXPECT_EQ(Selection(), (std::vector<game::PhysicalBehaviour*>{lamp, far})) << "what still stands, in the order it came";
  EXPECT_TRUE(Tinted(lamp));
  EXPECT_TRUE(Tinted(far));

  BackThroughTheMenu();
  EXPECT_TRUE(Selection().empty()) << "the old world's selection went with it";
  pane = MapProp(kGlassPaneId);
  lamp = MapProp(kLampId);
  game::PhysicalBehaviour* fresh = SpawnAt(kWoodenCrateId, {3.6f, 1});
  for (auto* body : {pane, lamp, fresh}) ASSERT_NE(body, nullptr);
  engine.StepSeconds(1);
  DrawSelection(from, to);
  EXPECT_EQ(Selection(), (std::vector<game::PhysicalBehaviour*>{pane, lamp, fresh}));
  for (auto* body : {pane, lamp, fresh}) EXPECT_TRUE(Tinted(body));
}

}  // namespace
}  // namespace content::testing
