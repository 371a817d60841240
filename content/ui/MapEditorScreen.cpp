/*
 * Builds the map editor's interface in code: a top bar, a left panel of three pages, a right panel
 * of settings, and a second canvas for testing and building. The helpers create controls, store
 * them in public fields of the editor and its managers, and add handlers that pass each input back
 * to those objects, so the map's state lives there and not here. Handlers test their reference to
 * the owner before using it. Order matters: the pages must be listed before the top bar makes
 * their tabs, and the element settings must exist before the collider settings borrow a toggle
 * from them.
 */
#include "content/ui/MapEditorScreen.h"

#include <string>
#include <vector>

#include "content/ui/ToolBar.h"
#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/editors/ItemEditorCollidersManager.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapEditorPages.h"
#include "game/editors/MapEditorPropsManager.h"
#include "game/editors/MapElementCell.h"
#include "game/tools/ItemCell.h"
#include "game/tools/SliderInputField.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {
const Color kField{0.85f, 0.87f, 0.9f, 1};
const Color kButton{0.24f, 0.28f, 0.36f, 1};
const Color kDanger{0.75f, 0.3f, 0.3f, 1};
const Color kFrameColor{0.27f, 0.55f, 0.95f, 1};
constexpr float kTopBar = 48;
constexpr float kSideWidth = 300;
// The step from one row to the next. Controls are made 6 lower than this, so 28 high with a gap of
// 6 between rows.
constexpr float kRow = 34;
constexpr float kLabelWidth = 110;
// Two cells and a gap take 130 + 6 + 130 = 266 of the 284 that a list has inside a 300 wide panel
// with margins of 8.
constexpr Vec2 kCellSize{130, 36};
// Three a row across the side panel, with room under the picture for a name of two lines.
constexpr Vec2 kSpawnSize{88, 78};

using Ed = Ref<game::MapEditor>;

// The offsets move the corners away from their anchors: `offMin` the lower left, `offMax` the
// upper right. Insets are thus positive in the first and negative in the second, as in {8, 8} and
// {-8, -8} for a margin of 8 all round.
RectTransform* Area(const std::string& name, Transform* parent, Vec2 from, Vec2 to, Vec2 offMin, Vec2 offMax) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rt->SetAnchors(from, to);
  rt->SetOffsetMin(offMin);
  rt->SetOffsetMax(offMax);
  return rt;
}

// `at` counts from the parent's top left corner, so y goes further below zero for each lower row.
Button* SmallButton(Transform* parent, const std::string& caption, Vec2 at, float width, Color c = kButton) {
  return TextButton(parent, caption, c, {0, 1}, {width, kRow - 6}, at);
}

// Makes an input whose background takes the presses while the typed text sits in a child inset by
// 6 on each side. Nothing is bound here; callers add a handler if they want one.
InputField* Field(Transform* parent, const std::string& name, Vec2 at, float width, ContentType type) {
  RectTransform* rt = Placed(name, parent, {0, 1}, {width, kRow - 6}, at);
  auto* field = rt->gameObject()->AddComponent<InputField>();
  field->targetGraphic = Paint(rt, kField);
  field->contentType = type;
  RectTransform* area = GameObject::Create("Text", rt->transform())->AddComponent<RectTransform>();
  area->Stretch();
  area->SetOffsetMin({6, 0});
  area->SetOffsetMax({-6, 0});
  Text* typed = Caption(area->gameObject(), "", 15, TextAnchor::MiddleLeft);
  typed->color = {0.1f, 0.1f, 0.12f, 1};
  // Typed text is shown letter for letter, without being read as formatting.
  typed->supportRichText = false;
  field->textComponent = typed;
  return field;
}

// A label takes 110 from x = 10, which is why the controls beside it start at x = 120. The text
// also serves as the object's name.
void RowLabel(Transform* parent, const std::string& text, float y) {
  Caption(Placed(text, parent, {0, 1}, {kLabelWidth, kRow - 6}, {10, y})->gameObject(), text, 15,
          TextAnchor::MiddleLeft);
}

// A labelled input on one row.
InputField* FieldRow(Transform* parent, const std::string& label, float y, ContentType type, float width = 150) {
  RowLabel(parent, label, y);
  return Field(parent, label + " Input", {10 + kLabelWidth, y}, width, type);
}

// A labelled slider with the number it shows beside it; a number typed there moves the
// slider.
Slider* SliderRow(Transform* parent, const std::string& label, float y, float min, float max, InputField** shown) {
  RowLabel(parent, label, y);
  // The slider starts at x = 120 and the number at 238. The number is 44 wide and ends at 282,
  // inside the 300 wide panel.
  Slider* slider = Track(label + " Slider", parent, {10 + kLabelWidth, y - 2}, 110, min, max, true);
  *shown = Field(parent, label + " Value", {10 + kLabelWidth + 118, y}, 44, ContentType::IntegerNumber);
  auto* pair = (*shown)->gameObject()->AddComponent<game::SliderInputField>();
  pair->slider = slider;
  pair->inputField = *shown;
  Ref<game::SliderInputField> link = pair;
  (*shown)->onEndEdit.Add([link](const std::string&) { if (link) link->ChangeSliderValue(); });
  // Added before the callers' own handlers on the same event. With handlers run in the order they
  // were added, the number is already up to date when a caller passes the field on to the editor.
  slider->onValueChanged.Add([link](float value) { if (link) link->SetTextValue(value); });
  return slider;
}

// A scrolling list whose content lays its children out as a grid; returns the content.
RectTransform* ScrollList(const std::string& name, Transform* parent, Vec2 from, Vec2 to, Vec2 cell) {
  // The view gets a margin of 8 on each side. Callers that put a title above the list reach this
  // view as the content's parent and lower its top edge, so the content must stay a direct child
  // of the view.
  RectTransform* view = Area(name, parent, from, to, {8, 8}, {-8, -8});
  Paint(view, {0, 0, 0, 0.15f});
  return ScrollGrid(view, cell, {6, 6}, 30)->content.get();
}

// The cell of an element or prop in a list: its picture, name and selection frame; a
// press selects its element.
GameObject* ElementCellTemplate(Transform* content) {
  RectTransform* root = GameObject::Create("Element Cell", content)->AddComponent<RectTransform>();
  root->SetSizeDelta(kCellSize);
  auto* cell = root->gameObject()->AddComponent<game::MapElementCell>();
  cell->button = root->gameObject()->AddComponent<Button>();
  cell->button->targetGraphic = Paint(root, kButton);
  RectTransform* frame = GameObject::Create("Frame", root->transform())->AddComponent<RectTransform>();
  frame->Stretch();
  // The frame covers the whole cell, half transparent, and takes no presses, so it marks the
  // selection without getting between the pointer and the button.
  Paint(frame, {kFrameColor.r, kFrameColor.g, kFrameColor.b, 0.45f})->raycastTarget = false;
  frame->gameObject()->SetActive(false);
  cell->frame = frame->gameObject();
  cell->image = Paint(Placed("Picture", root->transform(), {0, 0.5f}, {28, 28}, {4, 0}), Color::white());
  cell->image->raycastTarget = false;
  cell->image->preserveAspect = true;
  RectTransform* name = Area("Name", root->transform(), {0, 0}, {1, 1}, {36, 0}, {-4, 0});
  cell->nameText = Caption(name->gameObject(), "", 14, TextAnchor::MiddleLeft);
  Ref<game::MapElementCell> self = cell;
  cell->button->onClick.Add([self] {
    if (self) self->SelectMapElement();
  });
  // Only a model for the list's cells: inactive, it is neither shown nor pressed.
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

// A square button with an icon and a caption under it: spawn buttons and item buttons.
GameObject* IconButtonTemplate(Transform* content) {
  RectTransform* root = GameObject::Create("Icon Button", content)->AddComponent<RectTransform>();
  root->SetSizeDelta(kSpawnSize);
  auto* cell = root->gameObject()->AddComponent<game::ItemCell>();
  cell->button = root->gameObject()->AddComponent<Button>();
  cell->button->targetGraphic = Paint(root, kButton);
  // Clear until a picture's colour is set, so a copy without an icon shows the plain button and
  // not a white block. The split at 0.4 of a 78 high cell leaves about 47 for the icon and 31 for
  // the name.
  cell->image = Paint(Area("Icon", root->transform(), {0, 0.4f}, {1, 1}, {10, 2}, {-10, -5}), Color::clear());
  cell->image->raycastTarget = false;
  cell->image->preserveAspect = true;
  cell->nameText = Caption(Area("Name", root->transform(), {0, 0}, {1, 0.4f}, {3, 1}, {-3, 0})->gameObject(), "", 11);
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

// Places controls from left to right with a running x. The four commands stand at 8, 84, 160 and
// 236, the map name at 322, and three tabs at 552, 648 and 744. Changing one width moves whatever
// follows it.
void TopBar(game::MapEditor& editor, Transform* root, game::MapEditorPages& pages) {
  RectTransform* bar = Area("Top Bar", root, {0, 1}, {1, 1}, {0, -kTopBar}, {0, 0});
  Paint(bar, kPanel);
  Ed ed = &editor;
  float x = 8;
  auto add = [&](const std::string& caption, float width, std::function<void()> action, Color c = kButton) {
    Button* button = TextButton(bar->transform(), caption, c, {0, 0.5f}, {width, 34}, {x, 0});
    button->onClick.Add(std::move(action));
    x += width + 6;
  };
  add("Exit", 70, [ed] { if (ed) ed->ExitConfirmation(); }, kDanger);
  add("Save", 70, [ed] { if (ed) ed->SaveMap(); }, kAccent);
  add("Test", 70, [ed] { if (ed) ed->SetTestMode(true); });
  add("Build", 70, [ed] { if (ed) ed->SetBuildMode(true); });
  editor.nameInputField = Field(bar->transform(), "Map Name", {x + 10, -10}, 220, ContentType::Standard);
  // Covers the gap of 10 before the name field, its width of 220 and 10 after it. The field is
  // placed without `add`, which would have moved x by itself.
  x += 240;
  Ref<game::MapEditorPages> tabs = &pages;
  // One tab for each page listed so far; a page added after this call gets none. The index is
  // captured by value, so each tab keeps its own number after the loop ends.
  for (int i = 0; i < static_cast<int>(pages.pages.size()); ++i) {
    add(pages.pages[i].name, 90, [tabs, i] { if (tabs) tabs->SetPage(i); });
  }
  pages.label = Caption(Placed("Page", bar->transform(), {1, 0.5f}, {160, 34}, {-8, 0})->gameObject(), "", 17,
                        TextAnchor::MiddleRight);
}

RectTransform* SidePanel(const std::string& name, Transform* root, bool right) {
  Vec2 from = right ? Vec2{1, 0} : Vec2{0, 0};
  Vec2 to = right ? Vec2{1, 1} : Vec2{0, 1};
  // A left panel spans 0 to 300 from the left edge, a right one -300 to 0 from the right edge.
  // Both stop 48 below the top to leave the bar free.
  RectTransform* panel = Area(name, root, from, to, {right ? -kSideWidth : 0, 0}, {right ? 0 : kSideWidth, -kTopBar});
  Paint(panel, kPanel);
  return panel;
}

// Fills the page that adds and lists elements: spawn buttons in the upper 30 percent, existing
// elements below. The lists start empty apart from the hidden cell template; the editor fills them
// through the fields set here.
void ElementsPage(game::MapEditor& editor, RectTransform* page) {
  Caption(Placed("Spawn Title", page->transform(), {0, 1}, {280, 26}, {10, -6})->gameObject(), "Add an element", 16,
          TextAnchor::MiddleLeft);
  RectTransform* spawns = ScrollList("Spawn Buttons", page->transform(), {0, 0.7f}, {1, 1}, kSpawnSize);
  // The title above ends 6 + 26 = 32 below the page's top, so the list is pushed down to 34 in
  // place of the usual 8.
  spawns->transform()->parent()->gameObject()->GetComponent<RectTransform>()->SetOffsetMax({-8, -34});
  editor.spawnElementContent = spawns->transform();
  editor.spawnButtonTemplate = IconButtonTemplate(page->transform());
  Caption(Placed("List Title", page->transform(), {0, 0.7f}, {280, 26}, {10, -4})->gameObject(), "Elements", 16,
          TextAnchor::MiddleLeft);
  RectTransform* list = ScrollList("Element List", page->transform(), {0, 0}, {1, 0.7f}, kCellSize);
  list->transform()->parent()->gameObject()->GetComponent<RectTransform>()->SetOffsetMax({-8, -32});
  editor.mapElementCellTemplate = ElementCellTemplate(list->transform());
}

// The same layout as the elements page, but split in halves and handed to the props manager, which
// owns both the item buttons and the list of props.
void PropsPage(game::MapEditorPropsManager& props, RectTransform* page) {
  Caption(Placed("Items Title", page->transform(), {0, 1}, {280, 26}, {10, -6})->gameObject(), "Add a prop", 16,
          TextAnchor::MiddleLeft);
  RectTransform* items = ScrollList("Item Buttons", page->transform(), {0, 0.5f}, {1, 1}, kSpawnSize);
  items->transform()->parent()->gameObject()->GetComponent<RectTransform>()->SetOffsetMax({-8, -34});
  props.container = items->transform();
  props.itemCellTemplate = IconButtonTemplate(page->transform());
  Caption(Placed("List Title", page->transform(), {0, 0.5f}, {280, 26}, {10, -4})->gameObject(), "Props", 16,
          TextAnchor::MiddleLeft);
  RectTransform* list = ScrollList("Prop List", page->transform(), {0, 0}, {1, 0.5f}, kCellSize);
  list->transform()->parent()->gameObject()->GetComponent<RectTransform>()->SetOffsetMax({-8, -32});
  props.cellTemplate = ElementCellTemplate(list->transform());
}

// Stacks the map-wide settings downwards with a running y, each block lowering it by its own
// height. The bounds start at -44, the zoom rows at -180 and -214, the start position at -292 and
// the thumbnail at -396, so a new row shifts everything after it.
void MapPage(game::MapEditor& editor, RectTransform* page) {
  Transform* p = page->transform();
  Ed ed = &editor;
  // The order gives the indices of `boundInputFields` their meaning: 0 left, 1 bottom, 2 right, 3
  // top. Reordering the names would swap the bounds for code that reads the fields by index.
  const char* bounds[4] = {"Left", "Bottom", "Right", "Top"};
  float y = -10;
  Caption(Placed("Bounds Title", p, {0, 1}, {280, 26}, {10, y})->gameObject(), "Camera bounds", 16,
          TextAnchor::MiddleLeft);
  y -= kRow;
  for (int i = 0; i < 4; ++i, y -= kRow)
    editor.boundInputFields[i] = FieldRow(p, bounds[i], y, ContentType::DecimalNumber);
  editor.zoomInputField = FieldRow(p, "Largest zoom", y, ContentType::DecimalNumber);
  // Sent when editing ends and not at each key, so typing 12 does not first apply a zoom of 1.
  editor.zoomInputField->onEndEdit.Add([ed](const std::string& v) { if (ed) ed->SetMaxZoom(v); });
  y -= kRow;
  editor.startZoomInputField = FieldRow(p, "Start zoom", y, ContentType::DecimalNumber);
  editor.startZoomInputField->onEndEdit.Add([ed](const std::string& v) { if (ed) ed->SetStartZoom(v); });
  y -= kRow;
  RectTransform* warning = Placed("Zoom Warning", p, {0, 1}, {280, 40}, {10, y});
  Text* warningText = Caption(warning->gameObject(), "The start zoom must lie between 2 and the largest zoom", 13);
  warningText->color = {1, 0.8f, 0.3f, 1};
  // Hidden at first, yet its 40 units and a gap of 4 stay reserved, so the rows below do not jump
  // when it appears.
  warning->gameObject()->SetActive(false);
  editor.zoomWarning = warning->gameObject();
  y -= 44;
  editor.cameraPositionXInput = FieldRow(p, "Start x", y, ContentType::DecimalNumber);
  editor.cameraPositionXInput->onEndEdit.Add([ed](const std::string& v) { if (ed) ed->SetCameraPosX(v); });
  y -= kRow;
  editor.cameraPositionYInput = FieldRow(p, "Start y", y, ContentType::DecimalNumber);
  editor.cameraPositionYInput->onEndEdit.Add([ed](const std::string& v) { if (ed) ed->SetCameraPosY(v); });
  y -= kRow + 6;
  Caption(Placed("Thumbnail Title", p, {0, 1}, {280, 26}, {10, y})->gameObject(), "Thumbnail", 16,
          TextAnchor::MiddleLeft);
  y -= 30;
  RectTransform* frame = Placed("Thumbnail", p, {0, 1}, {160, 120}, {10, y});
  Paint(frame, {0, 0, 0, 0.3f});
  RectTransform* shown = GameObject::Create("Picture", frame->transform())->AddComponent<RectTransform>();
  shown->Stretch();
  editor.iconImage = Paint(shown, Color::white());
  editor.iconImage->preserveAspect = true;
  // The picture and the note below fill the same frame and are meant to take turns. A new screen
  // has no thumbnail, so it starts with the note visible and the picture hidden.
  shown->gameObject()->SetActive(false);
  RectTransform* cross = GameObject::Create("None", frame->transform())->AddComponent<RectTransform>();
  cross->Stretch();
  Caption(cross->gameObject(), "No thumbnail:\none is made at save", 13);
  editor.iconCross = cross->gameObject();
  // y still marks the frame's top edge here. The buttons stand to its right, at 10 + 160 + 10 =
  // 180.
  SmallButton(p, "Pick", {180, y}, 100)->onClick.Add([ed] { if (ed) ed->LoadThumbnail(); });
  SmallButton(p, "Reset", {180, y - kRow}, 100)->onClick.Add([ed] { if (ed) ed->ResetThumbnail(); });
}

// Builds the settings of an ordinary map element, in the area below the panel's title row. The
// controls are stored on the editor so that it can show the selected element's values, and changes
// go back through the handlers.
void MainSettings(game::MapEditor& editor, RectTransform* panel) {
  RectTransform* main = Area("Element Settings", panel->transform(), {0, 0}, {1, 1}, {0, 0}, {0, -36});
  editor.mainElementSettings = main->gameObject();
  Transform* p = main->transform();
  Ed ed = &editor;
  SmallButton(p, "Picture", {10, -6}, 86)->onClick.Add([ed] { if (ed) ed->LoadTexture(); });
  SmallButton(p, "Copy", {102, -6}, 86)->onClick.Add([ed] { if (ed) ed->CopyElement(); });
  SmallButton(p, "Rename", {194, -6}, 86)->onClick.Add([ed] { if (ed) ed->RenameElement(); });
  float y = -6 - kRow;
  InputField* ppuShown = nullptr;
  // The range starts at 1, so the slider cannot ask for zero pixels per unit.
  editor.pixelsPerUnitSlider = SliderRow(p, "Pixels per unit", y, 1, 200, &ppuShown);
  // `ppuShown` is a local pointer that is gone when this function returns, so the handler captures
  // a reference to the field itself.
  Ref<InputField> ppu = ppuShown;
  editor.pixelsPerUnitSlider->onValueChanged.Add([ed, ppu](float) { if (ed) ed->ChangePixelsPerUnit(ppu.get()); });
  y -= kRow;
  InputField* alphaShown = nullptr;
  editor.transparencySlider = SliderRow(p, "Transparency", y, 0, 255, &alphaShown);
  Ref<InputField> alpha = alphaShown;
  editor.transparencySlider->onValueChanged.Add([ed, alpha](float) { if (ed) ed->ChangeTransparency(alpha.get()); });
  y -= kRow;
  RowLabel(p, "Drawing", y);
  RectTransform* modeRect = Placed("Draw Mode", p, {0, 1}, {160, kRow - 6}, {10 + kLabelWidth, y});
  auto* mode = modeRect->gameObject()->AddComponent<Dropdown>();
  mode->targetGraphic = Paint(modeRect, kTrack);
  RectTransform* caption = GameObject::Create("Label", modeRect->transform())->AddComponent<RectTransform>();
  caption->Stretch();
  mode->captionText = Caption(caption->gameObject(), "", 15);
  // The editor receives the option's index, 0 for tiled and 1 for stretched, so the order of these
  // names is part of the contract with `SetDrawMode`.
  mode->AddOptions(std::vector<std::string>{"Tiled", "Stretched"});
  // Sets the starting option silently, since no element is selected yet for a draw mode to apply
  // to.
  mode->SetValueWithoutNotify(0);
  mode->onValueChanged.Add([ed](int value) { if (ed) ed->SetDrawMode(value); });
  editor.drawModeDropdown = mode;
  y -= kRow;
  editor.layerInputField = FieldRow(p, "Layer", y, ContentType::IntegerNumber);
  editor.layerInputField->onEndEdit.Add([ed](const std::string& v) { if (ed) ed->SetLayer(v); });
  y -= kRow;
  editor.angleInputField = FieldRow(p, "Angle", y, ContentType::DecimalNumber);
  editor.angleInputField->onEndEdit.Add([ed](const std::string& v) { if (ed) ed->SetAngle(v); });
  y -= kRow;
  editor.backgroundToggle = CheckBox(p, "Background", {10, y}, 260);
  editor.backgroundToggle->SetIsOnWithoutNotify(false);
  editor.backgroundToggle->onValueChanged.Add([ed](bool v) { if (ed) ed->SetBackgroundStateConfirmation(v); });
  y -= kRow;
  // No handler is added here. The collider settings take this toggle over and connect it to the
  // colliders manager.
  editor.autoGenerationToggle = CheckBox(p, "Collider from the picture", {10, y}, 260);
  y -= kRow;
  Ref<game::MapEditor> edRef = &editor;
  SmallButton(p, "Colliders", {10, y}, 130)->onClick.Add([edRef] {
    // The collider page exists only when the editor had a colliders manager at build time. Without
    // it the press leaves the element settings in place.
    if (!edRef || !edRef->colliderSettings) return;
    edRef->colliderSettings->SetActive(true);
    edRef->mainElementSettings->SetActive(false);
    if (edRef->collidersManager) {
      edRef->collidersManager->SetListActive(true);
      // The preview is shown only for a selected element whose colliders are made by hand; one
      // that generates them from its picture gets the list without the preview.
      if (edRef->selectedMapElement && !edRef->selectedMapElement->isAutoGenerateColliders)
        edRef->collidersManager->SetCollidersPreviewActive(true);
    }
  });
  SmallButton(p, "Delete", {150, y}, 130, kDanger)->onClick.Add([ed] { if (ed) ed->DeleteConfirmation(); });
}

// Fills the same area as the element settings, so the editor has to show one and hide the other
// according to the selection. The controls are stored on the props manager, but copying, deleting,
// layer and angle go to the editor, as they do for elements.
void PropSettingsPanel(game::MapEditor& editor, game::MapEditorPropsManager& props, RectTransform* panel) {
  RectTransform* settings = Area("Prop Settings", panel->transform(), {0, 0}, {1, 1}, {0, 0}, {0, -36});
  editor.propSettings = settings->gameObject();
  Transform* p = settings->transform();
  Ed ed = &editor;
  Ref<game::MapEditorPropsManager> pm = &props;
  SmallButton(p, "Copy", {10, -6}, 130)->onClick.Add([ed] { if (ed) ed->CopyElement(); });
  SmallButton(p, "Delete", {150, -6}, 130, kDanger)->onClick.Add([ed] { if (ed) ed->DeleteConfirmation(); });
  float y = -6 - kRow;
  props.layerField = FieldRow(p, "Layer", y, ContentType::IntegerNumber);
  // Reacts to each change of the text, unlike the element's layer field: typing 12 passes on 1 and
  // then 12.
  props.layerField->onValueChanged.Add([ed](const std::string& v) { if (ed) ed->SetLayer(v); });
  y -= kRow;
  props.angleField = FieldRow(p, "Angle", y, ContentType::DecimalNumber);
  props.angleField->onValueChanged.Add([ed](const std::string& v) { if (ed) ed->SetAngle(v); });
  y -= kRow;
  InputField* alphaShown = nullptr;
  props.transparencySlider = SliderRow(p, "Transparency", y, 0, 255, &alphaShown);
  Ref<InputField> alpha = alphaShown;
  // Prop transparency goes to the props manager, while the matching slider for elements goes to
  // the editor.
  props.transparencySlider->onValueChanged.Add([pm, alpha](float) { if (pm) pm->ChangeTransparency(alpha.get()); });
  y -= kRow;
  props.physicsToggle = CheckBox(p, "Physics", {10, y}, 260);
  props.physicsToggle->onValueChanged.Add([pm](bool v) { if (pm) pm->TogglePhysics(v); });
  y -= kRow;
  props.collisionToggle = CheckBox(p, "Collision", {10, y}, 260);
  props.collisionToggle->onValueChanged.Add([pm](bool v) { if (pm) pm->ToggleCollision(v); });
  y -= kRow;
  props.flippedToggle = CheckBox(p, "Mirrored", {10, y}, 260);
  props.flippedToggle->onValueChanged.Add([pm](bool v) { if (pm) pm->ToggleFlipped(v); });
}

// Builds the page that replaces the element settings while colliders are edited. Its list and cell
// template go to the colliders manager, which fills the list. It must run after `MainSettings`,
// whose toggle it reads and whose page "Back" shows again.
void ColliderSettings(game::MapEditor& editor, game::ItemEditorCollidersManager& colliders, RectTransform* panel) {
  RectTransform* settings = Area("Collider Settings", panel->transform(), {0, 0}, {1, 1}, {0, 0}, {0, -36});
  editor.colliderSettings = settings->gameObject();
  Transform* p = settings->transform();
  Ref<game::ItemEditorCollidersManager> cm = &colliders;
  Ed ed = &editor;
  SmallButton(p, "Back", {10, -6}, 80)->onClick.Add([ed, cm] {
    if (!ed) return;
    // The preview goes off before the pages are swapped, so the collider outlines do not stay on
    // the map once their page is closed.
    if (cm) cm->SetCollidersPreviewActive(false);
    ed->colliderSettings->SetActive(false);
    ed->mainElementSettings->SetActive(true);
  });
  SmallButton(p, "+ Box", {10, -6 - kRow}, 86)->onClick.Add([cm] { if (cm) cm->AddBoxButton(); });
  SmallButton(p, "+ Circle", {102, -6 - kRow}, 86)->onClick.Add([cm] { if (cm) cm->AddCircleButton(); });
  SmallButton(p, "+ Polygon", {194, -6 - kRow}, 86)->onClick.Add([cm] { if (cm) cm->AddPolygonButton(); });
  RectTransform* list = ScrollList("Collider List", p, {0, 0}, {1, 1}, {260, 32});
  // Two rows of buttons stand above: the second starts at -40 and ends at -68, so the list's top
  // at -76 leaves a gap of 8.
  list->transform()->parent()->gameObject()->GetComponent<RectTransform>()->SetOffsetMax({-8, -8 - 2 * kRow});
  colliders.collidersContent = list->transform();
  // The manager gets both levels: the content to put cells into, and the surrounding view to
  // switch the whole list on or off.
  colliders.collidersList = list->transform()->parent()->gameObject();
  // A list cell: the collider's name and its delete button.
  RectTransform* cell = GameObject::Create("Collider Cell", list->transform())->AddComponent<RectTransform>();
  cell->SetSizeDelta({260, 32});
  Paint(cell, kButton);
  Caption(Area("Name", cell->transform(), {0, 0}, {1, 1}, {8, 0}, {-70, 0})->gameObject(), "", 14,
          TextAnchor::MiddleLeft);
  // The template's button has no handler here, because which collider it deletes is known only
  // once a cell is made for one.
  TextButton(cell->transform(), "Delete", kDanger, {1, 0.5f}, {60, 26}, {-4, 0});
  cell->gameObject()->SetActive(false);
  colliders.colliderCellTemplate = cell->gameObject();
  colliders.autoGenerationToggle = editor.autoGenerationToggle;
  // Both pages now share one toggle: the editor's field and the manager's name the same object,
  // and this handler is what makes the manager follow it.
  colliders.autoGenerationToggle->onValueChanged.Add([cm](bool v) { if (cm) cm->ChangeGenerationToggle(v); });
  settings->gameObject()->SetActive(false);
}

// Builds the right panel and the small button that brings it back. Closing hides the panel but
// keeps the selection; the button then appears only if an element is still selected, since the
// panel would have nothing to show otherwise.
void SettingsPanel(game::MapEditor& editor, Transform* root) {
  RectTransform* panel = SidePanel("Settings", root, true);
  editor.elementSettings = panel->gameObject();
  Ed ed = &editor;
  Caption(Placed("Title", panel->transform(), {0, 1}, {200, 30}, {10, -4})->gameObject(), "Settings", 18,
          TextAnchor::MiddleLeft);
  // A child of the root and not of the panel, because it has to be visible exactly while the panel
  // is hidden.
  RectTransform* open = Placed("Open Settings", root, {1, 1}, {110, 34}, {-8, -kTopBar - 8});
  auto* openButton = open->gameObject()->AddComponent<Button>();
  openButton->targetGraphic = Paint(open, kButton);
  Caption(GameObject::Create("Text", open->transform())->AddComponent<RectTransform>()->gameObject(), "Settings", 15)
      ->rectTransform()
      ->Stretch();
  editor.openRightPanelButton = open->gameObject();
  open->gameObject()->SetActive(false);
  openButton->onClick.Add([ed] {
    if (!ed) return;
    ed->elementSettings->SetActive(true);
    ed->openRightPanelButton->SetActive(false);
  });
  TextButton(panel->transform(), "Close", kButton, {1, 1}, {70, 28}, {-8, -4})->onClick.Add([ed] {
    if (!ed) return;
    ed->elementSettings->SetActive(false);
    if (ed->selectedMapElement) ed->openRightPanelButton->SetActive(true);
  });
  MainSettings(editor, panel);
  // A section is built only if its manager exists at this moment. Managers must therefore be
  // created before the screen, as nothing here adds the section later.
  if (game::MapEditorPropsManager* props = game::MapEditorPropsManager::Instance)
    PropSettingsPanel(editor, *props, panel);
  if (game::ItemEditorCollidersManager* colliders = editor.collidersManager.get())
    ColliderSettings(editor, *colliders, panel);
  // Hidden last, after the sections are in place; with nothing selected there are no settings to
  // show.
  panel->gameObject()->SetActive(false);
}

Canvas* MakeCanvas(const std::string& name, int order) {
  Canvas* canvas = Canvas::Create(name, RenderMode::ScreenSpaceOverlay, order);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  canvas->UpdateRootRect();
  return canvas;
}

// Puts the controls for test and build mode on a canvas of their own, so they can stay visible
// when the editor's canvas is hidden. Its order of 90 also draws it above the editor's 50.
void TestModeCanvas(game::MapEditor& editor) {
  Canvas* canvas = MakeCanvas("Map Test Interface", 90);
  Transform* root = canvas->transform();
  Ed ed = &editor;
  // In the tool bar's second row, where the sandbox's menu button stands.
  Transform* toolBar = FindToolBarCanvas();
  // With a tool bar present the button belongs to that canvas, so hiding this one does not reach
  // it and the editor must switch it through its own field. Without one it stands at the top
  // centre here. The tool bar has to be built first to be found.
  Button* stop = toolBar ? SecondRowWideButton(toolBar, "Stop test", kDanger)
                         : TextButton(root, "Stop test", kDanger, {0.5f, 1}, {160, 40}, {0, -8});
  stop->onClick.Add([ed] { if (ed) ed->SetTestMode(false); });
  stop->gameObject()->SetActive(false);
  editor.turnOffTestModeButton = stop->gameObject();
  RectTransform* build = Placed("Build Mode", root, {0.5f, 1}, {520, 48}, {0, -6});
  Paint(build, kPanel);
  Caption(Area("Text", build->transform(), {0, 0}, {1, 1}, {12, 0}, {-200, 0})->gameObject(),
          "Build mode: build the map's contraption", 15, TextAnchor::MiddleLeft);
  // True keeps what was built and false discards it; both buttons end in the same call. From the
  // right edge "Drop" takes 8 to 94 and "Apply" 100 to 186, so the text stops at 200.
  TextButton(build->transform(), "Apply", kAccent, {1, 0.5f}, {86, 36}, {-100, 0})->onClick.Add([ed] {
    if (ed) ed->ApplyBuildMode(true);
  });
  TextButton(build->transform(), "Drop", kDanger, {1, 0.5f}, {86, 36}, {-8, 0})->onClick.Add([ed] {
    if (ed) ed->ApplyBuildMode(false);
  });
  build->gameObject()->SetActive(false);
  // Despite its name the field holds the whole bar, so switching it also shows or hides both
  // buttons.
  editor.buildModeText = build->gameObject();
}
}  // namespace

// Assembles the screen and returns the editor's canvas. The test canvas is separate and is reached
// only through the fields stored on the editor.
GameObject* BuildMapEditorScreen(game::MapEditor& editor) {
  Canvas* canvas = MakeCanvas("Map Editor Interface", 50);
  Transform* root = canvas->transform();

  RectTransform* left = SidePanel("Pages", root, false);
  auto* pages = left->gameObject()->AddComponent<game::MapEditorPages>();
  // The order sets both the tab numbers passed to `SetPage` and the indices into `bodies` below,
  // so a name inserted in the middle means changing those indices too.
  const char* names[] = {"Elements", "Props", "Map"};
  std::vector<RectTransform*> bodies;
  for (const char* name : names) {
    RectTransform* body = Area(name, left->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    pages->pages.push_back({name, body->gameObject()});
    bodies.push_back(body);
  }
  TopBar(editor, root, *pages);
  ElementsPage(editor, bodies[0]);
  // Without a props manager the page and its tab still exist but stay empty, which keeps "Map" at
  // index 2.
  if (game::MapEditorPropsManager* props = game::MapEditorPropsManager::Instance) PropsPage(*props, bodies[1]);
  MapPage(editor, bodies[2]);
  SettingsPanel(editor, root);
  TestModeCanvas(editor);
  return canvas->gameObject();
}

}  // namespace content
