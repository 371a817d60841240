/*
 * Builds a demonstration panel with one row for each kind of interface widget, all made in code.
 * BuildDemoPanel creates a scaled canvas and a column that sizes itself to its contents, then
 * calls the Add functions, whose order is the order of the rows from top to bottom. Small helpers
 * create the rectangles, fills and labels, and Row gives a widget its fixed height. The widgets
 * are wired only to each other, through captions that follow clicks and slider moves.
 */
#include "content/ui/DemoPanel.h"

#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSprites.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace content {

namespace {
const Color kPanel{0.13f, 0.15f, 0.19f, 0.94f};
const Color kWidget{0.86f, 0.89f, 0.94f, 1};
const Color kAccent{0.27f, 0.55f, 0.95f, 1};
const Color kDark{0.1f, 0.1f, 0.12f, 1};
const Color kLight{0.93f, 0.94f, 0.96f, 1};

RectTransform* Rect(const std::string& name, Transform* parent) {
  return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

// Stretches over the parent, with both insets given as positive distances inwards; the upper one
// is negated because offsets point right and up. Insets of {0, 8} and {90, 8} leave 8 free below
// and above and 90 free on the right.
RectTransform* Filling(const std::string& name, Transform* parent, Vec2 insetMin = {}, Vec2 insetMax = {}) {
  RectTransform* rt = Rect(name, parent);
  rt->Stretch();
  rt->SetOffsetMin(insetMin);
  rt->SetOffsetMax(-insetMax);
  return rt;
}

Image* Fill(RectTransform* rt, Color c) {
  Image* img = rt->gameObject()->AddComponent<Image>();
  img->color = c;
  return img;
}

Text* Label(RectTransform* rt, const std::string& s, float size, Color c, TextAnchor align = TextAnchor::MiddleLeft) {
  Text* t = rt->gameObject()->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = c;
  t->alignment = align;
  // Labels lie over buttons, toggles and fields, so they must let clicks through to the widget
  // behind.
  t->raycastTarget = false;
  return t;
}

// A row of the panel's column, at a fixed height.
RectTransform* Row(const std::string& name, Transform* panel, float height) {
  RectTransform* rt = Rect(name, panel);
  auto* e = rt->gameObject()->AddComponent<LayoutElement>();
  e->preferredHeightValue = height;
  e->flexibleHeightValue = 0;  // rows keep their height; the panel's spare room stays at the bottom
  return rt;
}

std::shared_ptr<Sprite> StarSprite() {
  auto tex = Texture2D::Create(16, 16);
  if (!tex) return nullptr;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Adds the horizontal and vertical distances from the middle, which makes a diamond: pixel
      // (1, 7) gives 7 and is painted, (0, 0) gives 15 and stays clear.
      float d = std::abs(x - 7.5f) + std::abs(y - 7.5f);
      tex.value()->SetPixel(x, y, d < 8 ? Color(1, 0.8f, 0.1f, 1) : Color::clear());
    }
  tex.value()->Apply();
  return Sprite::Create(tex.value(), {0, 0, 16, 16});
}

std::shared_ptr<Texture2D> GradientTexture() {
  auto tex = Texture2D::Create(32, 8);
  if (!tex) return nullptr;
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 8; ++y) tex.value()->SetPixel(x, y, Color::HSVToRGB(x / 32.0f, 0.7f, 0.95f));
  tex.value()->Apply();
  return tex.value();
}

void AddTitle(Transform* panel) {
  // Registered before the label is made, because its text refers to the picture by this name.
  TextSprites::Register("demo-star", StarSprite());
  Label(Row("Title", panel, 34), "<b>Interface</b> <color=#FFCC33>toolkit</color> <sprite name=\"demo-star\"> demo",
        22, kLight);
}

void AddButton(Transform* panel) {
  RectTransform* row = Row("Button", panel, 36);
  Button* b = row->gameObject()->AddComponent<Button>();
  b->targetGraphic = Fill(row, kAccent);
  Text* caption = Label(Filling("Text", row->transform()), "Press me", 18, Color::white(), TextAnchor::MiddleCenter);
  // The counter lives inside the handler, which is why the lambda is mutable. It is raised before
  // it is shown, so the first press reads 1.
  b->onClick += [caption, count = 0]() mutable { caption->text = "Pressed " + std::to_string(++count) + " times"; };
}

Toggle* AddToggle(Transform* parent, const std::string& name, ToggleGroup* group) {
  RectTransform* item = Rect(name, parent);
  Toggle* t = item->gameObject()->AddComponent<Toggle>();
  RectTransform* box = Rect("Box", item->transform());
  // Fixed to the middle of the item's left edge, so the box keeps its 22 pixel size whatever the
  // item's height.
  box->SetAnchors({0, 0.5f}, {0, 0.5f});
  box->SetPivot({0, 0.5f});
  box->SetSizeDelta({22, 22});
  t->targetGraphic = Fill(box, kWidget);
  // An inset of 5 on each side leaves a 12 pixel mark in the 22 pixel box. It ignores raycasts so
  // that the box under it stays the click target.
  RectTransform* check = Filling("Checkmark", box->transform(), {5, 5}, {5, 5});
  t->graphic = Fill(check, kAccent);
  check->GetComponent<Image>()->raycastTarget = false;
  // Starts 30 pixels in, which clears the box by 8.
  Label(Filling("Label", item->transform(), {30, 0}), name, 16, kLight);
  // Switched off before joining the group, so that no item enters it as the chosen one, and
  // without calling listeners.
  t->SetIsOnWithoutNotify(false);
  t->SetGroup(group);
  return t;
}

void AddToggles(Transform* panel) {
  RectTransform* row = Row("Toggles", panel, 28);
  auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 8;
  // The group sits on the row and is shared by the three toggles, which makes them alternatives to
  // one another.
  ToggleGroup* group = row->gameObject()->AddComponent<ToggleGroup>();
  for (const char* name : {"Sand", "Water", "Fire"}) AddToggle(row->transform(), name, group);
}

void AddSlider(Transform* panel) {
  RectTransform* row = Row("Slider", panel, 24);
  Slider* s = row->gameObject()->AddComponent<Slider>();
  // The track, fill area and handle area all stop 90 pixels short of the right edge, which leaves
  // room for the value text. Change the three insets together, or the handle no longer travels
  // along the visible track.
  Fill(Filling("Track", row->transform(), {0, 8}, {90, 8}), kWidget);
  RectTransform* fillArea = Filling("Fill Area", row->transform(), {0, 8}, {90, 8});
  RectTransform* fill = Filling("Fill", fillArea->transform());
  Fill(fill, kAccent)->raycastTarget = false;
  RectTransform* handleArea = Filling("Handle Area", row->transform(), {0, 0}, {90, 0});
  RectTransform* handle = Rect("Handle", handleArea->transform());
  // Only the width is given here; the height is left to the anchors the slider drives.
  handle->SetSizeDelta({14, 0});
  s->targetGraphic = Fill(handle, kLight);
  Text* value = Label(Filling("Value", row->transform(), {0, 0}), "", 16, kLight, TextAnchor::MiddleRight);
  s->fillRect = fill;
  s->handleRect = handle;
  s->SetMaxValue(100);
  s->SetWholeNumbers(true);
  s->onValueChanged += [value](float v) { value->text = "Size " + std::to_string(static_cast<int>(v)); };
  // Set last on purpose: the maximum is already 100, and the listener is attached, so this change
  // fills in the caption, which was created empty.
  s->SetValue(40);
}

// Turns an existing rectangle into a scroll bar, used both for the separate bar and for the scroll
// view's. The handle moves within an area 2 pixels smaller on each side, so a margin of the
// background shows around it.
Scrollbar* MakeScrollbar(RectTransform* rt, SliderDirection direction) {
  Fill(rt, Color(0.3f, 0.33f, 0.4f, 1));
  Scrollbar* bar = rt->gameObject()->AddComponent<Scrollbar>();
  bar->direction = direction;
  RectTransform* area = Filling("Sliding Area", rt->transform(), {2, 2}, {2, 2});
  RectTransform* handle = Filling("Handle", area->transform());
  bar->targetGraphic = Fill(handle, kWidget);
  bar->handleRect = handle;
  // The handle covers 0.3 of the sliding area to begin with.
  bar->SetSize(0.3f);
  return bar;
}

void AddScrollbar(Transform* panel) {
  MakeScrollbar(Row("Scrollbar", panel, 16), SliderDirection::LeftToRight)->SetValue(0.25f);
}

void AddScrollView(Transform* panel) {
  RectTransform* row = Row("Scroll View", panel, 120);
  Fill(row, Color(0.2f, 0.22f, 0.27f, 1));
  // The 16 pixels kept free on the right are the width of the scroll bar placed there below.
  RectTransform* viewport = Filling("Viewport", row->transform(), {}, {16, 0});
  viewport->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = Rect("Content", viewport->transform());
  // Hangs from the viewport's top edge at full width. The fitter sets the height, and the top
  // pivot makes the list grow downwards.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  list->padding = {8, 8, 4, 4};
  list->childForceExpandHeight = false;
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  // Twelve items of 22 pixels are 264 high, more than twice the view's 120, so there is something
  // to scroll.
  for (int i = 1; i <= 12; ++i) {
    RectTransform* item = Row("Item " + std::to_string(i), content->transform(), 22);
    Label(item, "Scroll item " + std::to_string(i), 16, kLight);
  }
  RectTransform* barRect = Rect("Scrollbar Vertical", row->transform());
  barRect->SetAnchors({1, 0}, {1, 1});
  barRect->SetPivot({1, 0.5f});
  barRect->SetSizeDelta({16, 0});
  // Bottom to top, so that the bar's value rises with the view's vertical position.
  Scrollbar* bar = MakeScrollbar(barRect, SliderDirection::BottomToTop);
  // The scroll view binds its scroll bars when it is enabled.
  row->gameObject()->SetActive(false);
  ScrollRect* scroll = row->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->viewport = viewport;
  scroll->horizontal = false;
  scroll->scrollSensitivity = 20;
  scroll->verticalScrollbar = bar;
  // Enabled only now, when the content, the viewport and the bar have been assigned. Adding the
  // component to an active row would let it bind before they are set.
  row->gameObject()->SetActive(true);
}

void AddInputField(Transform* panel) {
  RectTransform* row = Row("Input Field", panel, 32);
  InputField* field = row->gameObject()->AddComponent<InputField>();
  field->targetGraphic = Fill(row, Color::white());
  field->textComponent = Label(Filling("Text", row->transform(), {8, 2}, {8, 2}), "", 18, kDark);
  Text* hint = Label(Filling("Placeholder", row->transform(), {8, 2}, {8, 2}), "Enter a number", 18,
                     Color(0.5f, 0.5f, 0.55f, 1));
  // The hint has the same insets as the typed text, so both start at the same place.
  field->placeholder = hint;
  field->contentType = ContentType::IntegerNumber;
  field->SetCharacterLimit(6);
  // Four digits, within the six allowed, and set without calling listeners.
  field->SetTextWithoutNotify("1250");
}

void AddDropdown(Transform* panel) {
  RectTransform* row = Row("Dropdown", panel, 32);
  Dropdown* dd = row->gameObject()->AddComponent<Dropdown>();
  dd->targetGraphic = Fill(row, kWidget);
  // The right inset of 30 keeps a long option clear of the arrow, which is drawn as a text
  // character near the right edge.
  dd->captionText = Label(Filling("Label", row->transform(), {10, 0}, {30, 0}), "", 18, kDark);
  Label(Filling("Arrow", row->transform(), {0, 0}, {8, 0}), "\u25BC", 14, kDark, TextAnchor::MiddleRight);
  dd->AddOptions({"Small brush", "Medium brush", "Large brush"});
  // Chosen after the options are added, since the index refers to them: 1 is the medium brush.
  dd->SetValueWithoutNotify(1);
}

void AddImages(Transform* panel) {
  RectTransform* row = Row("Images", panel, 24);
  auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 10;
  RectTransform* bar = Rect("Progress", row->transform());
  Fill(bar, Color(0.3f, 0.33f, 0.4f, 1));
  Image* progress = Fill(Filling("Fill", bar->transform()), Color(0.35f, 0.85f, 0.45f, 1));
  // Filled mode draws only part of the image, here 0.65 of it, so the bar shows progress without
  // its rectangle being resized.
  progress->type = ImageType::Filled;
  progress->SetFillAmount(0.65f);
  RectTransform* raw = Rect("Gradient", row->transform());
  // A RawImage takes the texture directly, so no sprite is made for the gradient.
  raw->gameObject()->AddComponent<RawImage>()->texture = GradientTexture();
}
}  // namespace

Canvas* BuildDemoPanel() {
  Canvas* canvas = Canvas::Create("Demo Canvas", RenderMode::ScreenSpaceOverlay, 10);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  // Halfway between scaling by width and scaling by height, measured against 1280 x 720.
  scaler->matchWidthOrHeight = 0.5f;
  // Called after the scaler is set up and before the panel is placed on the canvas.
  canvas->UpdateRootRect();

  RectTransform* panel = Rect("Demo Panel", canvas->transform());
  panel->SetAnchors({0, 0.5f}, {0, 0.5f});
  panel->SetPivot({0, 0.5f});
  // The width is fixed, and the padding leaves 348 of it for the rows. The height comes from the
  // fitter: rows of 346 in total, eight gaps of 12 and 28 of padding make 470, which fits the 720
  // reference height.
  panel->SetSizeDelta({380, 0});
  panel->SetAnchoredPosition({24, 0});
  Fill(panel, kPanel);
  auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->padding = {16, 16, 14, 14};
  column->spacing = 12;
  column->childForceExpandHeight = false;
  panel->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  Transform* p = panel->transform();
  AddTitle(p);
  AddButton(p);
  AddToggles(p);
  AddSlider(p);
  AddScrollbar(p);
  AddScrollView(p);
  AddInputField(p);
  AddDropdown(p);
  AddImages(p);
  return canvas;
}

}  // namespace content
