#pragma once
#include <string>
#include <vector>

#include "HumanPlayFixture.h"
#include "content/Content.h"
#include "content/scenes/MenuScene.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GraphicsQualityManager.h"
#include "game/core/HitParticle.h"
#include "game/core/StatisticsManager.h"
#include "game/scene/Inventory.h"
#include "game/shell/MenuManager.h"
#include "game/tools/DragCell.h"

namespace content::testing {

// A boss map entered from its menu cell as a player does, with the look-ups the fights
// need: objects by name, the boss parts' hit events, the reward's cell and a restart.
class BossMapFixture : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    engine::Graphics::DetachFromFrameLoop();
    engine::Graphics::SetResolution(1280, 720);
    RegisterContent();
  }

  void OpenFromMenu(const std::string& scene) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMenuScene));
    engine.StepSeconds(1);
    game::MenuManager* menu = game::MenuManager::Instance;
    ASSERT_NE(menu, nullptr);
    engine::Button* cell = nullptr;
    for (int i = 0; menu->defaultMapContent && i < menu->defaultMapContent->childCount(); ++i) {
      engine::Transform* t = menu->defaultMapContent->GetChild(i);
      if (t->gameObject()->name == scene) cell = t->GetComponent<engine::Button>();
    }
    ASSERT_NE(cell, nullptr) << "no menu cell " << scene;
    // The boss maps come last in the list: the player wheels it down to them first.
    if (auto* scroll = cell->GetComponentInParent<engine::ScrollRect>()) {
      engine::Input::InjectMouseMove(Centre(scroll->GetComponent<engine::RectTransform>()));
      engine.StepFrame();
      engine::Input::InjectMouseWheel({0, -20});
      engine.StepSeconds(0.5);
    }
    Press(cell);
    engine.StepSeconds(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
  }

  static engine::GameObject* Named(const std::string& name) {
    for (auto* t : engine::FindObjectsOfType<engine::Transform>(true))
      if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
  }
  static std::vector<engine::GameObject*> AllNamed(const std::string& name) {
    std::vector<engine::GameObject*> found;
    for (auto* t : engine::FindObjectsOfType<engine::Transform>(true))
      if (t->gameObject()->name == name) found.push_back(t->gameObject());
    return found;
  }
  template <typename T>
  static T* One() {
    auto all = engine::FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
  }

  // Puts the camera over a world point and taps it there.
  void TapInWorld(engine::Vec2 world) {
    engine::Transform* camera = engine::Camera::main()->transform();
    camera->SetPosition({world.x, world.y, camera->position().z});
    engine.StepFrames(1);
    PressAt(ToScreen(world));
    engine.StepFrames(1);
    ReleaseMouse();
    engine.StepFrames(1);
  }

  // A hit on a boss part as a bullet or a blast delivers it: through the part's reaction.
  static void Hit(engine::GameObject* part, int damage) {
    ASSERT_NE(part, nullptr);
    auto* reaction = part->GetComponent<game::HitParticle>();
    ASSERT_NE(reaction, nullptr) << part->name << " takes no hits";
    reaction->onHit.Invoke(damage);
  }

  static bool RewardShown(int itemId) {
    game::Inventory* inventory = game::Inventory::Instance;
    if (!inventory) return false;
    auto it = inventory->lockedItems.find(itemId);
    return it != inventory->lockedItems.end() && it->second && it->second->gameObject()->activeSelf();
  }
  static bool RewardListed(int itemId) {
    game::Inventory* inventory = game::Inventory::Instance;
    return inventory && inventory->lockedItems.count(itemId) == 1;
  }

  // Draws two frames and writes the last to `name`.png in the working folder, to be looked at.
  void Snapshot(const std::string& name) {
    engine::Graphics::AttachToFrameLoop();
    engine.StepFrames(2);
    auto shot = engine::Graphics::Screenshot(name + ".png");
    engine::Graphics::DetachFromFrameLoop();
    EXPECT_TRUE(shot.ok()) << shot.error();
  }

  // The fight's screen effects lie on the world only: every pixel the screen's interface
  // covers fully reads the same with them as with post-processing switched off in the
  // options. The covered pixels are those where a world drawn all black and one drawn
  // all white give the same colour.
  void ExpectInterfaceUntouchedByEffects() {
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->postProcessing) << "the fight's effects are drawn";
    std::vector<engine::Color32> withEffects = DrawnPixels();
    game::GraphicsQualityManager::SetPostProcessing(false);
    std::vector<engine::Color32> without = DrawnPixels();
    int mask = camera->cullingMask;
    engine::CameraClearFlags clear = camera->clearFlags;
    engine::Color background = camera->backgroundColor;
    camera->cullingMask = 0;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color::black();
    std::vector<engine::Color32> overBlack = DrawnPixels();
    camera->backgroundColor = engine::Color::white();
    std::vector<engine::Color32> overWhite = DrawnPixels();
    camera->cullingMask = mask;
    camera->clearFlags = clear;
    camera->backgroundColor = background;
    game::GraphicsQualityManager::SetPostProcessing(true);
    ASSERT_EQ(withEffects.size(), overWhite.size());
    int covered = 0, changed = 0;
    for (size_t i = 0; i < withEffects.size(); ++i) {
      if (!Same(overBlack[i], overWhite[i])) continue;
      ++covered;
      if (!Same(withEffects[i], without[i])) ++changed;
    }
    EXPECT_GT(covered, 5000) << "the health bar and the tool bar cover the screen somewhere";
    EXPECT_EQ(changed, 0) << "of " << covered << " pixels of the interface";
  }
  static bool Same(engine::Color32 a, engine::Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
  // One frame drawn as it stands, without the world moving on.
  static std::vector<engine::Color32> DrawnPixels() {
    engine::Graphics::DrawFrame();
    auto shot = engine::Graphics::CaptureScreen();
    if (!shot.ok()) ADD_FAILURE() << shot.error();
    return shot.ok() ? (*shot)->GetPixels32() : std::vector<engine::Color32>{};
  }

  // The next start of the game: only what was written to disk survives.
  void Restart() {
    engine::Runtime::Get().Reset();
    engine::Templates::ResetForTests();
    engine::Prefs::Reload();
    RegisterContent();
  }

  // The statistics screen's list of defeated bosses, as its lines read.
  std::vector<std::string> DefeatedBossLines() {
    std::vector<std::string> lines;
    game::StatisticsManager* stats = game::StatisticsManager::Instance;
    if (!stats || !stats->bossesContent) return lines;
    stats->UpdateStatisticsUI();
    engine.StepFrames(1);
    engine::Transform* list = stats->bossesContent->transform();
    for (int i = 0; i < list->childCount(); ++i)
      if (auto* text = list->GetChild(i)->GetComponentInChildren<engine::Text>(true)) lines.push_back(text->text);
    return lines;
  }

  engine::TestEngine engine;
};

}  // namespace content::testing
