#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Firearms.h"
#include "content/catalogue/Humans.h"
#include "content/scenes/SandboxScene.h"
#include "SandboxPointer.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenInfo.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Thing.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/HumanoidController.h"
#include "game/living/LivingPart.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/ContextButton.h"
#include "game/tools/ContextMenu.h"
#include "game/tools/DragTool.h"

namespace content {
namespace {

using engine::Vec2;
using game::HumanoidBehaviour;

// The catalogue human in the sandbox, spawned at the pointer right of the scene's props
// (facing right, the floor's top at y = 0) and played through injected mouse input.
class HumanMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::Reset();
    engine::ScreenInfo::SetSizeOverride(1280, 720);
    // Seen before: their pop-ups would stop time.
    engine::Prefs::SetInt("Tutorial#0", 1);
    engine::Prefs::SetInt("Tutorial#2", 1);
    RegisterSandboxScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepFrame();
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::ScreenInfo::ClearSizeOverride();
  }

  static Vec2 ToScreen(Vec2 world) { return testing::SandboxPointer::ToScreen(world); }
  static Vec2 At(const engine::Component* part) {
    engine::Vec3 p = part->transform()->position();
    return {p.x, p.y};
  }

  // The human dropped from the spawn menu with its feet just over the floor, given time
  // to settle on them.
  HumanoidBehaviour* SpawnHuman(float x = 8.0f) {
    pointer.PointAt(ToScreen({x, 1.5f}));
    std::vector<HumanoidBehaviour*> before = engine::FindObjectsOfType<HumanoidBehaviour>();
    game::SpawnManager::Instance->Select(game::ItemCatalogue::Find(kHumanId));
    game::SpawnManager::Instance->Spawn();
    HumanoidBehaviour* found = nullptr;
    for (auto* body : engine::FindObjectsOfType<HumanoidBehaviour>())
      if (std::find(before.begin(), before.end(), body) == before.end()) found = body;
    if (found) standing = Height(found);
    engine.StepSeconds(1);
    return found;
  }
  // The torso over the lowest foot.
  static float Height(const HumanoidBehaviour* body) { return body->transform()->position().y - body->LowestFootY(); }
  bool Upright(const HumanoidBehaviour* body) const { return std::abs(Height(body) - standing) <= 0.1f * standing; }

  void Tap(engine::Component* control) {
    auto corners = control->GetComponent<engine::RectTransform>()->GetWorldCorners();
    pointer.PressAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    pointer.Release();
  }

  // A double tap on the torso opens its menu; then the entry with this label is tapped.
  // With `open` false the menu is already open; with `closes` false the entry keeps it open
  // (it opens more entries).
  void Choose(HumanoidBehaviour* body, const std::string& label, bool closes = true, bool open = true) {
    if (open) {
      Vec2 torso = ToScreen(At(body));
      pointer.PressAt(torso);
      pointer.Release();
      pointer.PressAt(torso);
      pointer.Release();
      ASSERT_TRUE(game::ContextMenu::isContextOpened);
      engine.StepSeconds(0.3);
    }
    game::ContextButton* entry = nullptr;
    for (auto* button : engine::FindObjectsOfType<game::ContextButton>())
      if (button->text == label) entry = button;
    ASSERT_NE(entry, nullptr) << label;
    Tap(entry);
    EXPECT_NE(game::ContextMenu::isContextOpened, closes) << label;
  }

  // Steps `seconds`, failing at the first frame the body is down: knocked out, in the
  // fall pose or its torso below `share` of its standing height.
  void KeepsOnItsFeet(HumanoidBehaviour* body, double seconds, float share) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      engine.StepFrame();
      ASSERT_FALSE(body->mainLivingPart->isKnockout) << "frame " << frame;
      ASSERT_FALSE(body->isFalling) << "frame " << frame;
      ASSERT_GT(Height(body), share * standing) << "frame " << frame;
    }
  }

  engine::TestEngine engine;
  testing::SandboxPointer pointer{engine};
  float standing = 0.0f;
};

TEST_F(HumanMotionTest, ItStandsTenSecondsAtItsFullHeight) {
  HumanoidBehaviour* body = SpawnHuman();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(standing, 1.09f, 0.02f);
  for (int frame = 0; frame < 10 * 60; ++frame) {
    engine.StepFrame();
    ASSERT_TRUE(Upright(body)) << "frame " << frame << ": " << Height(body);
  }
  EXPECT_TRUE(body->isGrounded);
  EXPECT_NEAR(At(body).x, 8.0f, 0.2f) << "it stays where it was put";
}

TEST_F(HumanMotionTest, UnderControlItKeepsStanding) {
  HumanoidBehaviour* body = SpawnHuman();
  Choose(body, "Control");
  ASSERT_EQ(game::HumanoidController::Instance->humanBehaviour.get(), body);
  ASSERT_EQ(engine::Time::timeScale(), 1.0f);
  for (int frame = 0; frame < 10 * 60; ++frame) {
    engine.StepFrame();
    ASSERT_TRUE(Upright(body)) << "frame " << frame << ": " << Height(body);
  }
}

// Each from its own menu entry. The floor ends 22 units ahead of the spawn.
TEST_F(HumanMotionTest, WalkAndRunTakeItForwardOnItsFeet) {
  struct Case {
    const char* entry;
    double seconds;
    float distance;  // at least
  };
  for (const Case& c : {Case{"Walk", 10, 10.0f}, Case{"Run", 3, 9.0f}}) {
    SCOPED_TRACE(c.entry);
    engine::SceneManager::LoadScene(kSandboxScene);
    engine.StepFrame();
    HumanoidBehaviour* body = SpawnHuman();
    Choose(body, c.entry);
    int32_t pose = body->currentAnimationID;
    ASSERT_EQ(pose, std::string(c.entry) == "Walk" ? body->walkAnimationID : body->runAnimationID);
    float from = At(body).x;
    KeepsOnItsFeet(body, c.seconds, 0.75f);
    EXPECT_GE(At(body).x - from, c.distance) << "forward";
    EXPECT_EQ(body->currentAnimationID, pose);
  }
}

TEST_F(HumanMotionTest, AJumpFromThePanelLandsOnItsFeet) {
  HumanoidBehaviour* body = SpawnHuman();
  Choose(body, "Control");
  engine::Button* jump = nullptr;
  for (auto* button : engine::FindObjectsOfType<engine::Button>())
    if (button->gameObject()->name == "Jump" && button->gameObject()->activeInHierarchy()) jump = button;
  ASSERT_NE(jump, nullptr);
  float floorFoot = body->LowestFootY();
  Tap(jump);
  EXPECT_TRUE(body->isJumping);
  float top = floorFoot;
  for (int frame = 0; frame < 5 * 60; ++frame) {
    engine.StepFrame();
    top = std::max(top, body->LowestFootY());
    ASSERT_FALSE(body->mainLivingPart->isKnockout) << "frame " << frame;
  }
  EXPECT_GT(top - floorFoot, 0.5f) << "off the floor";
  EXPECT_TRUE(body->isGrounded);
  EXPECT_FALSE(body->isJumping);
  EXPECT_NE(body->currentAnimationID, HumanoidBehaviour::kJumpAnimationID) << "the landing ends the pose";
  EXPECT_TRUE(Upright(body)) << Height(body);
}

// Flung down from up high with the move tool, it is knocked out on the floor; later it
// gets up by itself.
TEST_F(HumanMotionTest, KnockedOutByAFallItGetsUpAgain) {
  HumanoidBehaviour* body = SpawnHuman();
  game::LivingPart* head = body->mainLivingPart.get();
  Vec2 torso = At(body);
  pointer.PressAt(ToScreen(torso));
  pointer.MoveTo(ToScreen({torso.x, torso.y + 4.0f}), 30);
  engine.StepSeconds(1);
  pointer.MoveTo(ToScreen({torso.x + 2.0f, torso.y + 1.0f}), 4);
  pointer.Release();
  for (int frame = 0; frame < 3 * 60 && !head->isKnockout; ++frame) engine.StepFrame();
  ASSERT_TRUE(head->isKnockout);
  // Up means standing two seconds on end, the get-up over.
  int upFor = 0;
  for (int frame = 0; frame < 20 * 60 && upFor < 2 * 60; ++frame) {
    engine.StepFrame();
    bool up = !head->isKnockout && !head->isTryingGetUp && Upright(body);
    upFor = up ? upFor + 1 : 0;
  }
  ASSERT_EQ(upFor, 2 * 60) << "it got up";
  EXPECT_FLOAT_EQ(head->forceDivider, 1.0f);
  EXPECT_FALSE(body->isAnimating) << "the get-up pose ended";
}

TEST_F(HumanMotionTest, HeldUpWithTheMoveToolItHangsWithoutFalling) {
  HumanoidBehaviour* body = SpawnHuman();
  Vec2 torso = At(body);
  pointer.PressAt(ToScreen(torso));
  ASSERT_TRUE(game::DragTool::draggedObject);
  auto* held = game::DragTool::draggedObject->GetComponent<game::LivingPart>();
  ASSERT_TRUE(held && held->humanBeh.get() == body) << "a part of the body";
  EXPECT_TRUE(body->isDragged);
  pointer.MoveTo(ToScreen({torso.x, torso.y + 3.0f}), 20);
  engine.StepSeconds(5);
  EXPECT_FALSE(body->isGrounded) << "off the floor";
  EXPECT_FALSE(body->isFalling);
  EXPECT_NE(body->currentAnimationID, HumanoidBehaviour::kFallAnimationID);
  pointer.Release();
  EXPECT_FALSE(body->isDragged);
}

TEST_F(HumanMotionTest, EverySlotOfThePoseTableIsAPoseTheBodyStrikes) {
  HumanoidBehaviour* body = SpawnHuman();
  ASSERT_EQ(body->animations.size(), 21u);
  // Poses that lift the feet would let the fall check take over from the pose under test;
  // a held body never falls.
  body->isDragged = true;
  for (size_t id = 0; id < body->animations.size(); ++id) {
    const HumanoidBehaviour::Animation& pose = body->animations[id];
    SCOPED_TRACE(pose.animationName);
    EXPECT_FALSE(pose.animationName.empty()) << "slot " << id;
    EXPECT_FALSE(pose.animatedParts.empty()) << "slot " << id;
    // Asked for twice in one frame (a patrolling zombie does), the pose is still struck.
    body->SetAnimation(static_cast<int32_t>(id));
    body->SetAnimation(static_cast<int32_t>(id));
    engine.StepFrames(3);
    EXPECT_EQ(body->GetAnimationStateInfo().name, pose.animationName);
    body->StopAnimation();
    engine.StepFrames(3);
  }
}

TEST_F(HumanMotionTest, APoseOutsideTheTableIsRefusedWithALogLine) {
  HumanoidBehaviour* body = SpawnHuman();
  int32_t size = static_cast<int32_t>(body->animations.size());
  for (int32_t id : {size, -2}) {
    engine::LogCapture log;
    body->SetAnimation(id);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Pose " + std::to_string(id) + " is not in the pose table"));
    EXPECT_EQ(body->currentAnimationID, -1);
    EXPECT_FALSE(body->isAnimating);
  }
  engine::LogCapture quiet;
  body->SetAnimation(-1);
  EXPECT_EQ(quiet.Count(engine::LogLevel::Warning), 0u) << "-1 is no pose";
  engine.StepSeconds(1);
  EXPECT_TRUE(Upright(body));
}

// The same sandbox drawn headless.
class HumanMotionDrawnTest : public HumanMotionTest {
 protected:
  void SetUp() override {
    engine::WindowOptions options;
    options.headless = true;
    ASSERT_TRUE(engine::Graphics::Init(options).ok());
    engine::Graphics::SetResolution(1280, 720);
    engine::Graphics::AttachToFrameLoop();
    HumanMotionTest::SetUp();
  }
  void TearDown() override {
    HumanMotionTest::TearDown();
    engine::Graphics::DetachFromFrameLoop();
  }
};

// Writes humans_standing_walking_holding.png beside the test program: one human standing,
// one walking, caught mid-step, and one aiming a catalogue pistol held in its hand.
TEST_F(HumanMotionDrawnTest, AStandingAWalkingAndAnArmedHumanAreDrawnOnTheirFeet) {
  // Clear of the scene's props; the walker goes last, with room ahead for its steps.
  HumanoidBehaviour* stander = SpawnHuman(4.2f);
  HumanoidBehaviour* holder = SpawnHuman(5.1f);
  HumanoidBehaviour* walker = SpawnHuman(6.0f);
  ASSERT_TRUE(stander && walker && holder);
  game::HandBehaviour* hand = nullptr;
  for (auto& part : holder->bodyPartsBeh)
    if (part->gameObject()->name == "LowerArmFront") hand = part->thisHandBehaviour.get();
  ASSERT_NE(hand, nullptr);
  // The arm raised in aim first; the pistol laid flat in its hand then points ahead.
  Choose(holder, "More Poses >", false);
  engine.StepSeconds(0.2);
  Choose(holder, "Aim", true, false);
  engine.StepSeconds(1);
  pointer.PointAt(ToScreen({9, 3}));
  game::SpawnManager::Instance->Select(game::ItemCatalogue::Find(kPistolId));
  game::SpawnManager::Instance->Spawn();
  game::Thing* pistol = nullptr;
  for (auto* thing : engine::FindObjectsOfType<game::Thing>())
    if (thing->GetComponent<game::PhysicalBehaviour>()->itemID == kPistolId) pistol = thing;
  ASSERT_NE(pistol, nullptr);
  engine::Vec3 offset = hand->grabZone->position() - pistol->GrabPosition();
  pistol->transform()->SetPosition(pistol->transform()->position() + engine::Vec3{offset.x, offset.y, 0});
  hand->TryGrab();
  engine.StepSeconds(0.5);
  ASSERT_EQ(hand->grabbed.get(), pistol->transform());

  Choose(walker, "Walk");
  engine.StepSeconds(0.6);
  ASSERT_TRUE(Upright(stander));
  ASSERT_GT(Height(walker), 0.75f * standing);
  ASSERT_TRUE(Upright(holder));
  ASSERT_TRUE(hand->joint) << "the pistol is still held";
  auto shot = engine::Graphics::Screenshot("humans_standing_walking_holding.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
}

}  // namespace
}  // namespace content
