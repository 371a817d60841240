#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Humans.h"
#include "content/scenes/SandboxScene.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Record.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/FileLimits.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Thing.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/scene/AutosaveManager.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextMenu.h"

namespace content::testing {

// The real sandbox drawn headless (1280 x 720 unless a test sets another size before
// LoadSandbox), catalogue items spawned through the scene's spawner at a world point and
// everything else done with injected mouse input: double taps for the context menu,
// presses on interface buttons.
class HumanPlayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::WindowOptions options;
    options.headless = true;
    ASSERT_TRUE(engine::Graphics::Init(options).ok());
    engine::Graphics::AttachToFrameLoop();
    // Seen before: their pop-ups would stop time.
    for (const char* key : {"Tutorial#0", "Tutorial#1", "Tutorial#2"}) engine::Prefs::SetInt(key, 1);
  }
  void TearDown() override { engine::Graphics::DetachFromFrameLoop(); }

  void LoadSandbox(int width = 1280, int height = 720) {
    engine::Graphics::SetResolution(width, height);
    RegisterSandboxScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepSeconds(1);
  }

  static engine::Vec2 ToScreen(engine::Vec2 world) {
    engine::Vec3 s = game::CameraMovement::mainCamera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  static engine::Vec2 At(const engine::Transform* t) { return {t->position().x, t->position().y}; }

  void PressAt(engine::Vec2 screen) {
    engine::Input::InjectMouseMove(screen);
    engine::Input::InjectMouseButton(0, true);
    engine.StepFrame();
  }
  void ReleaseMouse() {
    engine::Input::InjectMouseButton(0, false);
    engine.StepFrame();
  }
  static engine::Vec2 Centre(const engine::RectTransform* rt) {
    auto c = rt->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  void Press(const engine::Button* button) {
    ASSERT_NE(button, nullptr);
    PressAt(Centre(button->GetComponent<engine::RectTransform>()));
    ReleaseMouse();
  }
  // The shown button whose caption reads `caption`; the `index`th of them in their parent's
  // order (the control panel's buttons share one parent).
  static engine::Button* ButtonCaptioned(const std::string& caption, size_t index = 0) {
    std::vector<engine::Button*> found;
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
      if (text->text != caption || !text->gameObject()->activeInHierarchy()) continue;
      engine::Transform* parent = text->transform()->parent();
      if (auto* button = parent ? parent->GetComponent<engine::Button>() : nullptr) found.push_back(button);
    }
    std::sort(found.begin(), found.end(),
              [](engine::Button* a, engine::Button* b) {
                return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
              });
    return index < found.size() ? found[index] : nullptr;
  }
  // Opens the context menu of what lies at `world` with a double tap and chooses `entry`.
  void ChooseFromMenu(engine::Vec2 world, const std::string& entry) {
    engine::Vec2 at = ToScreen(world);
    PressAt(at);
    ReleaseMouse();
    PressAt(at);
    ReleaseMouse();
    ASSERT_TRUE(game::ContextMenu::isContextOpened) << "no menu at " << world.x << ", " << world.y;
    engine.StepSeconds(0.3);  // past the menu's close cooldown
    Press(ButtonCaptioned(entry));
  }

  // What the spawner added for catalogue item `itemId` at `world`.
  game::PhysicalBehaviour* SpawnAt(int32_t itemId, engine::Vec2 world) {
    engine::Input::InjectMouseMove(ToScreen(world));
    engine.StepFrame();
    std::vector<game::PhysicalBehaviour*> before = engine::FindObjectsOfType<game::PhysicalBehaviour>();
    game::SpawnManager::Instance->Select(game::ItemCatalogue::Find(itemId));
    game::SpawnManager::Instance->Spawn();
    for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
      if (p->itemID == itemId && std::find(before.begin(), before.end(), p) == before.end()) return p;
    return nullptr;
  }
  game::HumanoidBehaviour* SpawnHuman(engine::Vec2 world) {
    game::PhysicalBehaviour* torso = SpawnAt(kHumanId, world);
    return torso ? torso->GetComponent<game::HumanoidBehaviour>() : nullptr;
  }
  // The sandbox with a catalogue human standing at `world` for a second.
  void LoadSandboxWithHuman(engine::Vec2 world = {6, 1.6f}) {
    LoadSandbox();
    body = SpawnHuman(world);
    ASSERT_NE(body, nullptr);
    engine.StepSeconds(1);
  }
  // Spawns catalogue item `itemId` aside and lays it with its grip on the hand's grip point.
  game::PhysicalBehaviour* PutInto(game::HandBehaviour* hand, int32_t itemId) {
    game::PhysicalBehaviour* item = SpawnAt(itemId, {9, 3});
    EXPECT_NE(item, nullptr);
    if (!item) return nullptr;
    auto* thing = item->GetComponent<game::Thing>();
    EXPECT_NE(thing, nullptr) << "catalogue item " << itemId << " is holdable";
    if (!thing) return item;
    // A hand takes the item whose object lies nearest to its grip, so the item's own
    // position goes there; the grab then brings the item's grip point into the hand.
    engine::Vec3 offset = hand->grabZone->position() - item->transform()->position();
    item->transform()->SetPosition(item->transform()->position() + engine::Vec3{offset.x, offset.y, 0});
    item->rb->SetVelocity({0, 0});
    return item;
  }
  // The record of the one autosave file on disk, as the menu reads it.
  static game::AutoSaveData TheOnlyAutosave() {
    auto files = engine::Files::List(game::AutosaveManager::Instance()->autosaveFolderPath, "*.bautosave");
    if (!files || files->size() != 1u) {
      ADD_FAILURE() << "one autosave file is written";
      return {};
    }
    auto text = engine::Files::ReadText(files->front(), game::FileLimits::kAutosaveBytes);
    auto data = text ? engine::Records::FromJson<game::AutoSaveData>(*text)
                     : engine::Result<game::AutoSaveData>::Fail(text.error());
    EXPECT_TRUE(data) << data.error();
    return data ? *data : game::AutoSaveData{};
  }
  static game::LivingPart* Part(game::HumanoidBehaviour* body, const std::string& name) {
    for (auto& part : body->bodyPartsBeh)
      if (part && part->gameObject()->name == name) return part.get();
    return nullptr;
  }

  engine::TestEngine engine;
  game::HumanoidBehaviour* body = nullptr;
};

}  // namespace content::testing
