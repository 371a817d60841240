#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HumanPlayFixture.h"
#include "content/Content.h"
#include "content/scenes/MenuScene.h"
#include "engine/object/Scene.h"
#include "game/shell/MenuManager.h"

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

}  // namespace
}  // namespace content::testing
