#include <gtest/gtest.h>

#include <string>

#include "content/scenes/MenuScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ActionManager.h"
#include "game/photo/PhotoModeController.h"
#include "game/scene/Inventory.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextMenu.h"
#include "game/scene/SpawnManager.h"
#include "game/scene/ItemCatalogue.h"
#include "content/catalogue/Humans.h"
#include "game/tools/DragCell.h"
#include "game/tools/ToolsManager.h"

namespace content {
namespace {

using engine::Vec2;

// The real sandbox drawn headless and played only through injected mouse and key input.
class SandboxLayoutTest : public ::testing::TestWithParam<Vec2> {
 protected:
  void SetUp() override {
    engine::WindowOptions options;
    options.headless = true;
    ASSERT_TRUE(engine::Graphics::Init(options).ok());
    Vec2 size = GetParam();
    engine::Graphics::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
    engine::Graphics::AttachToFrameLoop();
    engine::Prefs::SetInt("Tutorial#0", 1);
    RegisterSandboxScene();
    RegisterMenuScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepSeconds(1);
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::Graphics::DetachFromFrameLoop();
  }

  static Vec2 Centre(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return {};
    auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  static Vec2 Centre(engine::Component* c) {
    auto corners = c->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  static Vec2 ToScreen(Vec2 world) {
    engine::Vec3 s = game::CameraMovement::mainCamera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  static Vec2 ToWorld(Vec2 screen) {
    engine::Vec3 w = game::CameraMovement::mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y};
  }
  void Pointer(Vec2 screen, std::optional<bool> button = std::nullopt) {
    engine::Input::InjectMouseMove(screen);
    if (button) engine::Input::InjectMouseButton(0, *button);
    engine.StepFrame();
  }
  void Click(Vec2 screen) {
    Pointer(screen, true);
    Pointer(screen, false);
  }
  void Key(engine::KeyCode key) {
    engine::Input::InjectKey(key, true);
    engine.StepFrame();
    engine::Input::InjectKey(key, false);
    engine.StepFrame();
  }
  game::DragCell* Cell(const std::string& name) const {
    for (const auto& cell : game::Inventory::Instance->spawnedCells)
      if (cell && cell->itemData && cell->itemData->itemName == name) return cell.get();
    return nullptr;
  }
  static game::PhotoModeController* Photo() { return engine::FindObjectOfType<game::PhotoModeController>(); }
  size_t Created() const { return game::ActionManager::Instance()->createdObjects.size(); }

  engine::TestEngine engine;
};

TEST_P(SandboxLayoutTest, ThePhotoButtonEntersPhotoModeAndTypingInTheSearchDoesNot) {
  ASSERT_NE(Photo(), nullptr);
  Click(Centre("Search"));
  for (const char* letter : {"l", "a", "m", "p"}) {
    engine::Input::InjectText(letter);
    engine::KeyCode key = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (letter[0] - 'a'));
    Key(key);
  }
  Key(engine::KeyCode::Return);
  EXPECT_FALSE(Photo()->IsActive()) << "P and Return went into the search field";

  Click(Centre("Photo"));
  engine.StepFrames(3);
  EXPECT_TRUE(Photo()->IsActive());
  EXPECT_FALSE(game::ToolsManager::Instance == nullptr);

  // Beside the test program, to look at: photo mode's controls at this size.
  engine.StepSeconds(0.5);
  Vec2 size = GetParam();
  std::string name = "photo_mode_controls_" + std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)) + ".png";
  EXPECT_TRUE(engine::Graphics::Screenshot(name).ok());
}

TEST_P(SandboxLayoutTest, EveryQuickDragFromACellSpawnsAlsoWhenReleasedOverTheMenu) {
  game::DragCell* cell = Cell("Wooden Ball");
  ASSERT_NE(cell, nullptr);
  Vec2 from = Centre(cell);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    size_t before = Created();
    Vec2 to = ToScreen({2.0f + i, 4});
    Pointer(from, true);
    Pointer((from + to) * 0.5f);
    Pointer(to);
    Pointer(to, false);
    EXPECT_EQ(Created(), before + 1) << "a quick drag out";
  }
  size_t before = Created();
  Pointer(from, true);
  Pointer(ToScreen({3, 4}));
  Pointer(from + Vec2{0, -60});
  Pointer(from + Vec2{0, -60}, false);
  EXPECT_EQ(Created(), before + 1) << "dropped back over the menu";

  // Beside the test program, to look at: the spawn menu and the tool bar at this size.
  Vec2 size = GetParam();
  std::string name = "sandbox_controls_" + std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)) + ".png";
  EXPECT_TRUE(engine::Graphics::Screenshot(name).ok());
}

// A human's menu holds more entries than a small screen: it stays inside the screen and
// scrolls, wherever the double tap lands.
TEST_P(SandboxLayoutTest, AHumansContextMenuStaysOnScreenAndScrolls) {
  Vec2 size = GetParam();
  game::SpawnManager::Instance->Select(game::ItemCatalogue::Find(kHumanId));
  Pointer(ToScreen({3, 1.6f}));
  game::SpawnManager::Instance->Spawn();
  engine.StepSeconds(1);
  auto* torso = engine::GameObject::Find("Torso");
  ASSERT_NE(torso, nullptr);
  engine::Vec3 at = torso->transform()->position();
  Vec2 tap = ToScreen({at.x, at.y});
  Click(tap);
  Click(tap);
  ASSERT_TRUE(game::ContextMenu::isContextOpened);
  engine.StepFrames(2);

  auto* frame = engine::GameObject::Find("Context Menu")->GetComponent<engine::RectTransform>();
  auto corners = frame->GetWorldCorners();
  EXPECT_GE(corners[0].x, 0);
  EXPECT_GE(corners[0].y, 0);
  EXPECT_LE(corners[2].x, size.x);
  EXPECT_LE(corners[2].y, size.y);
  auto* entries = engine::GameObject::Find("Entries")->GetComponent<engine::RectTransform>();
  ASSERT_GT(entries->rect().height, frame->rect().height) << "more entries than fit: the list scrolls";

  // The wheel over the menu scrolls its list rather than zooming the world.
  float zoom = game::CameraMovement::mainCamera->orthographicSize;
  Pointer(Centre(frame));
  engine::Input::InjectMouseWheel({0, -3});
  engine.StepFrames(3);
  EXPECT_GT(entries->anchoredPosition().y, 1.0f);
  EXPECT_EQ(game::CameraMovement::mainCamera->orthographicSize, zoom);

  std::string name = "sandbox_human_menu_" + std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)) + ".png";
  EXPECT_TRUE(engine::Graphics::Screenshot(name).ok());
}

TEST_P(SandboxLayoutTest, TheWheelZoomsAboutThePointerAndNeverOpensAContextMenu) {
  Vec2 size = GetParam();
  Vec2 pointer{size.x * 0.7f, size.y * 0.55f};
  Pointer(pointer);
  Vec2 under = ToWorld(pointer);
  float zoom = game::CameraMovement::mainCamera->orthographicSize;
  for (int i = 0; i < 4; ++i) {
    engine::Input::InjectMouseWheel({0, 1});
    engine.StepFrame();
  }
  engine.StepFrames(3);
  EXPECT_LT(game::CameraMovement::mainCamera->orthographicSize, zoom);
  Vec2 now = ToWorld(pointer);
  EXPECT_NEAR(now.x, under.x, 0.05f);
  EXPECT_NEAR(now.y, under.y, 0.05f);

  // Fast turns over a body: the pinch the wheel makes is no press.
  engine::GameObject* lamp = nullptr;
  for (auto& made : game::ActionManager::Instance()->createdObjects)
    if (made && made->name.find("Lamp") != std::string::npos) lamp = made.get();
  ASSERT_NE(lamp, nullptr);
  engine::Vec3 at = lamp->transform()->position();
  Pointer(ToScreen({at.x, at.y}));
  for (int i = 0; i < 6; ++i) {
    engine::Input::InjectMouseWheel({0, i % 2 ? 1.0f : -1.0f});
    engine.StepFrame();
    engine.StepFrame();
  }
  EXPECT_FALSE(game::ContextMenu::isContextOpened);
}

TEST_P(SandboxLayoutTest, EscapeLeavesForTheMenu) {
  Key(engine::KeyCode::Escape);
  engine.StepFrames(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kMenuScene);
}

INSTANTIATE_TEST_SUITE_P(Screens, SandboxLayoutTest, ::testing::Values(Vec2{1280, 720}, Vec2{800, 600}));

}  // namespace
}  // namespace content
