/*
 * Simulates pointer presses, drags and wheel turns against buttons, scroll views, toggles and
 * sliders and compares what their listeners heard with the expected order and count. A test places
 * rectangles on the fixture's canvas, adds a control to one, then acts at points measured from the
 * middle of the screen. Listeners append to vectors local to the test, so the assertions read a
 * log of events rather than the control's insides. Where a result depends on time, such as inertia
 * or a group's start, the engine is stepped by hand before checking.
 */
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

using ControlsTest = UiFixture;

// The listener holds the log by reference and the name by value, so the caller's vector has to
// outlive the last click on the button, while the name may be a temporary.
Button* MakeButton(UiFixture& f, RectTransform* rt, std::vector<std::string>& log, const std::string& name) {
  (void)f;
  auto* b = rt->gameObject()->AddComponent<Button>();
  b->onClick += [&log, name] { log.push_back(name); };
  return b;
}

TEST_F(ControlsTest, ButtonClicksInListenerOrderOnlyWhenReachable) {
  std::vector<std::string> log;
  RectTransform* rt = Box("button", nullptr, {}, {100, 40});
  Button* b = MakeButton(*this, rt, log, "first");
  b->onClick += [&] { log.push_back("second"); };
  Click(At({0, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

  log.clear();
  // Press and release are sent separately so they can land on different points: the button reaches
  // 50 to either side of the middle, and the release at 200 is well past that.
  Press(At({0, 0}));
  Release(At({200, 0}));
  EXPECT_TRUE(log.empty()) << "released away from the button";

  b->SetInteractable(false);
  Click(At({0, 0}));
  EXPECT_TRUE(log.empty());
  // Made interactable again before the panel appears, so that a missing click further down can be
  // put down to the panel alone.
  b->SetInteractable(true);

  // A panel whose group lets rays through does not hide the button; one that blocks does.
  RectTransform* panel = Box("panel", nullptr, {}, {300, 300});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  // The panel is made after the button on the same canvas and covers it, so it would normally take
  // the hit first.
  group->blocksRaycasts = false;
  Click(At({0, 0}));
  // The log was empty, so two entries mean one click heard by both listeners. The count must stay
  // at two after the blocked click.
  EXPECT_EQ(log.size(), 2u);
  group->blocksRaycasts = true;
  Click(At({0, 0}));
  EXPECT_EQ(log.size(), 2u) << "the panel on top takes the click";
}

TEST_F(ControlsTest, ButtonInsideABlockingGroupGetsNoClick) {
  std::vector<std::string> log;
  RectTransform* panel = Box("panel", nullptr, {}, {300, 300}, false);
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  MakeButton(*this, Box("button", panel->transform(), {}, {100, 40}), log, "clicked");
  // Unlike the panel in the previous test, this group is the button's own parent. Not blocking
  // rays removes the button itself from hit testing, which is why the pointer does not even count
  // as being over the interface.
  group->blocksRaycasts = false;
  Click(At({0, 0}));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
  // Ray blocking comes back before interactable goes off, so the next refusal has one cause.
  group->blocksRaycasts = true;
  group->interactable = false;
  Click(At({0, 0}));
  EXPECT_TRUE(log.empty()) << "a non-interactable group disables the button";
  group->interactable = true;
  Click(At({0, 0}));
  EXPECT_EQ(log.size(), 1u);
}

// A button's groups are looked up as they stand in each frame: switched off and on,
// a second one on the same object, one destroyed, and the button moved under another.
TEST_F(ControlsTest, ButtonFollowsTheGroupsAboveItAsTheyChange) {
  std::vector<std::string> log;
  RectTransform* panel = Box("panel", nullptr, {}, {300, 300}, false);
  RectTransform* other = Box("other", nullptr, {}, {300, 300}, false);
  RectTransform* button = Box("button", panel->transform(), {}, {100, 40});
  MakeButton(*this, button, log, "clicked");
  // Clearing the log first makes each call independent of the last; true means exactly one click
  // got through since then.
  auto clicks = [&] {
    log.clear();
    Click(At({0, 0}));
    return log.size() == 1;
  };
  auto* off = panel->gameObject()->AddComponent<CanvasGroup>();
  off->interactable = false;
  EXPECT_FALSE(clicks());
  off->SetEnabled(false);
  EXPECT_TRUE(clicks()) << "a group switched off gates nothing";
  off->SetEnabled(true);
  EXPECT_FALSE(clicks());

  // The second group keeps its default of interactable. One refusing group is enough to disable
  // the button, whatever the others on that object say.
  panel->gameObject()->AddComponent<CanvasGroup>();
  EXPECT_FALSE(clicks()) << "the non-interactable group still holds beside an interactable one";
  // The immediate form removes the group before the next click. The pointer is dangling from here
  // on and must not be used again.
  Object::DestroyImmediate(off);
  EXPECT_TRUE(clicks());

  other->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  // Both panels have the same centre and size, so the button stays under the click point and a
  // lost click can come only from the new parent's group.
  button->transform()->SetParent(other->transform(), false);
  EXPECT_FALSE(clicks()) << "moved under a non-interactable group";
}

TEST_F(ControlsTest, PointerOverUiIsTrueOverAPanelAndFalseOverTheWorld) {
  Box("panel", nullptr, {-200, 0}, {200, 200});
  MoveTo(At({-200, 0}));
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
  MoveTo(At({200, 0}));
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
  // The query takes its own point: the pointer still rests at 200, yet the panel at -200 is found.
  auto hits = EventSystem::RaycastAll(At({-200, 0}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject.get()->name, "panel");
}

// Logs several kinds of pointer event into one list, so a test can check their order across
// handlers and not just that they arrived.
struct Recorder : Behaviour, IPointerEnterHandler, IPointerExitHandler, IBeginDragHandler, IDragHandler,
                  IEndDragHandler, IPointerDownHandler {
  std::vector<std::string> log;
  void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData&) override {
    // Runs of drag events fold into one entry, so the expected log does not depend on how many
    // moves a drag is split into. Reading the last entry needs a log that is not empty, which the
    // begin event ensures.
    if (log.back() != "drag") log.push_back("drag");
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

TEST_F(ControlsTest, EventsReachTheFirstHandlerUpTheParentChain) {
  RectTransform* parent = Box("parent", nullptr, {}, {300, 300});
  auto* rec = parent->gameObject()->AddComponent<Recorder>();
  Box("child", parent->transform(), {}, {50, 50});
  MoveTo(At({0, 0}));  // over the child: the parent hears the enter
  // The drag ends at 60, outside the child's half width of 25 but inside the parent's 150. Leaving
  // the child therefore gives the parent no exit; that comes with the move to 300.
  Drag(At({0, 0}), At({60, 0}), 4);
  MoveTo(At({300, 0}));
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "down", "begin", "drag", "end", "exit"}));
}

TEST_F(ControlsTest, DragOnAScrollViewMovesContentAndCoastsAfterRelease) {
  RectTransform* view = Box("view", nullptr, {}, {200, 200});
  RectTransform* content = Box("content", view->transform(), {}, {200, 1000});
  // Anchored along the view's top edge with the pivot at its own top, the content has y 0 when its
  // top is in view, and y grows as the list scrolls down.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 1000});
  content->SetAnchoredPosition({0, 0});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;

  Press(At({0, -80}));
  // Eight moves of 20 px from -80 to 80 make 160 px of travel; less the 20 spent on starting the
  // drag, that leaves 140.
  for (int i = 1; i <= 8; ++i) MoveTo(At({0, -80.0f + 20.0f * i}));
  // The first 20 px only start the drag; the content follows every move after it.
  EXPECT_NEAR(content->anchoredPosition().y, 140, 1e-3f);
  // Released where the last move ended, so the release adds no travel of its own.
  Release(At({0, 80}));
  float released = content->anchoredPosition().y;
  EXPECT_GT(scroll->velocity().y, 100) << "the drag's speed is kept";
  engine.StepFrames(5);
  float coasted = content->anchoredPosition().y;
  EXPECT_GT(coasted, released) << "inertia carries it on";
  engine.StepFrames(600);
  EXPECT_EQ(scroll->velocity(), Vec2(0, 0)) << "and it comes to rest";
  // The content can travel 1000 - 200 = 800 before its bottom edge meets the view's. The
  // normalized checks below are stricter: it must stop short of both ends.
  EXPECT_LE(content->anchoredPosition().y, 800.5f);
  EXPECT_GT(scroll->verticalNormalizedPosition(), 0.0f);
  EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ControlsTest, ScrollViewSpringsBackFromPastTheEdgeAndTakesTheWheel) {
  RectTransform* view = Box("view", nullptr, {}, {200, 200});
  RectTransform* content = Box("content", view->transform(), {}, {200, 1000});
  content->SetPivot({0.5f, 1});
  content->SetAnchors({0.5f, 1}, {0.5f, 1});
  content->SetAnchoredPosition({0, 0});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  Drag(At({0, 50}), At({0, -50}), 5);  // pull the top edge down by 100
  float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -100) << "elastic resistance: less than the pointer moved";
  engine.StepFrames(120);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);

  scroll->scrollSensitivity = 30;
  // Two notches at a sensitivity of 30 move the content 60. The spring must have settled at the
  // top first, or its remainder would show in the result.
  Input::InjectMouseWheel({0, -2});  // towards the user: further down the list
  engine.StepFrame();
  EXPECT_NEAR(content->anchoredPosition().y, 60, 1e-3f);
  // Zero is the bottom of the list, so y becomes 1000 - 200 = 800 at once, with no frame stepped.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
}

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
  GameObject* holder = GameObject::Create("group", canvas->transform());
  auto* group = holder->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    auto* t = Box("t" + std::to_string(i), nullptr, {-150.0f + 150.0f * i, 0}, {100, 40})
                  ->gameObject()->AddComponent<Toggle>();
    // Switched off silently, before the listener is added, so the counters start at zero and
    // record just what the group and the clicks do.
    t->SetIsOnWithoutNotify(false);
    t->SetGroup(group);
    t->onValueChanged += [&changes, i](bool) { ++changes[i]; };
    toggles.push_back(t);
  }
  engine.StepFrame();  // the group's Start turns the first on
  EXPECT_TRUE(toggles[0]->isOn());
  Click(At({150, 0}));
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_EQ(group->ActiveToggles().size(), 1u);
  Click(At({150, 0}));
  EXPECT_TRUE(toggles[2]->isOn()) << "the one on cannot be clicked off";
  // The first toggle changed twice, on at the group's start and off when the third was clicked.
  // The second was left alone, and the third changed once because the refused click raised no
  // event.
  EXPECT_EQ(changes, (std::vector<int>{2, 0, 1}));
  toggles[2]->SetIsOn(true);
  EXPECT_EQ(changes[2], 1) << "no change, no event";
  group->allowSwitchOff = true;
  Click(At({150, 0}));
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnRealChanges) {
  RectTransform* track = Box("slider", nullptr, {}, {200, 20});
  auto* slider = track->gameObject()->AddComponent<Slider>();
  RectTransform* fill = Box("fill", track->transform(), {}, {0, 0});
  slider->fillRect = fill;
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  std::vector<float> seen;
  // Added after the range and rounding are set, so the setup cannot put anything in the log.
  slider->onValueChanged += [&](float v) { seen.push_back(v); };
  slider->SetValue(3.4f);
  slider->SetValue(3.2f);  // rounds to the same 3
  slider->SetValue(42);
  slider->SetValueWithoutNotify(5);
  // 3.4 rounds to 3 and is reported, 3.2 gives 3 again and is not, 42 is clamped to 10 and is
  // reported, and the silent 5 changes the value without an entry.
  EXPECT_EQ(seen, (std::vector<float>{3, 10}));
  EXPECT_EQ(slider->value(), 5);
  EXPECT_NEAR(fill->rect().width, 100, 1e-3f) << "the fill shows half";
  // The track runs from -100 to 100, so 60 is 160 of 200 units along it, and 0.8 of the maximum 10
  // gives 8.
  Press(At({60, 0}));  // 80 % along the track
  Release(At({60, 0}));
  EXPECT_EQ(slider->value(), 8);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(ControlsTest, CameraCanvasesHitThroughTheirCameraAndOverlaysComeFirst) {
  GameObject* camGo = GameObject::Create("Camera");
  camGo->transform()->SetPosition({5, 0, -10});
  Camera* cam = camGo->AddComponent<Camera>();
  // Orthographic size is half the view's height, so the view is 6 units high and one canvas pixel
  // measures 6 / pixelHeight units. The box's left edge is then 100 such pixels left of the
  // camera's x of 5.
  cam->orthographicSize = 3;
  Canvas* world = Canvas::Create("World UI", RenderMode::ScreenSpaceCamera);
  world->worldCamera = cam;
  // Called by hand because no frame has run since the camera was assigned, and the checks below
  // need the canvas fitted to the view.
  world->UpdateRootRect();
  RectTransform* box = Box("box", world->transform(), {}, {200, 100});
  Vec2 centre{cam->pixelWidth() * 0.5f, cam->pixelHeight() * 0.5f};
  EXPECT_NEAR(world->rectTransform()->rect().height, cam->pixelHeight(), 1e-3f) << "the canvas fills the view";
  EXPECT_NEAR(box->GetWorldCorners()[0].x, 5 - 100 * 6.0f / cam->pixelHeight(), 1e-4f);
  EXPECT_TRUE(box->ContainsScreenPoint(centre + Vec2{99, 0}, cam));
  EXPECT_FALSE(box->ContainsScreenPoint(centre + Vec2{101, 0}, cam));

  MoveTo(centre);
  auto hits = EventSystem::RaycastAll(centre);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_FALSE(hits[0].overlay);
  // An overlay panel over the same point is hit first.
  RectTransform* panel = Box("panel", nullptr, centre - Vec2{400, 300}, {50, 50});
  hits = EventSystem::RaycastAll(centre);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.get(), panel->gameObject());
}

}  // namespace
}  // namespace engine
