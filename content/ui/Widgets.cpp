/*
 * Builders for common interface parts: each creates its objects, adds their components and returns
 * the one a caller goes on to use. Most start from Placed for the rectangle and Paint for its
 * graphic. Rows and scroll views get a clear graphic to catch the pointer over their full area,
 * while decoration lying on them ignores presses. ControlCanvas adjusts what ScaledCanvas made,
 * and the left and right pads are StickPad with fixed corners. Nothing is remembered between
 * calls.
 */
#include "content/ui/Widgets.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyButton.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/living/Joystick.h"

using namespace engine;

namespace content::widgets {

namespace {
constexpr float kBox = 22;
constexpr float kCheckInset = 5;
constexpr float kTrackHeight = 10;
constexpr float kHandleWidth = 14;
constexpr float kRowHeight = 26;
}  // namespace

// Both anchors at one point make `size` absolute instead of relative to the parent. With the pivot
// there too, `at` measures from the parent's corner to the same corner of the rectangle: anchor
// {1, 0} with {-20, 20} leaves 20 units to the right and bottom edges. From a top anchor, y must
// be negative to go down.
RectTransform* Placed(const std::string& name, Transform* parent, Vec2 anchor, Vec2 size, Vec2 at) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
  return rt;
}

Image* Paint(RectTransform* rt, Color c) {
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->color = c;
  return image;
}

Text* Caption(GameObject* go, const std::string& s, float size, TextAnchor align) {
  auto* text = go->AddComponent<Text>();
  text->text = s;
  text->fontSize = size;
  text->color = kInk;
  text->alignment = align;
  text->raycastTarget = false;
  return text;
}

// The caption also names the object. Its text sits on a stretched child and ignores presses, so
// the painted button beneath receives them over its whole area.
Button* TextButton(Transform* parent, const std::string& caption, Color c, Vec2 anchor, Vec2 size, Vec2 at) {
  RectTransform* rt = Placed(caption, parent, anchor, size, at);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = Paint(rt, c);
  RectTransform* label = GameObject::Create("Text", rt->transform())->AddComponent<RectTransform>();
  label->Stretch();
  Caption(label->gameObject(), caption, 18);
  return button;
}

Toggle* CheckBox(Transform* parent, const std::string& label, Vec2 at, float width) {
  RectTransform* row = Placed(label, parent, {0, 1}, {width, kRowHeight}, at);
  // The clear graphic makes the whole row pressable, label included, and not just the 22-unit box.
  Paint(row, Color::clear());
  auto* toggle = row->gameObject()->AddComponent<Toggle>();
  RectTransform* box = Placed("Box", row->transform(), {0, 0.5f}, {kBox, kBox}, {0, 0});
  toggle->targetGraphic = Paint(box, kTrack);
  // The inset is taken off both sides: 22 - 2 * 5 leaves a mark 12 units square.
  RectTransform* check = Placed("Check", box->transform(), {0.5f, 0.5f}, {kBox - 2 * kCheckInset, kBox - 2 * kCheckInset}, {0, 0});
  Image* mark = Paint(check, kAccent);
  mark->raycastTarget = false;
  toggle->graphic = mark;
  // The label starts 8 units after the box and takes the rest of the row: at a width of 200 it
  // runs from 30 to 200.
  RectTransform* text = Placed("Label", row->transform(), {0, 0.5f}, {width - kBox - 8, kRowHeight}, {kBox + 8, 0});
  Caption(text->gameObject(), label, 16, TextAnchor::MiddleLeft);
  // Starts unchecked without telling listeners.
  toggle->SetIsOnWithoutNotify(false);
  return toggle;
}

ScrollRect* ScrollGrid(RectTransform* view, Vec2 cell, Vec2 spacing, float scrollSensitivity) {
  view->gameObject()->AddComponent<RectMask2D>();
  // The wheel and a drag reach the list wherever the pointer is over it, between the
  // cells and beside the last one too, not only over a cell.
  if (!view->gameObject()->GetComponent<Graphic>()) Paint(view, Color::clear());
  auto* content = GameObject::Create("Content", view->transform())->AddComponent<RectTransform>();
  // Anchored along the view's top edge with a zero width delta, the content is as wide as the
  // view. Its pivot at the top makes added rows extend it downwards, so the first row stays in
  // place.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = cell;
  grid->spacing = spacing;
  // The height follows the grid's rows: three rows of 300-unit cells with 16 between them come to
  // 3 * 300 + 2 * 16 = 932.
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  // The scroll view takes its parts when it wakes, so it is added while the view sleeps.
  bool wasActive = view->gameObject()->activeSelf();
  view->gameObject()->SetActive(false);
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->viewport = view;
  scroll->horizontal = false;
  scroll->scrollSensitivity = scrollSensitivity;
  // Puts back the state found on entry, so a view its caller had hidden does not appear.
  view->gameObject()->SetActive(wasActive);
  return scroll;
}

Slider* Track(const std::string& name, Transform* parent, Vec2 at, float width, float min, float max,
              bool wholeNumbers) {
  RectTransform* rt = Placed(name, parent, {0, 1}, {width, kRowHeight}, at);
  // Catches presses over the full 26-unit row, which is easier to hit than the 10-unit bar drawn
  // in it.
  Paint(rt, Color::clear());
  RectTransform* bar = Placed("Track", rt->transform(), {0, 0.5f}, {width, kTrackHeight}, {0, 0});
  Paint(bar, kTrack)->raycastTarget = false;
  RectTransform* fillArea = Placed("Fill Area", rt->transform(), {0, 0.5f}, {width, kTrackHeight}, {0, 0});
  RectTransform* fill = GameObject::Create("Fill", fillArea->transform())->AddComponent<RectTransform>();
  fill->Stretch();
  Paint(fill, kAccent)->raycastTarget = false;
  RectTransform* handleArea = GameObject::Create("Handle Area", rt->transform())->AddComponent<RectTransform>();
  handleArea->Stretch();
  RectTransform* handle = GameObject::Create("Handle", handleArea->transform())->AddComponent<RectTransform>();
  handle->SetSizeDelta({kHandleWidth, 0});
  auto* slider = rt->gameObject()->AddComponent<Slider>();
  slider->targetGraphic = Paint(handle, kInk);
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->SetMinValue(min);
  slider->SetMaxValue(max);
  // With whole numbers on, a range of 0 to 1 has just two positions.
  slider->SetWholeNumbers(wholeNumbers);
  return slider;
}

Canvas* ScaledCanvas(const std::string& name, int order) {
  Canvas* canvas = Canvas::Create(name, RenderMode::ScreenSpaceOverlay, order);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  // Weighs width and height equally, so on a screen that is not 16:9 the canvas is neither exactly
  // 1280 wide nor 720 high.
  scaler->matchWidthOrHeight = 0.5f;
  canvas->UpdateRootRect();
  return canvas;
}

// Returns the same button, so the call can wrap the expression that makes it.
Button* ClosesOnBack(Button* button) {
  button->gameObject()->AddComponent<KeyButton>()->key = KeyCode::Escape;
  return button;
}

Canvas* ControlCanvas(const std::string& name, int order) {
  Canvas* canvas = ScaledCanvas(name, order);
  // Only the height counts now: a 2560 x 1080 screen scales by 1.5 and is about 1707 x 720 units.
  // ScaledCanvas has already computed the root rectangle with the even blend, so it has to be
  // computed again.
  canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
  canvas->UpdateRootRect();
  return canvas;
}

game::Joystick* StickPad(Transform* parent, Vec2 anchor, Vec2 at, float size) {
  RectTransform* base = Placed("Joystick", parent, anchor, {size, size}, at);
  // The stick centres its own pivot when it starts; centred now, the pad stays where it is put.
  base->SetPivot({0.5f, 0.5f});
  // Moving the pivot from the anchor to the centre would shift the pad, so the same distance is
  // added back. With anchor {0, 0}, size 200 and `at` {384, 24} the centre goes to {484, 124}, and
  // the pad still starts at {384, 24}.
  base->SetAnchoredPosition(at + (Vec2{0.5f, 0.5f} - anchor) * size);
  Paint(base, {1, 1, 1, 0.18f});
  RectTransform* knob = Placed("Handle", base->transform(), {0.5f, 0.5f}, {size * 0.4f, size * 0.4f}, {0, 0});
  // The knob, 80 units wide on a 200-unit pad, lets presses through to the base, which carries the
  // joystick.
  Paint(knob, {1, 1, 1, 0.45f})->raycastTarget = false;
  auto* stick = base->gameObject()->AddComponent<game::FixedJoystick>();
  stick->background = base;
  stick->handle = knob;
  return stick;
}

// The menu's 360 units plus the margin put the pad's left edge at 384. That clears the menu when
// `parent` fills a canvas from ControlCanvas, whose units the menu width is given in.
game::Joystick* LeftStickPad(Transform* parent) {
  return StickPad(parent, {0, 0}, {kSpawnMenuWidth + kControlMargin, kControlMargin});
}

game::Joystick* RightStickPad(Transform* parent) { return StickPad(parent, {1, 0}, {-kControlMargin, kControlMargin}); }

}  // namespace content::widgets
