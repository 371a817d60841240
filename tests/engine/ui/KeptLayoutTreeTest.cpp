// The canvases keep the list of objects their layout and hit tests walk from frame to frame.
// These tests change the interface in every way that reshapes it and check that the frame
// that follows lays out and hits what a walk from scratch would.
#include <functional>
#include <set>

#include "engine/object/Templates.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// The column exists after BuildColumn has been called; until then the pointers are null and the
// list is empty. Rows are indexed in the order they were made, which stops matching the sibling
// order once a test moves one.
class KeptLayoutTreeTest : public UiFixture {
 protected:
  // A column of rows under a nested panel, so changes happen below the canvas's top.
  void BuildColumn() {
    RectTransform* frame = Box("frame", nullptr, {}, {300, 500}, false);
    panel = Box("panel", frame->transform(), {}, {200, 400}, false);
    group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 4;
    // Keeps the panel's spare height from being shared out, so the rows stay at their preferred
    // 20, 30 and 40 and their positions can be worked out by hand.
    group->childForceExpandHeight = false;
    for (int i = 0; i < 3; ++i) rows.push_back(Row("row" + std::to_string(i), 20.0f + 10.0f * static_cast<float>(i)));
  }
  RectTransform* Row(const std::string& name, float height) {
    RectTransform* r = Box(name, panel->transform(), {}, {50, 50});
    r->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = height;
    return r;
  }

  static Vec2 TopLeftOnScreen(RectTransform* r) {
    // Corners start at the bottom left and go round by the top left, which is index 1. On the
    // fixture's canvas world units are screen pixels, so the result can be used as a pointer
    // position.
    Vec3 c = r->GetWorldCorners()[1];
    return {c.x, c.y};
  }

  // Every rectangle under a root, inactive ones included, in hierarchy order.
  static std::vector<std::pair<Vec3, Vec2>> Snapshot(GameObject* root) {
    std::vector<std::pair<Vec3, Vec2>> out;
    // Inactive objects are included so that both lists line up entry by entry, and a rectangle
    // left stale while switched off is caught too.
    for (RectTransform* rt : root->GetComponentsInChildren<RectTransform>(true))
      out.push_back({rt->transform()->position(), rt->rect().size()});
    return out;
  }
  // The frame's layout must be the one a copy of the interface, which keeps nothing from
  // earlier frames, gets from a layout pass of its own.
  void ExpectSettledAsFromScratch(const std::string& change) {
    // Call this after stepping a frame: the live canvas is compared as it stands, and just the
    // copy is laid out here.
    GameObject* copy = Instantiate(canvas->gameObject());
    LayoutRebuilder::ForceRebuildLayoutImmediate(copy->GetComponent<RectTransform>());
    EXPECT_EQ(Snapshot(canvas->gameObject()), Snapshot(copy)) << "after: " << change;
    // Destroyed at once, or the next frame would have a second canvas to lay out and hit test.
    Object::DestroyImmediate(copy);
  }

  RectTransform* panel = nullptr;
  VerticalLayoutGroup* group = nullptr;
  std::vector<RectTransform*> rows;
};

TEST_F(KeptLayoutTreeTest, EveryReshapingChangeIsLaidOutInTheFrameThatFollows) {
  BuildColumn();
  RectTransform* other = Box("other", nullptr, {0, 260}, {200, 100}, false);
  other->gameObject()->AddComponent<VerticalLayoutGroup>();
  engine.StepFrame();
  ExpectSettledAsFromScratch("the first frame");

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // The entries build on each other and must run in this order: the first one creates rows[3],
  // which a later one moves to another group, and most switches are turned back by the entry after
  // them.
  const Change changes[] = {
      {"a row added", [&] { rows.push_back(Row("row3", 25)); }},
      {"a row deactivated", [&] { rows[1]->gameObject()->SetActive(false); }},
      {"a row activated again", [&] { rows[1]->gameObject()->SetActive(true); }},
      {"a row moved first", [&] { rows[2]->transform()->SetAsFirstSibling(); }},
      {"a row's sibling index set", [&] { rows[0]->transform()->SetSiblingIndex(2); }},
      {"a row's height changed", [&] { rows[0]->GetComponent<LayoutElement>()->preferredHeightValue = 70; }},
      {"a row told to be ignored", [&] { rows[1]->GetComponent<LayoutElement>()->ignore = true; }},
      {"the ignoring element switched off", [&] { rows[1]->GetComponent<LayoutElement>()->SetEnabled(false); }},
      {"the ignoring element switched on", [&] { rows[1]->GetComponent<LayoutElement>()->SetEnabled(true); }},
      {"a layout element added", [&] {
         RectTransform* bare = Box("bare", panel->transform(), {}, {50, 50});
         // The row goes through one frame without a layout element, so the element is added to an
         // object the canvas already keeps in its list.
         engine.StepFrame();
         bare->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = 33;
       }},
      {"a new panel with its own group",
       [&] {
         RectTransform* extra = Box("extra", panel->transform()->parent(), {0, -150}, {120, 90}, false);
         extra->gameObject()->AddComponent<VerticalLayoutGroup>();
         Box("extra row", extra->transform(), {}, {30, 30});
       }},
      {"a group given to a row with children",
       [&] {
         // This row becomes a group while it is still a child of the column, so layout has to go
         // one level deeper than before.
         Box("inner", rows[0]->transform(), {}, {10, 10});
         rows[0]->gameObject()->AddComponent<VerticalLayoutGroup>();
       }},
      {"a row moved into another group", [&] { rows[3]->transform()->SetParent(other->transform(), false); }},
      {"the group switched off", [&] { group->SetEnabled(false); }},
      {"the group switched on", [&] { group->SetEnabled(true); }},
      {"the group's spacing changed", [&] { group->spacing = 12; }},
      {"the panel resized", [&] { panel->SetSizeDelta({260, 380}); }},
      {"the frame deactivated", [&] { panel->transform()->parent()->gameObject()->SetActive(false); }},
      {"the frame activated again", [&] { panel->transform()->parent()->gameObject()->SetActive(true); }},
      {"the screen resized", [&] { ScreenInfo::SetSizeOverride(1024, 768); }},
      {"a row destroyed", [&] { Object::DestroyImmediate(rows[2]->gameObject()); }},
  };
  for (const Change& c : changes) {
    c.apply();
    // One frame per change: with several changes in a frame, one that fails to refresh the list
    // could be hidden by another that does.
    engine.StepFrame();
    ExpectSettledAsFromScratch(c.name);
  }
}

TEST_F(KeptLayoutTreeTest, ARowAddedAboveMovesTheOthersDownInTheSameFrame) {
  BuildColumn();
  engine.StepFrame();
  float before = rows[0]->transform()->position().y;
  RectTransform* top = Row("top", 40);
  top->transform()->SetAsFirstSibling();
  engine.StepFrame();
  // The new row takes its height of 40 plus one spacing of 4. The old row keeps its height, so its
  // pivot moves by exactly as much as its top.
  EXPECT_FLOAT_EQ(rows[0]->transform()->position().y, before - 40 - 4);
}

TEST_F(KeptLayoutTreeTest, ASettledGridLeavesItsCellsWhereTheyAre) {
  RectTransform* grid = Box("grid", nullptr, {}, {400, 300}, false);
  auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
  layout->cellSize = {50, 40};
  layout->spacing = {5, 5};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 12; ++i) cells.push_back(Box("cell" + std::to_string(i), grid->transform(), {}, {10, 10}));
  engine.StepFrame();
  // Seven cells need 7 * 50 + 6 * 5 = 380 of the 400, and an eighth would need 435. Cell 8 is then
  // the second in the second row, with its centre at 80, -65.
  EXPECT_EQ(cells[8]->anchoredPosition(), Vec2(25 + 55 * 1, -20 - 45 * 1)) << "seven cells to a row of 400";
  // With the flags cleared and nothing altered, the next frame must not touch the cells'
  // transforms at all, not merely put them back in the same place.
  for (RectTransform* c : cells) c->transform()->ClearChanged();
  engine.StepFrame();
  for (RectTransform* c : cells) EXPECT_FALSE(c->transform()->hasChanged()) << c->gameObject()->name;
  layout->cellSize = {100, 40};
  engine.StepFrame();
  // Three cells of 100 take 310 and four would take 415, so cell 8 is now the third in the third
  // row, at 260, -110.
  EXPECT_EQ(cells[8]->anchoredPosition(), Vec2(50 + 105 * 2, -20 - 45 * 2)) << "three cells to a row";
}

// The hit test places each graphic on the way down the tree; it must hit exactly what
// each graphic's own test, which looks its placement up the tree, says it covers.
TEST_F(KeptLayoutTreeTest, HitsFromTheWalkDownMatchEachGraphicsOwnTest) {
  // Rotation with uneven scale makes the order of combining transforms matter, so a placement
  // composed wrongly on the way down would give different hits.
  RectTransform* turned = Box("turned", nullptr, {-60, 40}, {220, 160});
  turned->transform()->SetLocalEulerAngles({0, 0, 30});
  turned->transform()->SetLocalScale({1.5f, 0.8f, 1});
  RectTransform* stretched = Box("stretched", turned->transform(), {}, {}, true);
  stretched->Stretch();
  stretched->SetOffsetMin({20, 10});
  stretched->SetOffsetMax({-30, -5});
  RectTransform* corner = Box("corner", stretched->transform(), {15, -10}, {60, 40});
  corner->SetAnchors({0, 1}, {0.5f, 1});
  corner->SetPivot({0, 1});
  // A bare object placed by local position instead of anchors sits between two rectangles, so the
  // walk has to carry its offset through to the box below it.
  GameObject* plain = GameObject::Create("plain", corner->transform());
  plain->transform()->SetLocalPosition({30, -20, 0});
  Box("under plain", plain->transform(), {10, 0}, {50, 30});
  // A negative x scale mirrors the rectangle, which reverses the order of its corners on screen.
  Box("mirrored", nullptr, {150, -100}, {90, 70})->transform()->SetLocalScale({-1, 2, 1});
  engine.StepFrame();

  std::vector<Graphic*> graphics = canvas->GetComponentsInChildren<Graphic>();
  int hits = 0;
  // Steps of 7 give 115 by 86 points, 9890 in all, over an 800 by 600 screen.
  for (float x = 0; x <= 800; x += 7)
    for (float y = 0; y <= 600; y += 7) {
      // Sets of names ignore the order of the hits, which is not under test here; this works
      // because every graphic has a different name.
      std::set<std::string> walked, own;
      for (const RaycastResult& r : EventSystem::RaycastAll({x, y})) walked.insert(r.gameObject.get()->name);
      for (Graphic* g : graphics)
        if (g->Raycast({x, y}, nullptr)) own.insert(g->gameObject()->name);
      ASSERT_EQ(walked, own) << "at " << x << ", " << y;
      // Counts graphics rather than points. Without it the test would pass if both ways of testing
      // found nothing anywhere.
      hits += static_cast<int>(own.size());
    }
  EXPECT_GT(hits, 1000) << "the points cover the graphics";
}

class Hover : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  static constexpr const char* kTypeName = "KeptLayoutTreeTestHover";
  int enters = 0, exits = 0;
  void OnPointerEnter(PointerEventData&) override { ++enters; }
  void OnPointerExit(PointerEventData&) override { ++exits; }
};

TEST_F(KeptLayoutTreeTest, AStillPointerFollowsTheInterfaceThatMovesUnderIt) {
  // The pointer is put over an empty spot and then left alone, so the enter and exit that follow
  // can come only from the interface changing.
  MoveTo(At({100, 0}));
  RectTransform* late = Box("late", nullptr, {100, 0}, {60, 60});
  auto* lateHover = late->gameObject()->AddComponent<Hover>();
  engine.StepFrame();
  EXPECT_EQ(lateHover->enters, 1) << "a graphic made under the pointer";
  late->SetAnchoredPosition({300, 0});
  engine.StepFrame();
  EXPECT_EQ(lateHover->exits, 1) << "moved from under the pointer";
  late->gameObject()->SetActive(false);

  // A row pushed under the pointer by a row added above it, in one frame.
  BuildColumn();
  engine.StepFrame();
  auto* hover = rows[0]->gameObject()->AddComponent<Hover>();
  // The rows' tops lie 0, 24 and 58 below the first row's top, so a point 60 down starts on the
  // third row. The new row pushes the first one down by 44, to cover 44 to 64, and the pointer is
  // then over it.
  MoveTo(TopLeftOnScreen(rows[0]) + Vec2{5, -60});
  EXPECT_EQ(hover->enters, 0);
  Row("top", 40)->transform()->SetAsFirstSibling();
  engine.StepFrame();
  EXPECT_EQ(hover->enters, 1) << "laid out and hit in the same frame";
  rows[0]->GetComponent<Image>()->raycastTarget = false;
  engine.StepFrame();
  EXPECT_EQ(hover->exits, 1) << "no longer a target";
}

}  // namespace
}  // namespace engine
