/*
 * Cuts square props with the slice tool and counts the opaque pixels and bodies that are left. A
 * stroke is a press, a short rest that arms the tool, a drag and a release; the release makes the
 * cut, which leaves the original body with one half and a clone with the other. The first group of
 * tests goes through this whole path with its joints, pushes, blocked tools and line display. The
 * second group calls the half-plane mask directly, where the rows on each side can be worked out
 * exactly.
 */
#include <gtest/gtest.h>

#include "ToolsFixture.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/AffectedTexture.h"
#include "game/core/ItemAPI.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/tools/SelectingManager.h"
#include "game/tools/SliceController.h"

using namespace engine;

namespace game {
namespace {

// Pixels, drawn 1 x 1 world unit: rows of 1/16 keep the corner positions exact.
constexpr int kSide = 16;

// Pixels per unit equals the side, so the square measures 1 x 1 unit at any resolution. The
// optional clear column gives a test pixels that were transparent before a cut.
std::shared_ptr<Sprite> Square(int side = kSide, bool clearLeftColumn = false) {
  auto texture = *Texture2D::Create(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) texture->SetPixel(x, y, clearLeftColumn && x == 0 ? Color::clear() : Color::white());
  texture->Apply();
  return Sprite::Create(texture, {0, 0, float(side), float(side)}, {0.5f, 0.5f}, float(side));
}

// Counts the texture in use at the moment of the call, so pixels erased by a cut drop out. Any
// alpha above zero counts as opaque.
int Opaque(const SpriteRenderer& renderer) {
  int count = 0;
  for (Color32 c : renderer.sprite->texture()->GetPixels32()) count += c.a != 0 ? 1 : 0;
  return count;
}

std::vector<PhysicalBehaviour*> Bodies() { return FindObjectsOfType<PhysicalBehaviour>(); }

// The tools with the slice tool switched on, over props that have a readable sprite.
class SliceTest : public testing::ToolsFixture {
 protected:
  // The tool object is registered with the tools manager before SetSliceTool, because that call is
  // what switches the registered object on.
  void AddServices() override {
    ToolsFixture::AddServices();
    GameObject* object = GameObject::Create("Slice Tool");
    line = object->AddComponent<LineRenderer>();
    slice = object->AddComponent<SliceController>();
    slice->lineRenderer = line;
    toolsManager->sliceController = object;
    toolsManager->SetSliceTool(true);
    StepFrames(1);
  }

  // No gravity, so a velocity found after a stroke comes from the cut. Cutting is opt-in per body
  // through affectedBySlice, which is set here and cleared again by the test for uncuttable props.
  PhysicalBehaviour* SlicedProp(Vec2 at, int side = kSide, bool clearLeftColumn = false) {
    auto* go = GameObject::Create("Plank");
    go->transform()->SetPosition({at.x, at.y, 0});
    go->AddComponent<SpriteRenderer>()->sprite = Square(side, clearLeftColumn);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    ItemAPI::GenerateCollision(go, true);
    auto* body = go->AddComponent<PhysicalBehaviour>();
    body->affectedBySlice = true;
    return body;
  }

  // Rests the finger long enough to arm, draws to `to` and lifts it.
  void Stroke(Vec2 from, Vec2 to) {
    // The tool arms after 0.08 s of rest, so 0.1 s is just enough. Without the rest the drag would
    // cut nothing.
    Press(from);
    StepSeconds(0.1);
    DragTo(to, 4);
    Release();
  }

  LineRenderer* line = nullptr;
  SliceController* slice = nullptr;
};

TEST_F(SliceTest, AStrokeAcrossAPropCutsItInTwoPiecesThatFlyApart) {
  PhysicalBehaviour* prop = SlicedProp({0, 3});
  prop->itemID = 5;
  Stroke({-2, 3.05f}, {2, 3.05f});
  std::vector<PhysicalBehaviour*> bodies = Bodies();
  ASSERT_EQ(bodies.size(), 2u);
  PhysicalBehaviour* clone = bodies[0] == prop ? bodies[1] : bodies[0];
  // The clone gives up the item number while the original keeps it, so the two pieces do not share
  // one identity.
  EXPECT_EQ(clone->itemID, -1);
  EXPECT_EQ(prop->itemID, 5);
  // Drawn left to right the line's normal points down: the cut body keeps the lower rows
  // (below the line along the normal, so the top of the picture) and the clone the rest.
  int kept = Opaque(*prop->spriteRenderer), cloneKept = Opaque(*clone->spriteRenderer);
  EXPECT_EQ(kept + cloneKept, kSide * kSide);
  // The line at 3.05 is 0.55 above the prop's lower edge, or 8.8 rows. Rows 9 to 15 are beyond it,
  // 7 rows of 16 pixels, and the clone gets the other 9 rows.
  EXPECT_EQ(kept, 7 * kSide);
  EXPECT_NE(prop->spriteRenderer->sprite->texture(), clone->spriteRenderer->sprite->texture());
  // The cut body's record counts what it lost, which is exactly what the clone kept.
  EXPECT_EQ(prop->affectedTexture->removedPixels, cloneKept);
  // The pieces are pushed away from the line, each towards its own side: the original has the
  // upper rows and goes up, the clone goes down.
  EXPECT_GT(prop->rb->velocity().y, 0.0f);
  EXPECT_LT(clone->rb->velocity().y, 0.0f);
  EXPECT_TRUE(prop->affectedTexture->affectedCollider);
}

TEST_F(SliceTest, TheStrokeBlocksDragsAndTheViewOnlyWhileItIsDrawn) {
  SlicedProp({0, 3});
  Press({-2, 3});
  // Selection is blocked from the press on, before the tool is armed; otherwise the rest needed
  // for arming could open a selection rectangle.
  EXPECT_FALSE(SelectingManager::canWork);
  EXPECT_FALSE(slice->isArmed());
  StepSeconds(0.1);
  DragTo({0, 3.5f});
  EXPECT_TRUE(slice->isDragging());
  // Dragging bodies and moving the view are blocked while the stroke is drawn, and the release has
  // to undo both.
  EXPECT_FALSE(dragTool->canDrag);
  EXPECT_TRUE(CameraMovement::isMovementBlocked);
  EXPECT_EQ(line->positionCount(), 2);
  Release();
  EXPECT_TRUE(dragTool->canDrag);
  EXPECT_FALSE(CameraMovement::isMovementBlocked);
  EXPECT_TRUE(SelectingManager::canWork);
}

TEST_F(SliceTest, AFingerThatWandersArmsOnlyAfterRestingAtItsNewPlace) {
  // Otherwise the view pans with the finger and keeps the same world point under it.
  CameraMovement::Instance->SetEnabled(false);
  Press({-2, 3});
  // The first move takes the finger half a unit away, so the rest has to begin again at the new
  // place.
  engine::Input::InjectMouseMove(ToScreen({-1.5f, 3}));
  StepFrames(1);
  StepSeconds(0.05);
  DragTo({-1, 3});  // moved again before resting 0.08 s
  EXPECT_FALSE(slice->isArmed());
  StepSeconds(0.1);
  // After a full rest the tiny shift of 0.01 no longer sets the waiting back.
  DragTo({-1.01f, 3});
  EXPECT_TRUE(slice->isArmed());
  Release();
}

TEST_F(SliceTest, StrokesThatCutNothing) {
  struct Case {
    const char* name;
    bool sliceable;
    Vec2 from, to;
    bool rest;
  };
  const Case cases[] = {
      {"shorter than the shortest cut", true, {-0.02f, 3}, {0.02f, 3}, true},
      {"a prop that may not be cut", false, {-2, 3}, {2, 3}, true},
      {"released before it was armed", true, {-2, 3}, {2, 3}, false},
  };
  // The first stroke is only 0.04 units long, the second meets a body with affectedBySlice off,
  // and the third skips the rest. In each row one body with its full 256 pixels must remain.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicalBehaviour* prop = SlicedProp({0, 3});
    prop->affectedBySlice = c.sliceable;
    Press(c.from);
    if (c.rest) StepSeconds(0.1);
    DragTo(c.to, 2);
    Release();
    EXPECT_EQ(Bodies().size(), 1u);
    EXPECT_EQ(Opaque(*prop->spriteRenderer), kSide * kSide);
    // Destroyed at once, so that the next row's body count starts from none.
    Object::DestroyImmediate(prop->gameObject());
  }
}

TEST_F(SliceTest, ASliverIsRemovedAndThePropIsNotPushed) {
  PhysicalBehaviour* prop = SlicedProp({0, 3});
  // Across the top right corner: the cut body keeps three pixels there.
  Stroke({0.2f, 3.6f}, {0.6f, 3.2f});
  // The count is taken a frame later, since an object whose destruction is put off would still be
  // found right after the stroke.
  StepFrames(1);
  std::vector<PhysicalBehaviour*> bodies = Bodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NE(bodies[0], prop);
  // The stroke follows x + y = 3.8. A pixel's corner lies at 2 + (column + row) / 16, so the far
  // side needs column + row of at least 29: pixels (14, 15), (15, 14) and (15, 15). That sliver
  // belonged to the original body, so the original goes and the clone lives on, unpushed.
  EXPECT_EQ(Opaque(*bodies[0]->spriteRenderer), kSide * kSide - 3);
  EXPECT_FLOAT_EQ(bodies[0]->rb->velocity().magnitude(), 0.0f);
}

TEST_F(SliceTest, TheCloneLosesAllJointsAndTheCutBodyOnlyItsBreakableOnes) {
  PhysicalBehaviour* prop = SlicedProp({0, 3});
  // Ref turns false once its object is destroyed, so both joints can be tested after the cut
  // without touching a dead pointer.
  Ref<FixedJoint2D> unbreakable = prop->gameObject()->AddComponent<FixedJoint2D>();
  Ref<FixedJoint2D> breakable = prop->gameObject()->AddComponent<FixedJoint2D>();
  // A finite break force is what marks a joint as breakable; the other joint keeps its default.
  breakable->SetBreakForce(100);
  slice->removeFiniteJointsOnOriginal = true;
  Stroke({-2, 3.05f}, {2, 3.05f});
  StepFrames(1);
  EXPECT_TRUE(unbreakable);
  EXPECT_FALSE(breakable);
  for (PhysicalBehaviour* body : Bodies())
    if (body != prop) EXPECT_TRUE(body->GetComponents<Joint2D>().empty());
}

TEST_F(SliceTest, WithoutTheAnimationTheLineStaysUntilGameTimeMovesOn) {
  slice->animateCut = false;
  // With game time stopped, StepSeconds still runs frames, so a line that is still there after a
  // second shows that its removal waits for game time.
  Time::SetTimeScale(0.0f);
  Stroke({-2, 0.5f}, {2, 0.5f});
  StepSeconds(1);
  EXPECT_EQ(line->positionCount(), 2);
  Time::SetTimeScale(1.0f);
  StepSeconds(0.2);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(SliceTest, TheAnimationRunsAlongTheStrokeAndClearsTheLine) {
  // The stroke passes well below where the other tests put their prop, and this scene has none:
  // the line is animated even when nothing is cut.
  Stroke({-2, 0.5f}, {2, 0.5f});
  EXPECT_TRUE(slice->isPlayingCutAnim());
  StepSeconds(0.2);
  EXPECT_FALSE(slice->isPlayingCutAnim());
  EXPECT_EQ(line->positionCount(), 0);
}

// ---- The half-plane cut on its own

class HalfPlaneTest : public SliceTest {};

TEST_F(HalfPlaneTest, EveryOpaquePixelGoesToOneSideOrTheBandStaysOnBoth) {
  struct Case {
    const char* name;
    float lineY;  // a horizontal line; the normal points up
    float band;
    int keptAbove, keptBelow;
  };
  // The prop covers y 2.5 to 3.5; the corners of row r lie at 2.5 + r / 16.
  const Case cases[] = {
      {"a line below the sprite", 2.0f, 0.0f, kSide * kSide, 0},
      // Corners exactly on the line count as below (d <= 0).
      {"through a row of corners", 3.0f, 0.0f, 7 * kSide, 9 * kSide},
      {"a band of one row each way", 3.0f, 0.07f, 9 * kSide, 10 * kSide},
  };
  // In the last row the band of 0.07 is slightly more than a row of 0.0625. The upper side keeps
  // corners above 2.93, rows 7 to 15, and the lower side keeps corners up to 3.07, rows 0 to 9.
  // Rows 7, 8 and 9 therefore stay on both, which is why the two counts add up to more than 16
  // rows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicalBehaviour* above = SlicedProp({0, 3});
    PhysicalBehaviour* below = SlicedProp({0, 3});
    // Erasing writes into the texture the renderer shows, so each prop gets its own copy before
    // the mask is applied.
    Utility::CopyTextureWithSprite(above->spriteRenderer.get());
    Utility::CopyTextureWithSprite(below->spriteRenderer.get());
    EXPECT_EQ(SliceController::ApplyMaskHalfPlane(above, *above->spriteRenderer, {0, c.lineY}, {0, 1}, true, c.band,
                                                  nullptr, false),
              c.keptAbove);
    EXPECT_EQ(SliceController::ApplyMaskHalfPlane(below, *below->spriteRenderer, {0, c.lineY}, {0, 1}, false, c.band,
                                                  nullptr, false),
              c.keptBelow);
    // The returned count is compared with a fresh count of the texture, so the two cannot drift
    // apart.
    EXPECT_EQ(Opaque(*above->spriteRenderer), c.keptAbove);
    EXPECT_EQ(Opaque(*below->spriteRenderer), c.keptBelow);
    Object::DestroyImmediate(above->gameObject());
    Object::DestroyImmediate(below->gameObject());
  }
}

TEST_F(HalfPlaneTest, ErasedPixelsAreRecordedOnceAndTransparentOnesNever) {
  PhysicalBehaviour* prop = SlicedProp({0, 3}, kSide, true);
  Utility::CopyTextureWithSprite(prop->spriteRenderer.get());
  // The record is added by hand here because the mask is called without the stroke that normally
  // surrounds it.
  prop->affectedTexture = prop->gameObject()->AddComponent<AffectedTexture>();
  std::vector<Vec2Int> edge;
  int kept = SliceController::ApplyMaskHalfPlane(prop, *prop->spriteRenderer, {0, 3}, {0, 1}, true, 0, &edge, true);
  // Each row has 15 opaque pixels because of the clear column. Rows 9 to 15 stay, 7 x 15 = 105,
  // and rows 0 to 8 are recorded, 9 x 15 = 135.
  EXPECT_EQ(kept, 7 * (kSide - 1));
  EXPECT_EQ(prop->affectedTexture->removedPixels, 9 * (kSide - 1));
  // The kept side of the new edge: the lowest kept row, without the clear column.
  ASSERT_EQ(edge.size(), size_t(kSide - 1));
  EXPECT_EQ(edge.front(), (Vec2Int{1, 9}));
  // A second cut over the same rows records nothing new.
  SliceController::ApplyMaskHalfPlane(prop, *prop->spriteRenderer, {0, 3.2f}, {0, 1}, true, 0, nullptr, false);
  // The line at 3.2 is 11.2 rows up, so rows 0 to 11 are now gone. Only rows 9 to 11 are new, and
  // 135 + 45 = 180; recording the old rows again would give more.
  EXPECT_EQ(prop->affectedTexture->removedPixels, 12 * (kSide - 1));
  EXPECT_EQ(prop->affectedTexture->pixels.size(), size_t(12 * (kSide - 1)));
}

TEST_F(HalfPlaneTest, WithoutARecordThePixelsAreStillErased) {
  PhysicalBehaviour* prop = SlicedProp({0, 3});
  Utility::CopyTextureWithSprite(prop->spriteRenderer.get());
  SliceController::ApplyMaskHalfPlane(prop, *prop->spriteRenderer, {0, 3}, {0, 1}, true, 0, nullptr, false);
  EXPECT_EQ(Opaque(*prop->spriteRenderer), 7 * kSide);
  // The mask does not add a missing record of its own accord; it erases and leaves the body as it
  // was.
  EXPECT_FALSE(prop->affectedTexture);
}

}  // namespace
}  // namespace game
