/*
 * Loads the menu twice around one press of the Weekly arts button, checking that the badge goes at
 * once and is still gone after the reload. The button is found by its caption and the badge by its
 * child name, so changing either in the menu breaks the lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/scenes/MenuScene.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace content {
namespace {

// The menu's destinations wear a "New" badge until they are first opened; the preference
// store remembers it across starts.
class MenuNewBadgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterContent();
    // Forgets any earlier visit, so the badge starts out shown.
    engine::Prefs::DeleteKey("Seen_WeeklyArts");
  }
  void StartMenu() {
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMenuScene));
    engine.StepFrames(3);
  }
  static engine::Button* MenuButton(const std::string& caption) {
    // The caption sits on a child of the button, hence the step up to the parent; matching texts
    // without a button there are passed over.
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>())
      if (text->text == caption && text->transform()->parent())
        if (auto* button = text->transform()->parent()->GetComponent<engine::Button>()) return button;
    return nullptr;
  }
  static bool BadgeShown(engine::Button* button) {
    engine::Transform* badge = button->transform()->Find("New");
    return badge && badge->gameObject()->activeSelf();
  }
  engine::TestEngine engine;
};

TEST_F(MenuNewBadgesTest, ABadgeShowsUntilItsButtonIsFirstPressed) {
  StartMenu();
  engine::Button* arts = MenuButton("Weekly arts");
  ASSERT_NE(arts, nullptr);
  EXPECT_TRUE(BadgeShown(arts));
  arts->onClick.Invoke();
  EXPECT_FALSE(BadgeShown(arts));
  EXPECT_TRUE(engine::Prefs::HasKey("Seen_WeeklyArts"));

  StartMenu();
  // Looked up afresh, as the old pointer belongs to the scene that was replaced.
  arts = MenuButton("Weekly arts");
  ASSERT_NE(arts, nullptr);
  EXPECT_FALSE(BadgeShown(arts)) << "seen stays seen";
}

}  // namespace
}  // namespace content
