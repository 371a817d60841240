/*
 * Loads the sandbox scene headless, plays it through injected mouse and keyboard input, and checks
 * what the game objects and their managers hold afterwards. World positions and widget corners are
 * turned into pointer positions, input is injected, and a frame is stepped before any result is
 * read, since input takes effect only as the engine steps. Most props are made by SpawnAt through
 * the spawn manager rather than dragged from the menu; a separate test covers the drag. Action
 * history, open menus, bound buttons and stun state live in singletons that the tests read
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Explosives.h"
#include "content/catalogue/Grenades.h"
#include "content/catalogue/LogicItems.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Vignette.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/ShakeManager.h"
#include "game/core/StunManager.h"
#include "game/core/UIButtonsManager.h"
#include "game/core/UIGameButtonBehaviour.h"
#include "game/items/devices/Altimeter.h"
#include "game/items/devices/ILogicValue.h"
#include "game/items/devices/LampBehaviour.h"
#include "game/items/devices/LogicSocket.h"
#include "game/items/devices/NumberCell.h"
#include "game/scene/Inventory.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextMenu.h"
#include "game/tools/DragCell.h"
#include "game/tools/WireBehaviour.h"
#include "tests/content/scenes/HeadlessScreen.h"

namespace content {
namespace {

using engine::Vec2;

// The sandbox's own controls, pressed through injected mouse input at 1280 x 720.
class SandboxControlsTest : public ::testing::Test {
 protected:
  // The scene has to be registered before it can be loaded by name, and drawing has to be running
  // before either. A fatal failure inside a helper returns only from that helper, so the macro is
  // what stops SetUp here. The second of stepping lets the scene start up before a test touches
  // it.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::StartHeadlessDrawing());
    RegisterSandboxScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepSeconds(1);
  }
  // Runs even when an assertion ended the test early, so drawing does not stay attached to the
  // frame loop for the next test.
  void TearDown() override { engine::Graphics::DetachFromFrameLoop(); }

  // Drops the depth and projects with the camera as it stands now. The result goes stale once the
  // view pans or zooms, so take it just before the press.
  static Vec2 ToScreen(engine::Vec3 world) {
    engine::Vec3 s = game::CameraMovement::mainCamera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // Injects the move before the button and steps once, so the press lands at the new place within
  // a single frame. The button stays held until ReleaseMouse, which is what lets DragTo follow.
  void PressAt(Vec2 screen) {
    engine::Input::InjectMouseMove(screen);
    engine::Input::InjectMouseButton(0, true);
    engine.StepFrame();
  }
  void ReleaseMouse() {
    engine::Input::InjectMouseButton(0, false);
    engine.StepFrame();
  }
  // Walks in a straight line from wherever the pointer is and leaves the buttons alone. With 10
  // frames the first step covers a tenth of the way and the last one reaches the target. It needs
  // at least one frame to move at all.
  void DragTo(Vec2 screen, int frames) {
    Vec2 from = engine::Input::mousePosition();
    for (int i = 1; i <= frames; ++i) {
      engine::Input::InjectMouseMove(from + (screen - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      engine.StepFrame();
    }
  }
  // Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (100, 40) and (180, 80)
  // give (140, 60). The corners are used as screen pixels without conversion. A null button fails
  // the test but returns only from this helper, so the caller runs on.
  void ClickObject(engine::GameObject* button) {
    ASSERT_NE(button, nullptr);
    auto corners = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
    PressAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    ReleaseMouse();
  }
  // Looks the button up by its object name, not by the caption it shows; ChooseEntry is the one
  // that goes by caption.
  void Click(const std::string& name) {
    engine::GameObject* button = engine::GameObject::Find(name);
    ASSERT_NE(button, nullptr) << name;
    ClickObject(button);
  }
  // Opens the body's menu with a double tap and presses the entry with that caption.
  void ChooseEntry(game::PhysicalBehaviour* body, const std::string& caption) {
    // Taken once for both taps, so they fall on the same spot even if the body moves between them.
    // Let a dropped body come to rest before calling this.
    Vec2 at = ToScreen(body->transform()->position());
    for (int i = 0; i < 2; ++i) {
      PressAt(at);
      ReleaseMouse();
    }
    ASSERT_TRUE(game::ContextMenu::isContextOpened);
    // The entry's corners are measured after this wait, so the press aims at where the entry
    // stands by then.
    engine.StepSeconds(0.2);
    engine::GameObject* menu = engine::GameObject::Find("Context Menu");
    ASSERT_NE(menu, nullptr);
    // The caption sits on a child of the entry, so the press goes to the text's parent. The first
    // match ends the search, and the failure below is reached only when no caption matches.
    for (auto* text : menu->GetComponentsInChildren<engine::Text>())
      if (text->text == caption) return ClickObject(text->transform()->parent()->gameObject());
    FAIL() << "no entry " << caption;
  }
  // Spawn returns nothing, so the new body is found by comparing the bodies before and after.
  // Matching the item id alone could pick an older body of the same kind. The result is null when
  // nothing new with that id appeared, which callers check.
  game::PhysicalBehaviour* SpawnAt(int32_t itemId, engine::Vec3 world) {
    // Spawn is given no position: the pointer has to be over the wanted place, and a frame
    // stepped, before it is called.
    engine::Input::InjectMouseMove(ToScreen(world));
    engine.StepFrame();
    std::vector<game::PhysicalBehaviour*> before = engine::FindObjectsOfType<game::PhysicalBehaviour>();
    game::SpawnManager::Instance->Select(game::ItemCatalogue::Find(itemId));
    game::SpawnManager::Instance->Spawn();
    for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
      if (p->itemID == itemId && std::find(before.begin(), before.end(), p) == before.end()) return p;
    return nullptr;
  }
  // Takes the first socket facing the given way. Without one it records a failure and returns the
  // origin, so the test carries on but cannot pass.
  static engine::Vec3 SocketAt(game::PhysicalBehaviour* item, game::SocketDirection direction) {
    for (auto* socket : item->GetComponentsInChildren<game::LogicSocket>(true))
      if (socket->direction == direction) return socket->transform()->position();
    ADD_FAILURE() << "no socket";
    return {};
  }
  // Made anew for each test, as the fixture is. The name does not hide the namespace: before "::"
  // the language looks up only namespaces and types, so engine::Input still works beside
  // engine.StepFrame().
  engine::TestEngine engine;
};

TEST_F(SandboxControlsTest, UndoTakesBackTheNewestSpawnAndClearWorldAsksFirst) {
  // Held as Refs because the test must ask later whether the bodies still exist; a Ref tests false
  // once its object is destroyed, which a raw pointer could not tell.
  engine::Ref<game::PhysicalBehaviour> first = SpawnAt(kWoodenCrateId, {-1.5f, 2.0f, 0});
  engine::Ref<game::PhysicalBehaviour> second = SpawnAt(kMetalBarrelId, {1.0f, 2.0f, 0});
  ASSERT_TRUE(first && second);
  Click("Undo");
  engine.StepFrame();
  EXPECT_FALSE(second) << "the newest spawn went";
  EXPECT_TRUE(first);

  Click("Clear World");
  engine.StepSeconds(0.5);  // the question pops up
  EXPECT_TRUE(first) << "nothing goes before the answer";
  Click("Positive");
  engine.StepFrame();
  EXPECT_FALSE(first);
  // Looks through the whole scene, not just the two spawned here, so props the scene came with
  // count as well.
  EXPECT_TRUE(engine::FindObjectsOfType<game::PhysicalBehaviour>().empty()) << "the dropped props went too";
}

TEST_F(SandboxControlsTest, DeleteFromTheContextMenuRemovesTheBody) {
  engine::Ref<game::PhysicalBehaviour> crate = SpawnAt(kWoodenCrateId, {-1.3f, 3.0f, 0});
  // Lets the falling crate settle, since ChooseEntry aims both taps at a single position.
  engine.StepSeconds(2);
  ChooseEntry(crate.get(), "Delete");
  engine.StepFrame();
  EXPECT_FALSE(crate);
  EXPECT_FALSE(game::ContextMenu::isContextOpened);
}

// Both items rest on the floor; the input holds no value until the cable brings one.
TEST_F(SandboxControlsTest, ADataCableCarriesAnAltimetersReadingIntoANumberCell) {
  game::PhysicalBehaviour* altimeter = SpawnAt(kAltimeterId, {-2.0f, 1.0f, 0});
  game::PhysicalBehaviour* cell = SpawnAt(kNumberCellId, {1.5f, 1.0f, 0});
  ASSERT_TRUE(altimeter && cell);
  engine.StepSeconds(2);
  auto* number = cell->GetComponent<game::NumberCell>();
  ASSERT_TRUE(number->input);
  EXPECT_FALSE(number->input->CurrentValue);
  Click("Data");
  PressAt(ToScreen(SocketAt(altimeter, game::SocketDirection::Output)));
  DragTo(ToScreen(SocketAt(cell, game::SocketDirection::Input)), 10);
  ReleaseMouse();
  engine.StepFrames(3);
  auto& wires = game::ActionManager::Instance()->createdWires;
  ASSERT_EQ(wires.size(), 1u);
  // Tells the kind of cable apart: a count of one would also be met by a signal wire.
  EXPECT_TRUE(wires.front()->isDataWire());
  EXPECT_TRUE(wires.front()->gameObject()->activeSelf()) << "drawn data cables stay in view";
  // The socket holds a general logic value. The cast gives null both for an empty socket and for a
  // value of another kind, so the one check below covers both.
  auto value = std::dynamic_pointer_cast<const game::NumberValue>(number->input->CurrentValue);
  ASSERT_TRUE(value) << "a number arrived";
  // Compared with the altimeter's own reading rather than a fixed height, so the test does not
  // depend on where exactly the item settles.
  EXPECT_FLOAT_EQ(value->Value, altimeter->GetComponent<game::Altimeter>()->currentHeight);
}

// Writes sandbox_game_buttons.png beside the test program: a bound button at the right edge.
// The sources a player switches by hand offer the button: the impact detector and the
// activator alike; each press of the button switches the lamp the source is wired to.
TEST_F(SandboxControlsTest, ABoundGameButtonSignalsAlongTheItemsCableAndSwitchesALamp) {
  int round = 0;
  for (int32_t sourceId : {kImpactDetectorId, kActivatorId}) {
    SCOPED_TRACE(sourceId);
    // Nothing is removed between rounds, so the second pair stands five units to the right: source
    // and lamp at -2 and 1 first, then at 3 and 6. The increment comes after the use, so the first
    // offset is 0.
    float x = round++ * 5.0f;
    game::PhysicalBehaviour* source = SpawnAt(sourceId, {-2.0f + x, 0.4f, 0});
    game::PhysicalBehaviour* lamp = SpawnAt(kLampId, {1.0f + x, 0.6f, 0});
    ASSERT_TRUE(source && lamp);
    engine.StepSeconds(1.5);
    auto* light = lamp->GetComponent<game::LampBehaviour>();
    ASSERT_FALSE(light->isLit());
    // Counted afresh in each round because the cable of the round before is still in the list.
    size_t wiresBefore = game::ActionManager::Instance()->createdWires.size();
    Click("Signal");
    PressAt(ToScreen(source->transform()->position()));
    DragTo(ToScreen(lamp->transform()->position()), 10);
    ReleaseMouse();
    ASSERT_EQ(game::ActionManager::Instance()->createdWires.size(), wiresBefore + 1);
    engine.StepFrames(2);
    EXPECT_TRUE(game::ActionManager::Instance()->createdWires.back()->gameObject()->activeSelf())
        << "a signal cable stays in view once drawn";
    // Puts the signal tool away, so the double tap in ChooseEntry is not made with it in hand.
    Click("Move");

    game::UIButtonsManager* buttons = game::UIButtonsManager::Instance;
    ASSERT_NE(buttons, nullptr);
    // The caption counts on from the buttons already bound: with 0 bound the new one reads "Button
    // 1", and in the second round "Button 2".
    size_t bound = buttons->bindedButtons.size();
    ChooseEntry(source, "Bind button");
    ASSERT_EQ(buttons->bindedButtons.size(), bound + 1);
    game::UIGameButtonBehaviour* button = buttons->bindedButtons.back().get();
    EXPECT_EQ(button->text->text, "Button " + std::to_string(bound + 1));
    EXPECT_TRUE(engine::GameObject::Find("Game Buttons")) << "the panel opens with its first button";
    engine.StepFrames(2);
    ClickObject(button->gameObject());
    engine.StepFrames(2);
    EXPECT_TRUE(light->isLit());
    // Taken in the first round only, while a single button is bound and its lamp is lit.
    if (sourceId == kImpactDetectorId) {
      auto shot = engine::Graphics::Screenshot("sandbox_game_buttons.png");
      EXPECT_TRUE(shot.ok()) << shot.error();
    }
    engine.StepSeconds(0.2);
    ClickObject(button->gameObject());
    engine.StepFrames(2);
    EXPECT_FALSE(light->isLit()) << "the next press switches it off";
  }
}

// Press, the first motion and the way out all within one frame, released two frames on:
// the cell under the press spawns its own item, never a neighbour's.
TEST_F(SandboxControlsTest, AQuickDragOutOfEachOfTenCellsSpawnsThatCellsItem) {
  std::vector<game::DragCell*> cells;
  // Gathers the first ten cells that hold an item and can really be pressed. A cell may be active
  // and still be scrolled out of its list, so its middle must also pass the masks.
  for (const auto& cell : game::Inventory::Instance->spawnedCells)
    if (cell && cell->itemData && cell->gameObject()->activeInHierarchy() && cells.size() < 10) {
      auto c = cell->GetComponent<engine::RectTransform>()->GetWorldCorners();
      Vec2 middle{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
      if (engine::Clipping::PassesMasks(cell->gameObject(), middle, nullptr)) cells.push_back(cell.get());
    }
  ASSERT_EQ(cells.size(), 10u);
  auto& created = game::ActionManager::Instance()->createdObjects;
  for (size_t i = 0; i < cells.size(); ++i) {
    game::DragCell* cell = cells[i];
    SCOPED_TRACE(cell->itemData->itemName);
    auto c = cell->GetComponent<engine::RectTransform>()->GetWorldCorners();
    Vec2 from{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    // Targets lie one unit apart, from -4 to 5, so the items are not dropped on top of one
    // another.
    Vec2 to = ToScreen({-4.0f + static_cast<float>(i), 3.0f, 0});
    size_t before = created.size();
    // Four events go in before one step, and their order is the point. By the end of the frame the
    // pointer is already far from the cell, so a game that looked only at the last position would
    // miss the cell or choose a neighbour.
    engine::Input::InjectMouseMove(from);
    engine::Input::InjectMouseButton(0, true);
    engine::Input::InjectMouseMove(from + Vec2{30, 6});
    engine::Input::InjectMouseMove((from + to) * 0.5f);
    engine.StepFrame();
    engine::Input::InjectMouseMove(to);
    engine.StepFrame();
    ReleaseMouse();
    ASSERT_EQ(created.size(), before + 1);
    // New objects are added at the end, so the last entry is the one this drag made.
    auto* spawned = created.back()->GetComponent<game::PhysicalBehaviour>();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->itemID, cell->itemData->itemId);
  }
}

// A press on the socket and a drag begun within the same frame draw the cable, as a slow
// held press does.
TEST_F(SandboxControlsTest, AQuickPressAndDragOnADataSocketDrawsADataCable) {
  game::PhysicalBehaviour* altimeter = SpawnAt(kAltimeterId, {-2.0f, 1.0f, 0});
  game::PhysicalBehaviour* cell = SpawnAt(kNumberCellId, {1.5f, 1.0f, 0});
  ASSERT_TRUE(altimeter && cell);
  engine.StepSeconds(2);
  Click("Data");
  Vec2 from = ToScreen(SocketAt(altimeter, game::SocketDirection::Output));
  Vec2 to = ToScreen(SocketAt(cell, game::SocketDirection::Input));
  engine::Input::InjectMouseMove(from);
  engine::Input::InjectMouseButton(0, true);
  // The frame ends with the pointer 30 percent along the way: from x 400 to 600 it would stand at
  // 460. The cable must still start at the socket where the button went down.
  engine::Input::InjectMouseMove(from + (to - from) * 0.3f);
  engine.StepFrame();
  engine::Input::InjectMouseMove(to);
  engine.StepFrame();
  ReleaseMouse();
  engine.StepFrames(3);
  auto& wires = game::ActionManager::Instance()->createdWires;
  ASSERT_EQ(wires.size(), 1u);
  EXPECT_TRUE(wires.front()->isDataWire());
  EXPECT_NE(engine::Camera::main(), nullptr);
}

// Back (Escape) shuts the context menu first, then the options window; the sandbox stays.
// Only a Back with nothing open leaves for the menu.
TEST_F(SandboxControlsTest, EscapeWithAContextMenuOpenClosesTheMenuAndStaysInTheSandbox) {
  // The last Escape loads the menu by name, and SetUp registers only the sandbox.
  RegisterMenuScene();
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {0.5f, 1.0f, 0});
  ASSERT_NE(crate, nullptr);
  engine.StepSeconds(1.5);
  Vec2 at = ToScreen(crate->transform()->position());
  // The double tap is written out here because ChooseEntry would go on to press an entry and shut
  // the menu itself.
  for (int i = 0; i < 2; ++i) {
    PressAt(at);
    ReleaseMouse();
  }
  ASSERT_TRUE(game::ContextMenu::isContextOpened);
  engine.StepSeconds(0.3);
  engine::Input::InjectKey(engine::KeyCode::Escape, true);
  engine.StepFrame();
  engine::Input::InjectKey(engine::KeyCode::Escape, false);
  // Long enough for a change of scene to show, so finding the sandbox still active is not just a
  // matter of looking too early.
  engine.StepSeconds(2);
  EXPECT_FALSE(game::ContextMenu::isContextOpened);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kSandboxScene);

  // A window in front goes the same way.
  Click("Options");
  engine.StepSeconds(0.5);
  // Stands in for the whole window: it is active in the hierarchy only while the window is. The
  // pointer is used again after the closing, which relies on the window being hidden and not
  // destroyed.
  engine::GameObject* close = engine::GameObject::Find("Close Options");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->activeInHierarchy());
  engine::Input::InjectKey(engine::KeyCode::Escape, true);
  engine.StepFrame();
  engine::Input::InjectKey(engine::KeyCode::Escape, false);
  engine.StepSeconds(1);
  EXPECT_FALSE(close->activeInHierarchy()) << "the options closed";
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kSandboxScene);

  engine::Input::InjectKey(engine::KeyCode::Escape, true);
  engine.StepFrame();
  engine::Input::InjectKey(engine::KeyCode::Escape, false);
  engine.StepSeconds(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kMenuScene);
}

TEST_F(SandboxControlsTest, AnExplosionInViewShakesTheCamera) {
  auto* shake = game::ShakeManager::Instance;
  ASSERT_NE(shake, nullptr) << "on the camera rig";
  engine::Transform* camera = game::CameraMovement::mainCamera->transform();
  // The camera hangs under the shaken rig, so an offset of the rig moves the view without touching
  // the camera's own position.
  ASSERT_EQ(camera->parent(), shake->transform());
  game::PhysicalBehaviour* bomb = SpawnAt(kBombId, {2.0f, 1.0f, 0});
  ASSERT_NE(bomb, nullptr);
  engine.StepSeconds(1);
  ChooseEntry(bomb, "Activate");
  float largest = 0;
  // Waits up to 400 frames for the fuse and stops at the first frame with an offset, so the value
  // kept is that first offset and not the peak.
  for (int i = 0; i < 400 && largest == 0; ++i) {
    engine.StepFrame();
    largest = std::max(largest, shake->transform()->localPosition().magnitude());
  }
  EXPECT_GT(largest, 0.0f);
  engine.StepSeconds(3);
  // Exactly zero, not merely small: any leftover would leave the view shifted for good.
  EXPECT_EQ(shake->transform()->localPosition().magnitude(), 0.0f) << "back at rest";
}

TEST_F(SandboxControlsTest, AFlashbangInViewStunsThePlayersView) {
  game::StunManager* stun = game::StunManager::Instance;
  ASSERT_NE(stun, nullptr);
  ASSERT_NE(stun->vignette, nullptr) << "the stun darkens the scene's post-processing volume";
  game::PhysicalBehaviour* grenade = SpawnAt(kFlashbangId, {1.5f, 1.0f, 0});
  ASSERT_NE(grenade, nullptr);
  engine.StepSeconds(1);
  ChooseEntry(grenade, "Activate");
  float darkest = 0;
  for (int i = 0; i < 300 && !stun->isAlreadyStunned; ++i) engine.StepFrame();
  ASSERT_TRUE(stun->isAlreadyStunned);
  // The darkness may rise and fade, so the peak over 60 frames is kept instead of one reading at a
  // guessed moment.
  for (int i = 0; i < 60; ++i) {
    engine.StepFrame();
    darkest = std::max(darkest, stun->vignette->intensity.value);
  }
  EXPECT_GT(darkest, 0.3f);
  engine.StepSeconds(4);
  // The flag and the vignette are checked separately, since clearing one would not prove that the
  // other is back to rest.
  EXPECT_FALSE(stun->isAlreadyStunned);
  EXPECT_EQ(stun->vignette->intensity.value, 0.0f);
}

}  // namespace
}  // namespace content
