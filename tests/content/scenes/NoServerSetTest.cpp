/*
 * Starts the menu, the item editor and the workshop with no server address, and checks that no
 * request is running and no warning is logged. The workshop must also tell the player why it is
 * empty. SetUp clears the address before any scene loads, and each test begins capturing the log
 * before its first scene.
 */
#include <cstdlib>

#include "content/scenes/ItemEditorScene.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/OnlineServices.h"
#include "content/scenes/SandboxScene.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/object/Scene.h"
#include "game/online/WorkshopManager.h"
#include "tests/content/scenes/HeadlessScreen.h"

namespace content {
namespace {

// The game started with no server address set anywhere.
class NoServerSetTest : public testing::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    // The address can come from the environment or from the preferences, so both are cleared.
    unsetenv(kServerUrlVariable);
    engine::Prefs::DeleteKey(kServerUrlPref);
    // A reachable network, so that only the missing address keeps the game from asking.
    engine::Network::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    RegisterMenuScene();
    RegisterSandboxScene();
    RegisterItemEditorScene();
  }
  void TearDown() override {
    // Lifts the override, which is set through a static call and could otherwise carry over to
    // later tests.
    engine::Network::SetReachabilityOverride(std::nullopt);
    HeadlessScreen::TearDown();
  }
};

TEST_F(NoServerSetTest, TheMenuAndTheItemEditorAskNoServer) {
  engine::LogCapture log;
  ASSERT_TRUE(engine::SceneManager::LoadScene(kMenuScene));
  engine.StepSeconds(1);
  ASSERT_TRUE(engine::SceneManager::LoadScene(kItemEditorScene));
  engine.StepSeconds(1);
  // This counts requests active at this moment; the log check below is there for one that has
  // already ended with a warning.
  EXPECT_EQ(engine::Http::activeCount(), 0u);
  ExpectNothingLoggedFrom(log, engine::LogLevel::Warning);
}

TEST_F(NoServerSetTest, TheWorkshopSaysThereIsNoServerAndAsksNothing) {
  engine::LogCapture log;
  ASSERT_TRUE(engine::SceneManager::LoadScene(kMenuScene));
  engine.StepSeconds(1);
  Click("Workshop");
  engine.StepSeconds(1);
  game::WorkshopManager* window = game::WorkshopManager::Instance;
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->serverErrorPanel->activeInHierarchy());
  EXPECT_EQ(window->serverErrorPanel->GetComponentInChildren<engine::Text>(true)->text,
            game::WorkshopManager::NoServerText);
  EXPECT_EQ(engine::Http::activeCount(), 0u);
  ExpectNothingLoggedFrom(log, engine::LogLevel::Warning);
}

}  // namespace
}  // namespace content
