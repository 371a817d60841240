/*
 * Plays mouse gestures against the selection manager and checks which bodies end up in its static
 * list and what colour they have. A press that rests long enough on empty world opens a rectangle,
 * dragging it adds the bodies it covers, and release closes it while the selection stays. The
 * remaining tests cover what keeps a rectangle from opening: short presses, early movement, a held
 * body, the interface and the canWork flag. Colours matter because a selected body is tinted and
 * needs its old colour back later.
 */
#include <string>

#include "ToolsFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Utility.h"
#include "game/tools/SelectingManager.h"

namespace game::testing {
namespace {

using engine::Color;
using engine::Vec2;

const Color kWood{0.6f, 0.4f, 0.2f, 1};

class SelectionTest : public ToolsFixture {
 protected:
  // The manager gets its rectangle and canvas before the first frame runs, so its start-up already
  // finds them.
  void AddServices() override {
    ToolsFixture::AddServices();
    auto* canvas = engine::Canvas::Create("Selection Canvas");
    rect = engine::GameObject::Create("Rectangle", canvas->transform())->AddComponent<engine::RectTransform>();
    // The rectangle's own image must not catch the pointer, or drawing it would look like a press
    // on the interface.
    rect->gameObject()->AddComponent<engine::Image>()->raycastTarget = false;
    selecting = tools->AddComponent<SelectingManager>();
    selecting->selectRect = rect;
    selecting->graphicRaycaster = canvas;
    StepFrames(1);
  }
  void TearDown() override { Utility::isHoldingUI = false; }

  // Without gravity the body stays where the test put it during the hold. The renderer is added
  // after the prop was spawned, so the body's spriteRenderer is set by hand.
  PhysicalBehaviour* Body(Vec2 at, Color color = kWood) {
    PhysicalBehaviour* body = SpawnProp(at);
    body->rb->SetGravityScale(0);
    auto* sprite = body->gameObject()->AddComponent<engine::SpriteRenderer>();
    sprite->color = color;
    body->spriteRenderer = sprite;
    return body;
  }
  bool Selected(PhysicalBehaviour* body) const { return SelectingManager::IsSelected(body); }
  // Presses on empty world at `from`, rests until the rectangle opens, and draws it to `to`.
  void DrawRectangle(Vec2 from, Vec2 to) {
    // The wait goes 0.05 s beyond the hold time so that frame rounding cannot leave it short.
    Press(from);
    StepSeconds(SelectingManager::kHoldSeconds + 0.05);
    DragTo(to, 5);
  }

  engine::RectTransform* rect = nullptr;
  SelectingManager* selecting = nullptr;
};

TEST_F(SelectionTest, AStillHoldOpensARectangleThatSelectsTheBodiesItCovers) {
  PhysicalBehaviour* inside = Body({3, 3});
  PhysicalBehaviour* outside = Body({-4, 3});
  DrawRectangle({1, 1.5f}, {5, 5});
  EXPECT_TRUE(selecting->isSelecting);
  EXPECT_TRUE(rect->gameObject()->activeSelf());
  EXPECT_TRUE(CameraMovement::isMovementBlocked);
  EXPECT_TRUE(Selected(inside));
  EXPECT_FALSE(Selected(outside));
  EXPECT_EQ(inside->spriteRenderer->color, selecting->selectedColor);
  EXPECT_FLOAT_EQ(inside->spriteRenderer->color.g, 50.0f) << "the tint is not clamped";
  // The colour from before the tint is kept on the body itself, which is what lets a later
  // clearing restore it.
  EXPECT_EQ(inside->savedColor, kWood);
  EXPECT_EQ(outside->spriteRenderer->color, kWood);

  // The rectangle now ends at {2, 2} and no longer reaches the body at {3, 3}: bodies are added
  // while drawing but not taken out.
  DragTo({2, 2}, 3);
  EXPECT_TRUE(Selected(inside)) << "shrinking lets nobody go";
  Release();
  EXPECT_FALSE(selecting->isSelecting);
  EXPECT_FALSE(rect->gameObject()->activeSelf());
  EXPECT_FALSE(CameraMovement::isMovementBlocked);
  EXPECT_TRUE(Selected(inside)) << "the selection outlasts the rectangle";
}

TEST_F(SelectionTest, DrawnUpAndLeftTheRectangleSelectsThatQuadrant) {
  PhysicalBehaviour* upLeft = Body({-3, 4});
  PhysicalBehaviour* downRight = Body({3, 0.5f});
  DrawRectangle({0, 2}, {-5, 6});
  // Direction is carried by the sign of the scale while the size stays positive. Going from x = 0
  // to -5 flips x, and going from y = 2 to 6 leaves y as it is.
  EXPECT_LT(rect->transform()->localScale().x, 0);
  EXPECT_GT(rect->transform()->localScale().y, 0);
  EXPECT_GT(rect->sizeDelta().x, 0);
  EXPECT_GT(rect->sizeDelta().y, 0);
  EXPECT_TRUE(Selected(upLeft));
  EXPECT_FALSE(Selected(downRight));
}

TEST_F(SelectionTest, PressesThatOpenNoRectangle) {
  struct Case {
    std::string name;
    std::function<void()> gesture;
  };
  const Case cases[] = {
      {"a tap", [&] { Press({1, 2}); Release(); StepSeconds(0.5); }},
      {"a hold shorter than the wait", [&] { Press({1, 2}); StepSeconds(0.2); Release(); StepSeconds(0.5); }},
      {"a pan before the wait", [&] {
         // The pointer moves 12 pixels before the hold time is over and the button stays down, so
         // the half second that follows must not count as a still hold.
         Press({1, 2});
         engine::Input::InjectMouseMove(ToScreen({1, 2}) + Vec2{12, 0});
         StepSeconds(0.5);
       }},
      {"a press on a body held by the move tool", [&] { Press({6, 6}); StepSeconds(0.5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicalBehaviour* kept = Body({-6, 6});
    // This body is what the last gesture presses; the other gestures press at {1, 2}, away from
    // it.
    Body({6, 6});
    // The list is filled directly, so the row does not depend on a rectangle having worked before.
    SelectingManager::selectedObjects = {kept};
    c.gesture();
    EXPECT_FALSE(selecting->isSelecting);
    EXPECT_TRUE(Selected(kept)) << "the old selection stays";
    // The last two gestures leave the button down; without this release the next row would begin
    // in the middle of a press.
    Release();
    StepFrames(2);
  }
}

TEST_F(SelectionTest, ANewRectangleFirstClearsTheOldSelectionAndRestoresItsColours) {
  PhysicalBehaviour* first = Body({3, 3});
  PhysicalBehaviour* unsaved = Body({-3, 3}, Color{0, 0, 1, 1});
  DrawRectangle({1, 1.5f}, {5, 5});
  Release();
  // A clear savedColor means that none was saved. The current colour is set to one that is neither
  // clear nor the body's first blue, so a wrong restore of either kind would show.
  unsaved->savedColor = Color::clear();
  unsaved->spriteRenderer->color = Color{1, 0, 1, 1};
  SelectingManager::selectedObjects.push_back(unsaved);

  // The rectangle covers no body, so an empty list afterwards shows that opening it cleared the
  // old selection.
  DrawRectangle({-8, 8}, {-7, 7});  // over nothing
  Release();
  EXPECT_TRUE(SelectingManager::selectedObjects.empty());
  EXPECT_EQ(first->spriteRenderer->color, kWood);
  EXPECT_EQ(unsaved->spriteRenderer->color, (Color{1, 0, 1, 1})) << "no saved colour: it keeps its current one";
}

TEST_F(SelectionTest, APressThatBeginsOnTheInterfaceStaysAnInterfacePressUntilItsRelease) {
  auto* canvas = engine::Canvas::Create("Buttons");
  auto* button = engine::GameObject::Create("Button", canvas->transform())->AddComponent<engine::RectTransform>();
  button->SetSizeDelta({60, 60});
  button->gameObject()->AddComponent<engine::Image>();
  // Press takes world positions, so the button's place on the screen is converted back into the
  // world.
  Vec2 onButton = ToWorld(engine::RectTransform::WorldToScreen(button->transform()->position(), nullptr));

  Press(onButton);
  EXPECT_TRUE(Utility::isHoldingUI);
  // Where the press began decides: the flag set on the button holds although the pointer is now
  // over the world.
  DragTo({7, 5}, 3);
  EXPECT_TRUE(Utility::IsPointerOverUIObject()) << "slid off the button onto the world";
  StepSeconds(0.5);
  EXPECT_FALSE(selecting->isSelecting);
  Release();
  EXPECT_FALSE(Utility::isHoldingUI);
}

TEST_F(SelectionTest, ClearingCanWorkClosesAnOpenRectangleAndStopsItOpening) {
  DrawRectangle({1, 1.5f}, {5, 5});
  ASSERT_TRUE(selecting->isSelecting);
  // The flag is read while a rectangle is open too, so one frame is enough to close it and give
  // the camera back.
  SelectingManager::canWork = false;
  StepFrames(1);
  EXPECT_FALSE(selecting->isSelecting);
  EXPECT_FALSE(CameraMovement::isMovementBlocked);
  Release();

  // The same gesture as before, with canWork still false, now opens nothing.
  DrawRectangle({1, 1.5f}, {5, 5});
  EXPECT_FALSE(selecting->isSelecting);
}

}  // namespace
}  // namespace game::testing
