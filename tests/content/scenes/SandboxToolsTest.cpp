/*
 * Plays the sandbox scene with injected mouse input and checks what the tools, time buttons,
 * options, wires, pins and menus do to the game's state. The fixture loads the scene anew and runs
 * it for two seconds before a test body starts. A test then spawns crates, turns world points into
 * screen points for the current camera, presses and drags there, and reads the result from
 * singletons such as ToolsManager, DragTool and ActionManager. Positions have to be read after the
 * bodies come to rest or time is stopped, since a press lands on a screen point and not on an
 * object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <string>
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "content/scenes/SandboxScene.h"
#include "SandboxPointer.h"
#include "engine/input/Input.h"
#include "game/core/Settings.h"
#include "engine/ui/Text.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/TimeManager.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextMenu.h"
#include "game/tools/DragTool.h"
#include "game/tools/Pin.h"
#include "game/tools/RemovableWire.h"
#include "game/tools/WireBehaviour.h"
#include "game/tools/ToolsManager.h"
#include "tests/content/scenes/HeadlessScreen.h"

namespace content {
namespace {

using engine::Vec2;

// The sandbox drawn headless at 1280 x 720 and played through injected mouse input.
class SandboxToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion in a helper returns from that helper alone, so this wrapper is what stops
    // the set-up when drawing can't start.
    ASSERT_NO_FATAL_FAILURE(testing::StartHeadlessDrawing());
    // Registration comes before the load, which asks for the scene by its constant.
    RegisterSandboxScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepSeconds(2);
  }
  // Runs while the engine member still exists, because the fixture's members are destroyed only
  // after TearDown.
  void TearDown() override { engine::Graphics::DetachFromFrameLoop(); }

  // Puts the point on the plane z = 0 and drops the depth. The answer holds for the camera's place
  // and zoom at the moment of the call, so convert again after either changes.
  static Vec2 ToScreen(Vec2 world) {
    engine::Vec3 s = game::CameraMovement::mainCamera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // A snapshot of the position: a body that moves later has to be asked again.
  static Vec2 At(const game::PhysicalBehaviour* body) {
    engine::Vec3 p = body->transform()->position();
    return {p.x, p.y};
  }
  void PressAt(Vec2 screen) { pointer.PressAt(screen); }
  void ReleaseMouse() { pointer.Release(); }
  void MoveTo(Vec2 screen, int frames) { pointer.MoveTo(screen, frames); }
  // Finds the button by object name and taps the middle of its rectangle. Corners 0 and 2 are
  // diagonally opposite, so their average is the centre: corners at (100, 20) and (180, 60) give a
  // press at (140, 40). The assertions here end only the helper, not the test that called it.
  void Click(const std::string& buttonName) {
    engine::GameObject* button = engine::GameObject::Find(buttonName);
    ASSERT_NE(button, nullptr) << buttonName;
    auto corners = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
    PressAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    ReleaseMouse();
  }
  // The object the spawn adds: instance ids order objects within one scene load only.
  game::PhysicalBehaviour* SpawnAt(int32_t itemId, Vec2 world) {
    // Spawn takes no position and uses the pointer's, so the pointer moves first and a frame
    // passes for the move to be taken in.
    engine::Input::InjectMouseMove(ToScreen(world));
    engine.StepFrame();
    // The bodies present before the spawn. Whatever has the right item id afterwards and isn't in
    // this list is the new one, even with several crates of the same id about.
    std::vector<game::PhysicalBehaviour*> before = engine::FindObjectsOfType<game::PhysicalBehaviour>();
    game::SpawnManager::Instance->Select(game::ItemCatalogue::Find(itemId));
    game::SpawnManager::Instance->Spawn();
    for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
      if (p->itemID == itemId && std::find(before.begin(), before.end(), p) == before.end()) return p;
    // Reached when the spawn added no body with this id.
    return nullptr;
  }
  // Declared before the pointer, which is built from it; members are constructed in this order and
  // destroyed in reverse.
  engine::TestEngine engine;
  testing::SandboxPointer pointer{engine};
};

TEST_F(SandboxToolsTest, TheToolBarSwitchesToolsAndStopsTime) {
  game::ToolsManager* tools = game::ToolsManager::Instance;
  ASSERT_NE(tools, nullptr);
  ASSERT_TRUE(game::DragTool::Instance->enabled()) << "the move tool is on at start";
  Click("Interact");
  EXPECT_TRUE(tools->isInteractTool);
  EXPECT_FALSE(game::DragTool::Instance->enabled());
  // Pointer 0 belongs to the move tool and pointer 1 to the interact tool; they swap as the tool
  // changes.
  EXPECT_FALSE(tools->toolPointers[0]->activeSelf());
  EXPECT_TRUE(tools->toolPointers[1]->activeSelf());
  Click("Move");
  EXPECT_FALSE(tools->isInteractTool);
  EXPECT_TRUE(game::DragTool::Instance->enabled());
  EXPECT_TRUE(tools->toolPointers[0]->activeSelf());

  // One button does both: the first press takes the time scale from 1 to 0, the second brings it
  // back.
  Click("Pause");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(game::TimeManager::isPaused);
  Click("Pause");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Writes sandbox_spawn_and_throw.png beside the test program: a crate spawned at the
// pointer, picked up with the move tool and flung up and to the right, caught mid-flight.
TEST_F(SandboxToolsTest, ASpawnedCrateIsPickedUpAndThrown) {
  // Between the barrel and the brick, where it lands on the floor.
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {-1.3f, 3.0f});
  ASSERT_NE(crate, nullptr);
  engine.StepSeconds(2.5);
  // Near standstill is required before the rest position is read, or the press below could miss a
  // crate still falling.
  ASSERT_LT(crate->rb->velocity().magnitude(), 0.1f) << "it landed";
  Vec2 rest = At(crate);

  PressAt(ToScreen(rest));
  ASSERT_EQ(game::DragTool::draggedObject.get(), crate->gameObject());
  // A slow lift, then a quick stroke: 2 units in 20 frames is 0.1 a frame, while 2 units sideways
  // in 8 frames is 0.25. The speed at the release is what throws the crate.
  MoveTo(ToScreen({rest.x, rest.y + 2.0f}), 20);
  MoveTo(ToScreen({rest.x + 2.0f, rest.y + 3.0f}), 8);
  ReleaseMouse();
  EXPECT_FALSE(game::DragTool::draggedObject);
  EXPECT_GT(crate->rb->velocity().x, 3.0f) << "thrown to the right";
  engine.StepFrames(5);
  EXPECT_GT(At(crate).y, rest.y + 2.0f) << "in the air";
  // Dragging with the mouse can also pan the view, so an unmoved camera shows that the crate took
  // the whole gesture.
  EXPECT_EQ(game::CameraMovement::mainCamera->transform()->position().x, 0.0f) << "the drag did not pan";

  auto shot = engine::Graphics::Screenshot("sandbox_spawn_and_throw.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
}

TEST_F(SandboxToolsTest, InStoppedTimeACrateIsCarriedAndStaysPut) {
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {-1.3f, 3.0f});
  ASSERT_NE(crate, nullptr);
  Click("Pause");
  // Read after the pause, so the crate hangs still in the air and the press finds it there.
  Vec2 start = At(crate);
  PressAt(ToScreen(start));
  MoveTo(ToScreen({start.x + 2, start.y + 1}), 5);
  ReleaseMouse();
  // Thirty further frames would show any fall or leftover speed. From x = -1.3 the crate has to
  // stay within 0.05 of 0.7.
  engine.StepFrames(30);
  EXPECT_NEAR(At(crate).x, start.x + 2, 0.05);
  EXPECT_NEAR(At(crate).y, start.y + 1, 0.05);
}

TEST_F(SandboxToolsTest, SlowMotionButtonAndSpeedLabel) {
  Click("Slow");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
  engine::GameObject* speed = engine::GameObject::Find("Speed");
  ASSERT_NE(speed, nullptr);
  // The label is the time scale in percent with the sign on its own line: 0.2 becomes 20, a line
  // break, then %.
  EXPECT_EQ(speed->GetComponentInChildren<engine::Text>()->text, "20\n%");
  Click("Slow");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// Writes sandbox_options.png beside the test program: the options window over the sandbox.
TEST_F(SandboxToolsTest, TheOptionsWindowOpensAndItsSwitchesAreStored) {
  EXPECT_TRUE(engine::Prefs::HasKey("Gore")) << "stored as the scene was created";
  EXPECT_TRUE(game::Settings::isCameraShakingEnabled);
  // A null from Find stands for a window that isn't showing, here and again after Close Options.
  EXPECT_EQ(engine::GameObject::Find("Options Window"), nullptr) << "hidden until asked for";
  Click("Options");
  ASSERT_NE(engine::GameObject::Find("Options Window"), nullptr);
  Click("Camera shake");
  EXPECT_FALSE(game::Settings::isCameraShakingEnabled);
  // The default of -1 keeps a missing key apart from a stored 0.
  EXPECT_EQ(engine::Prefs::GetInt("CameraShaking", -1), 0);
  engine.StepFrames(2);
  auto shot = engine::Graphics::Screenshot("sandbox_options.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
  Click("Close Options");
  EXPECT_EQ(engine::GameObject::Find("Options Window"), nullptr);
}

TEST_F(SandboxToolsTest, ARopeIsDrawnBetweenTwoCratesAndRemovedByItsHandle) {
  game::PhysicalBehaviour* left = SpawnAt(kWoodenCrateId, {-2.5f, 1.0f});
  game::PhysicalBehaviour* right = SpawnAt(kWoodenCrateId, {1.5f, 1.0f});
  // Both crates come to rest first, as the rope is drawn from and to the places they have at that
  // moment.
  engine.StepSeconds(1.5);
  Click("Rope");
  // The press picks the first end, the release over the other crate picks the second.
  PressAt(ToScreen(At(left)));
  MoveTo(ToScreen(At(right)), 10);
  ReleaseMouse();
  ASSERT_EQ(game::ActionManager::Instance()->createdWires.size(), 1u);
  // A Ref and not a plain pointer, since the rope is destroyed later in the test and the Ref then
  // reads as false.
  engine::Ref<game::WireBehaviour> rope = game::ActionManager::Instance()->createdWires.front();
  EXPECT_EQ(rope->wireType, game::WireType::Rope);
  EXPECT_EQ(rope->secondConnectionBehaviour.get(), right);
  engine.StepFrames(2);
  // Seventeen points make sixteen short segments, where a straight line would need just two
  // points.
  EXPECT_EQ(rope->lr->positionCount(), 17) << "drawn as a curve";
  // The handle is made along with the rope but stays inactive until the Remove tool is chosen.
  auto* handle = rope->GetComponent<game::RemovableWire>()->createdDeleter.get();
  ASSERT_NE(handle, nullptr);
  EXPECT_FALSE(handle->gameObject()->activeSelf());

  Click("Remove");
  EXPECT_TRUE(handle->gameObject()->activeSelf());
  engine::Vec3 at = handle->transform()->position();
  PressAt(ToScreen({at.x, at.y}));
  ReleaseMouse();
  EXPECT_FALSE(rope) << "tapped away";
  Click("Move");
  // Going back to another tool has to leave the deleting mode too.
  EXPECT_FALSE(game::ToolsManager::Instance->isWireDeleting);
}

TEST_F(SandboxToolsTest, APinJoinsTwoOverlappingCrates) {
  // With time stopped the overlapping crates neither fall nor push each other apart before the pin
  // goes in.
  Click("Pause");
  game::PhysicalBehaviour* lower = SpawnAt(kWoodenCrateId, {-1.0f, 1.0f});
  game::PhysicalBehaviour* upper = SpawnAt(kWoodenCrateId, {-0.6f, 1.3f});
  Click("Pin");
  // Halfway between the two centres, (-1.0, 1.0) and (-0.6, 1.3), so the point lies within both
  // crates.
  PressAt(ToScreen({-0.8f, 1.15f}));
  ReleaseMouse();
  ASSERT_EQ(game::ActionManager::Instance()->createdPins.size(), 1u);
  game::Pin* pin = game::ActionManager::Instance()->createdPins.front().get();
  // Which crate becomes the first body isn't fixed, so both orders pass.
  EXPECT_TRUE((pin->firstBody.get() == lower && pin->secondBody.get() == upper) ||
              (pin->firstBody.get() == upper && pin->secondBody.get() == lower));
  // The second press starts time again, and a second of physics then pulls on the joint.
  Click("Pause");
  engine.StepSeconds(1);
  EXPECT_TRUE(pin->joint) << "it holds";
}


// Writes sandbox_context_menu.png beside the test program: a crate's context menu.
TEST_F(SandboxToolsTest, ADoubleTapOpensACratesMenuAndAnEntryActsAndCloses) {
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {-1.3f, 3.0f});
  engine.StepSeconds(2);
  // Worked out once, so both taps land on the same spot, and no waiting comes between them that
  // could split the double tap.
  Vec2 at = ToScreen(At(crate));
  PressAt(at);
  ReleaseMouse();
  PressAt(at);
  ReleaseMouse();
  ASSERT_TRUE(game::ContextMenu::isContextOpened);
  engine.StepFrames(2);
  auto shot = engine::Graphics::Screenshot("sandbox_context_menu.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
  engine.StepSeconds(0.3);
  // Entries are found by their caption. The text is a child of the entry, so its parent is the
  // object to press.
  engine::GameObject* freeze = nullptr;
  for (auto* text : engine::GameObject::Find("Context Menu")->GetComponentsInChildren<engine::Text>())
    if (text->text == "Freeze") freeze = text->transform()->parent()->gameObject();
  ASSERT_NE(freeze, nullptr);
  auto corners = freeze->GetComponent<engine::RectTransform>()->GetWorldCorners();
  PressAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  ReleaseMouse();
  // Freezing makes the body static, so physics no longer moves it.
  EXPECT_EQ(crate->rb->bodyType(), engine::RigidbodyType2D::Static);
  EXPECT_FALSE(game::ContextMenu::isContextOpened);
}

// With the option on, drawing a cable shows a close view of what lies under the pointer;
// finishing the cable puts it away.
TEST_F(SandboxToolsTest, TheCableMagnifierShowsThePointersSurroundingsWhileACableIsDrawn) {
  game::PhysicalBehaviour* left = SpawnAt(kWoodenCrateId, {-2.5f, 1.0f});
  game::PhysicalBehaviour* right = SpawnAt(kWoodenCrateId, {1.5f, 1.0f});
  engine.StepSeconds(1.5);
  Click("Options");
  Click("Cable magnifier");
  ASSERT_TRUE(game::Settings::isWireCamera);
  Click("Close Options");
  Click("Rope");
  // The mouse stays down from here until the magnifier has been looked at, because the release
  // finishes the cable.
  PressAt(ToScreen(At(left)));
  MoveTo(ToScreen(At(right)), 10);
  engine::GameObject* magnifier = engine::GameObject::Find("Cable Magnifier");
  ASSERT_NE(magnifier, nullptr) << "shown while the cable is in hand";
  auto* view = magnifier->GetComponentInChildren<engine::RawImage>();
  // Gives null if the view shows any other kind of texture, which couldn't be read back this way.
  auto* picture = dynamic_cast<engine::RenderTexture*>(view->texture.get());
  ASSERT_NE(picture, nullptr);
  auto pixels = picture->ReadBack({0, 0, picture->width(), picture->height()});
  ASSERT_TRUE(pixels.ok()) << pixels.error();
  // Pixels lie row by row, so the middle one is at half the height times the width, plus half the
  // width. In a picture of 200 x 100 that is 50 * 200 + 100 = 10100.
  engine::Color centre = (*pixels)[static_cast<size_t>(picture->height() / 2 * picture->width() + picture->width() / 2)];
  engine::Color corner = (*pixels)[0];
  // The sum of the differences in red, green and blue, from 0 for equal colours up to 3 for black
  // against white.
  float apart = std::fabs(centre.r - corner.r) + std::fabs(centre.g - corner.g) + std::fabs(centre.b - corner.b);
  EXPECT_GT(apart, 0.2f) << "the crate under the pointer in the middle, the ground below it at the corner";
  EXPECT_GT(centre.g, centre.r) << "the crate wears the cable's green target tint";
  ReleaseMouse();
  EXPECT_EQ(engine::GameObject::Find("Cable Magnifier"), nullptr) << "put away with the finished cable";
}

}  // namespace
}  // namespace content
