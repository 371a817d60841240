/*
 * Builds the item editor's whole interface in code and stores its controls in the editor and its
 * helper objects, which then read and fill them. Each panel function creates its rectangles, puts
 * them into the editor's fields and binds callbacks; a callback holds a weak-style Ref and tests
 * it before forwarding a press or a change to an editor method. The firearm, blade and collider
 * panels are made only if the editor already has the matching helper, so those must be set before
 * the build. Templates and optional panels start inactive. Control names matter as well, since
 * some controls are later found by name.
 */
#include "content/ui/ItemEditorScreen.h"

#include <functional>
#include <string>

#include "content/ui/ServicePanels.h"
#include "content/ui/ToolBar.h"
#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/editors/EditorTemplateCell.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/ItemEditorCollidersManager.h"
#include "game/editors/MeleeEditor.h"
#include "game/editors/ModEditorSearch.h"
#include "game/editors/ModSelectionManager.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {

const Color kInput{0.85f, 0.87f, 0.9f, 1};
const Color kKey{0.24f, 0.28f, 0.36f, 1};
const Color kWarn{0.75f, 0.3f, 0.3f, 1};
// Rows are 34 units apart while their controls are kLine - 6 = 28 high, which leaves a gap of 6
// between neighbours.
constexpr float kLine = 34;
// Width of both side panels. The panels between them keep kSide + 10 = 330 units clear on either
// side, so a change here moves those too.
constexpr float kSide = 320;
constexpr float kModEntryHeight = 60;
// Height of the bottom bar. The side panels start at this height and the small panels 10 units
// above it, so nothing lies under the bar.
constexpr float kBar = 52;
constexpr float kCaptionWidth = 100;
constexpr float kTemplateCell = 72;

using Editor = Ref<game::ItemEditor>;

// A rectangle between fractions of its parent, pushed in by `inset` on the left, bottom,
// right and top.
RectTransform* Between(const std::string& name, Transform* parent, Vec2 from, Vec2 to, Vec4 inset) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rt->SetAnchors(from, to);
  rt->SetOffsetMin({inset.x, inset.y});
  // The upper right offset counts inwards as negative, hence the signs. Where two anchors
  // coincide, the offsets alone give the size: a panel anchored from {0, 0} to {0, 1} has no width
  // here until its caller sets the right offset, as LeftPanel does with kSide.
  rt->SetOffsetMax({-inset.z, -inset.w});
  return rt;
}

// One captioned row, with y counted downwards from the parent's top as a negative number. In a
// side panel the box starts at 115 and is 320 - 100 - 30 = 190 wide, so it ends at 305. The box
// carries the plain name and the caption the name plus " Label"; SettingsPanel looks up both, so
// the scheme must stay.
InputField* Input(Transform* parent, const std::string& name, float y, ContentType type) {
  Caption(Placed(name + " Label", parent, {0, 1}, {kCaptionWidth, kLine - 6}, {10, y})->gameObject(), name, 15,
          TextAnchor::MiddleLeft);
  RectTransform* box = Placed(name, parent, {0, 1}, {kSide - kCaptionWidth - 30, kLine - 6}, {kCaptionWidth + 15, y});
  auto* field = box->gameObject()->AddComponent<InputField>();
  field->targetGraphic = Paint(box, kInput);
  field->contentType = type;
  auto* inner = GameObject::Create("Text", box->transform())->AddComponent<RectTransform>();
  inner->Stretch();
  inner->SetOffsetMin({6, 0});
  Text* shown = Caption(inner->gameObject(), "", 15, TextAnchor::MiddleLeft);
  shown->color = {0.1f, 0.1f, 0.12f, 1};
  // Markup typed by the player stays visible as plain characters instead of styling the text.
  shown->supportRichText = false;
  field->textComponent = shown;
  return field;
}

// Returns the grid's content, not the view around it, because cells have to be parented to the
// content. A caller that needs the object around the cells goes through the content's parent, as
// ColliderPanel does.
Transform* GridList(const std::string& name, Transform* parent, Vec2 from, Vec2 to, Vec4 inset, Vec2 cell) {
  RectTransform* view = Between(name, parent, from, to, inset);
  Paint(view, {0, 0, 0, 0.2f});
  return ScrollGrid(view, cell, {6, 6}, 30)->content->transform();
}

// The template hangs on the panel rather than in the grid, so it takes no cell there, and it stays
// inactive. Its root has the size of the grid's cells, both from kTemplateCell.
GameObject* TemplateCell(Transform* parent) {
  auto* root = GameObject::Create("Template Cell", parent)->AddComponent<RectTransform>();
  root->SetSizeDelta({kTemplateCell, kTemplateCell});
  root->gameObject()->AddComponent<Button>()->targetGraphic = Paint(root, kKey);
  Image* icon = Paint(Between("Icon", root->transform(), {0, 0}, {1, 1}, {6, 22, 6, 4}), Color::white());
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  Text* name = Caption(Between("Name", root->transform(), {0, 0}, {1, 0}, {2, 2, 2, 0})->gameObject(), "", 11);
  // Both vertical anchors lie on the bottom edge, so the offsets alone give the height: from 2 to
  // 20, 18 units, just under the icon, which starts at 22. Without this call the height would be
  // negative.
  name->rectTransform()->SetOffsetMax({-2, 20});
  name->raycastTarget = false;
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

// One of the player's mods: picture and name on the upper line, the tick and the share,
// edit and delete buttons on the lower one, so the name has the entry's width.
GameObject* ModEntry(Transform* parent) {
  // The root's size repeats the cell size LeftPanel gives the mod grid, 280 by 60; change the two
  // together. The picture and the name take their places from the entry's middle line, the buttons
  // from its bottom edge.
  auto* root = GameObject::Create("Mod Entry", parent)->AddComponent<RectTransform>();
  root->SetSizeDelta({kSide - 40, kModEntryHeight});
  Paint(root, kKey);
  auto* entry = root->gameObject()->AddComponent<game::EditorTemplateCell>();
  entry->itemImage = Paint(Placed("Picture", root->transform(), {0, 0.5f}, {32, 32}, {4, 0}), Color::white());
  entry->itemImage->preserveAspect = true;
  entry->nameText = Caption(Between("Name", root->transform(), {0, 0.5f}, {1, 1}, {42, 0, 6, 0})->gameObject(), "", 14,
                            TextAnchor::MiddleLeft);
  // The list binds the copies' controls (EditorTemplateCell::BindControls).
  entry->selectionToggle = CheckBox(root->transform(), "", {42, -kModEntryHeight + 30}, 28);
  // The three buttons are set from the right edge inwards: Delete covers 2 to 64, Edit 66 to 120
  // and Share 124 to 182. A wider button therefore means moving those to its left; the tick box,
  // from 42 to 70 on the left, still has room in the 280 units.
  entry->shareButton = TextButton(root->transform(), "Share", kKey, {1, 0}, {58, 26}, {-124, 2});
  entry->buttonBehaviour = TextButton(root->transform(), "Edit", kAccent, {1, 0}, {54, 26}, {-66, 2});
  entry->deleteButton = TextButton(root->transform(), "Delete", kWarn, {1, 0}, {62, 26}, {-2, 2});
  // The narrow buttons' captions fit on one line at a smaller size.
  for (Button* button : {entry->shareButton.get(), entry->buttonBehaviour.get(), entry->deleteButton.get()})
    button->GetComponentInChildren<Text>()->fontSize = 14;
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

// Makes one of two looks by the flag: a row 24 high with an empty caption to be filled in, or a
// bare accent strip 6 high. LeftPanel makes one of each as inactive templates.
GameObject* Divider(Transform* parent, bool labelled) {
  auto* root = GameObject::Create(labelled ? "Pack Label" : "Pack End", parent)->AddComponent<RectTransform>();
  root->SetSizeDelta({kSide - 40, labelled ? 24.0f : 6.0f});
  if (labelled)
    Caption(Between("Text", root->transform(), {0, 0}, {1, 1}, {4, 0, 4, 0})->gameObject(), "", 14,
            TextAnchor::MiddleLeft);
  else
    Paint(root, kAccent);
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

// While mods are ticked in the list: how many, and deleting them or packing them together.
void SelectionPanel(Transform* lists) {
  // The manager sits on the surrounding lists panel, not on the panel it shows and hides, so
  // hiding that panel does not switch the manager off with it.
  auto* selection = lists->gameObject()->AddComponent<game::ModSelectionManager>();
  RectTransform* panel = Placed("Selected Mods", lists, {0, 0}, {kSide - 16, 44}, {8, 8});
  Paint(panel, kKey);
  selection->selectionText =
      Caption(Placed("Count", panel->transform(), {0, 0.5f}, {110, 34}, {8, 0})->gameObject(), "", 14,
              TextAnchor::MiddleLeft);
  Ref<game::ModSelectionManager> chosen = selection;
  TextButton(panel->transform(), "Make a pack", kAccent, {1, 0.5f}, {110, 34}, {-84, 0})->onClick.Add([chosen] {
    if (chosen) chosen->CombineSelected();
  });
  TextButton(panel->transform(), "Delete", kWarn, {1, 0.5f}, {74, 34}, {-4, 0})->onClick.Add([chosen] {
    if (chosen) chosen->DeleteSelected();
  });
  // It shows and hides in place.
  selection->animationDuration = 0.15f;
  // Both ends of the opening movement are the same point, so the panel does not travel. The
  // position is read after the panel has been placed; read earlier, it would be the wrong spot.
  selection->openPanelPosition = selection->closedPanelPosition = panel->transform()->position();
  selection->operatePanel = panel->gameObject();
  panel->gameObject()->SetActive(false);
}

// Splits the left column at half its height, with the templates above and the player's mods below.
// Each half keeps a strip free at its top for a title, and the lower one for the search row too.
void LeftPanel(game::ItemEditor& editor, Transform* root) {
  RectTransform* panel = Between("Lists", root, {0, 0}, {0, 1}, {0, kBar, 0, 0});
  panel->SetOffsetMax({kSide, 0});
  Paint(panel, kPanel);
  Caption(Placed("Templates Title", panel->transform(), {0, 1}, {kSide, 30}, {10, -4})->gameObject(), "Templates", 18,
          TextAnchor::MiddleLeft);
  Transform* templates = GridList("Templates", panel->transform(), {0, 0.5f}, {1, 1}, {8, 4, 8, 36},
                                  {kTemplateCell, kTemplateCell});
  editor.templateCell = TemplateCell(panel->transform());
  // All five content fields point at the same grid, so templates of every kind share one scrolling
  // list. Code that empties one of these contents empties the others with it.
  editor.templatesContent = editor.entitiesContent = editor.weaponContent = templates;
  editor.clothContent = editor.meleeContent = templates;

  Caption(Placed("Mods Title", panel->transform(), {0, 0.5f}, {120, 30}, {10, -4})->gameObject(), "My mods", 18,
          TextAnchor::MiddleLeft);
  RectTransform* searchRow = Placed("Search Row", panel->transform(), {0, 0.5f}, {kSide, kLine}, {0, -34});
  InputField* search = Input(searchRow->transform(), "Search", 0, ContentType::Standard);
  auto* searcher = searchRow->gameObject()->AddComponent<game::ModEditorSearch>();
  Ref<game::ModEditorSearch> finder = searcher;
  search->onValueChanged.Add([finder](const std::string& text) {
    if (finder) finder->OnInput(text);
  });
  // The top inset of 72 leaves room for the title and the search row: the row starts 34 below the
  // middle and is 34 high, so it ends at 68.
  Transform* mods = GridList("Mods", panel->transform(), {0, 0}, {1, 0.5f}, {8, 8, 8, 72}, {kSide - 40, kModEntryHeight});
  editor.modListContent = mods;
  editor.modListTemplate = ModEntry(panel->transform());
  editor.labelDivider = Divider(panel->transform(), true);
  editor.divider = Divider(panel->transform(), false);
  // Comes after the mod list so that it is drawn over it: the list and the selection panel both
  // start 8 units from the bottom, and the panel covers the list's lowest 44 units while it is
  // shown.
  SelectionPanel(panel->transform());
  // Unlike the templates, this notice is a child of the list's content, so code that walks through
  // or clears the content's children meets it among the entries.
  RectTransform* empty = Placed("No Mods", mods, {0, 1}, {kSide - 40, 40}, {0, 0});
  Caption(empty->gameObject(), "No mods yet", 15);
  editor.modListEmptyInformation = empty->gameObject();
}

// Shows or hides the collider editor with the current part's colliders.
void OpenColliders(game::ItemEditor& editor, bool open) {
  if (!editor.colliderSettings) return;
  editor.colliderSettings->SetActive(open);
  if (editor.collidersManager) editor.collidersManager->SetListActive(open);
  // The panel itself opens either way, but the settings for hand-made colliders are switched on
  // only for a part that does not generate its own. With no current part, or when closing, they
  // get false.
  bool handMade = editor.currentTarget && !editor.currentTarget->isAutoGenerateColliders;
  editor.SetColliderSettings(open && handMade);
}

// The melee page unlocks once a blade collider exists; it looks again whenever shown.
void RefreshBladePage(game::ItemEditor& editor) {
  game::MeleeEditor* melee = editor.meleeEditor.get();
  if (!melee || melee->meleeSettings.empty() || !melee->meleeSettings.front()) return;
  GameObject* page = melee->meleeSettings.front().get();
  // A hidden page is left alone; without this test, adding a collider would open the blade page
  // for an item that has no use for it. The page is the first entry of meleeSettings, which
  // BladePanel fills.
  if (!page->activeSelf()) return;
  page->SetActive(false);
  page->SetActive(true);
}

GameObject* ColliderCell(Transform* list) {
  auto* cell = GameObject::Create("Collider Cell", list)->AddComponent<RectTransform>();
  cell->SetSizeDelta({200, 30});
  Paint(cell, kKey);
  // The right inset of 70 keeps the name clear of the delete button, which takes 60 units and
  // stands 4 from the edge.
  Caption(Between("Name", cell->transform(), {0, 0}, {1, 1}, {8, 0, 70, 0})->gameObject(), "", 14,
          TextAnchor::MiddleLeft);
  TextButton(cell->transform(), "Delete", kWarn, {1, 0.5f}, {60, 24}, {-4, 0});
  cell->gameObject()->SetActive(false);
  return cell->gameObject();
}

// The hand-made colliders of the current part: add buttons, one cell per collider with
// its delete button, the blade shapes for a blade.
void ColliderPanel(game::ItemEditor& editor, Transform* root) {
  // Without a manager no panel is made, and OpenColliders returns at once as long as
  // colliderSettings is empty, so the buttons that call it do nothing.
  game::ItemEditorCollidersManager* colliders = editor.collidersManager.get();
  if (!colliders) return;
  RectTransform* panel = Between("Colliders", root, {0, 1}, {1, 1}, {kSide + 10, 0, kSide + 10, 10});
  // Anchored to the top edge only, the panel gets its height from the two offsets: from 10 to 150
  // units below the edge, 140 in all.
  panel->SetOffsetMin({kSide + 10, -150});
  Paint(panel, kPanel);
  Transform* p = panel->transform();
  Editor ed = &editor;
  Ref<game::ItemEditorCollidersManager> cm = colliders;
  Caption(Placed("Title", p, {0, 1}, {160, 28}, {10, -6})->gameObject(), "Colliders", 18, TextAnchor::MiddleLeft);
  TextButton(p, "Close", kKey, {1, 1}, {80, 28}, {-8, -6})->onClick.Add([ed] { if (ed) OpenColliders(*ed, false); });
  struct Add {
    const char* caption;
    std::function<void(game::ItemEditorCollidersManager&)> make;
  };
  const Add adds[] = {{"+ Box", [](auto& c) { c.AddBoxButton(); }},
                      {"+ Circle", [](auto& c) { c.AddCircleButton(); }},
                      {"+ Polygon", [](auto& c) { c.AddPolygonButton(); }},
                      {"+ Blade box", [](auto& c) { c.AddBoxBlade(); }},
                      {"+ Blade circle", [](auto& c) { c.AddCircleBlade(); }}};
  float x = 10;
  for (const Add& add : adds) {
    // The callback keeps its own copy of the function, because the table of buttons is local and
    // gone by the time a button is pressed.
    auto make = add.make;
    Button* button = TextButton(p, add.caption, kAccent, {0, 1}, {108, kLine - 6}, {x, -40});
    button->GetComponentInChildren<Text>()->fontSize = 14;
    button->onClick.Add([ed, cm, make] {
      if (!ed || !cm) return;
      make(*cm);
      // Follows the creation, since the page must find the new collider when it looks again; done
      // first, a new blade collider would leave it locked.
      RefreshBladePage(*ed);
    });
    x += 114;
  }
  Transform* list = GridList("Collider List", p, {0, 0}, {1, 1}, {8, 8, 8, 78}, {200, 30});
  colliders->collidersContent = list;
  // The manager gets the content for adding cells and the content's parent as the list, so the
  // list can be shown or hidden without touching the cells.
  colliders->collidersList = list->parent()->gameObject();
  colliders->colliderCellTemplate = ColliderCell(p);
  editor.colliderSettings = panel->gameObject();
  panel->gameObject()->SetActive(false);
}

void SettingsPanel(game::ItemEditor& editor, Transform* root) {
  RectTransform* panel = Between("Settings", root, {1, 0}, {1, 1}, {0, kBar, 0, 0});
  panel->SetOffsetMin({-kSide, kBar});
  Paint(panel, kPanel);
  Transform* p = panel->transform();
  Editor ed = &editor;
  // The running height of the next row. Many calls lower it inside their own arguments, so Name is
  // at -8, Description at -42 and Category at -76. Adding or removing a row shifts all rows below
  // it; the last one now ends at -512.
  float y = -8;
  editor.nameField = Input(p, "Name", y, ContentType::Standard);
  editor.descriptionField = Input(p, "Description", y -= kLine, ContentType::Standard);
  y -= kLine;
  Caption(Placed("Category Label", p, {0, 1}, {kCaptionWidth, kLine - 6}, {10, y})->gameObject(), "Category", 15,
          TextAnchor::MiddleLeft);
  RectTransform* dropRect = Placed("Category", p, {0, 1}, {kSide - kCaptionWidth - 30, kLine - 6}, {kCaptionWidth + 15, y});
  auto* dropdown = dropRect->gameObject()->AddComponent<Dropdown>();
  dropdown->targetGraphic = Paint(dropRect, kTrack);
  auto* caption = GameObject::Create("Label", dropRect->transform())->AddComponent<RectTransform>();
  caption->Stretch();
  dropdown->captionText = Caption(caption->gameObject(), "", 15);
  dropdown->onValueChanged.Add([ed](int value) { if (ed) ed->OnCategoryDropdown(value); });
  editor.categoriesDropdown = dropdown;
  editor.hideFromSpawnToggle = CheckBox(p, "Hide from the spawn menu", {10, y -= kLine}, kSide - 20);
  y -= kLine;
  TextButton(p, "Picture", kAccent, {0, 1}, {96, kLine - 6}, {10, y})->onClick.Add([ed] { if (ed) ed->LoadTexture(false); });
  TextButton(p, "Icon", kKey, {0, 1}, {96, kLine - 6}, {112, y})->onClick.Add([ed] { if (ed) ed->LoadIcon(); });
  TextButton(p, "Reset icon", kKey, {0, 1}, {96, kLine - 6}, {214, y})->onClick.Add([ed] { if (ed) ed->ResetIcon(); });
  editor.itemIcon = Paint(Placed("Item Icon", p, {1, 1}, {48, 48}, {-10, -8}), Color::white());
  editor.itemIcon->preserveAspect = true;
  y -= kLine;
  Caption(Placed("Scale Label", p, {0, 1}, {kCaptionWidth, kLine - 6}, {10, y})->gameObject(), "Pixels/unit", 15,
          TextAnchor::MiddleLeft);
  editor.pixelsPerUnitSlider = Track("Pixels Per Unit", p, {kCaptionWidth + 15, y - 2}, 140, 10, 400, false);
  InputField* ppuShown = Input(p, "PPU", y -= kLine, ContentType::IntegerNumber);
  // The player sets the value with the slider only. Its callback drops the number it receives and
  // hands this field to ChangePixelsPerUnit.
  ppuShown->readOnly = true;
  Ref<InputField> shown = ppuShown;
  editor.pixelsPerUnitSlider->onValueChanged.Add([ed, shown](float) { if (ed) ed->ChangePixelsPerUnit(shown.get()); });
  editor.layerInputField = Input(p, "Layer", y -= kLine, ContentType::IntegerNumber);
  editor.layerInputField->onEndEdit.Add([ed](const std::string& v) { if (ed) ed->SetLayer(v); });
  // Bound to the end of editing, not to each change, so a half-typed number such as "0." is not
  // applied while the player is still typing.
  auto update = [ed](const std::string&) { if (ed) ed->UpdateProperties(); };
  editor.massProperty = Input(p, "Mass", y -= kLine, ContentType::DecimalNumber);
  editor.gravityProperty = Input(p, "Gravity", y -= kLine, ContentType::DecimalNumber);
  editor.healthProperty = Input(p, "Health", y -= kLine, ContentType::DecimalNumber);
  for (InputField* field : {editor.massProperty.get(), editor.gravityProperty.get(), editor.healthProperty.get()})
    field->onEndEdit.Add(update);
  editor.enabledProperty = CheckBox(p, "Part present", {10, y -= kLine}, kSide - 20);
  editor.enabledProperty->onValueChanged.Add([ed](bool) { if (ed) ed->UpdateProperties(); });
  editor.autoGenerateToggle = CheckBox(p, "Outline colliders", {10, y -= kLine}, 190);
  if (game::ItemEditorCollidersManager* colliders = editor.collidersManager.get()) {
    Ref<game::ItemEditorCollidersManager> cm = colliders;
    // The editor and the manager share this one tick box, so a state set through either is seen by
    // both.
    colliders->autoGenerationToggle = editor.autoGenerateToggle;
    editor.autoGenerateToggle->onValueChanged.Add([cm](bool on) { if (cm) cm->ChangeGenerationToggle(on); });
  }
  TextButton(p, "Colliders", kKey, {0, 1}, {100, kLine - 6}, {kSide - 110, y})->onClick.Add([ed] {
    if (ed) OpenColliders(*ed, true);
  });
  editor.entityJuiceAmount = Input(p, "Blood", y -= kLine, ContentType::DecimalNumber);
  y -= kLine;
  editor.entityJuiceColorPreview = Paint(Placed("Blood Colour", p, {0, 1}, {40, kLine - 6}, {10, y}), Color::red());
  // This button's name differs from the swatch's, "Blood Colour", only in the case of one letter.
  // The loop below lists both, so the spelling counts.
  TextButton(p, "Blood colour", kKey, {0, 1}, {120, kLine - 6}, {56, y})->onClick.Add([ed] {
    if (ed) ed->ChangeEntityJuiceColor();
  });
  TextButton(p, "Bone picture", kKey, {0, 1}, {124, kLine - 6}, {182, y})->onClick.Add([ed] {
    if (ed) ed->LoadBoneTexture();
  });
  // Blood and bones belong to a living body only: hidden until a body template shows them.
  for (const char* name : {"Blood Label", "Blood", "Blood Colour", "Blood colour", "Bone picture"})
    if (Transform* control = p->Find(name)) {
      control->gameObject()->SetActive(false);
      // The controls are found by the names they were created with, so this has to run after them.
      // A name that no longer matches is passed over silently, and its control then stays visible
      // for every template.
      editor.customOptionsList.emplace_back(control->gameObject());
    }
  editor.settingsScreen = panel->gameObject();
  panel->gameObject()->SetActive(false);

  // Until the single part has its picture, the settings wait behind this.
  RectTransform* locker = Between("Picture Locker", p, {0, 0}, {1, 1}, {0, 0, 0, 0});
  // Made after the rows, so it is drawn over them. As a child of the settings panel it also
  // vanishes whenever the panel does.
  Paint(locker, {0.05f, 0.06f, 0.08f, 0.92f});
  TextButton(locker->transform(), "Load a picture", kAccent, {0.5f, 0.5f}, {200, 44}, {0, 0})->onClick.Add([ed] {
    if (ed) ed->LoadTexture(true);
  });
  editor.loadTextureLocker = locker->gameObject();
  locker->gameObject()->SetActive(false);
}

// A small panel above the bar, between the side panels, hidden until a template needs it.
RectTransform* SubPanel(const std::string& name, Transform* root, float height) {
  RectTransform* panel = Between(name, root, {0, 0}, {1, 0}, {kSide + 10, kBar + 10, kSide + 10, 0});
  // Replaces both components, so the right inset is given again. The panel reaches from 62 to 62 +
  // height: the blade's, 2 * 34 + 16 = 84 high, ends at 146. All panels made here share that place
  // and would overlap if shown together.
  panel->SetOffsetMax({-(kSide + 10), kBar + 10 + height});
  Paint(panel, kPanel);
  panel->gameObject()->SetActive(false);
  return panel;
}

// The shot sound: pick a file, play it and stop it, with the playback's progress.
void ShotSoundRow(game::WeaponEditor& weapons, Transform* p, float y) {
  Ref<game::WeaponEditor> we = &weapons;
  TextButton(p, "Shot sound", kKey, {0, 1}, {110, kLine - 6}, {10, y})->onClick.Add([we] {
    if (we) we->LoadShootSound();
  });
  Button* play = TextButton(p, "Play", kAccent, {0, 1}, {64, kLine - 6}, {126, y});
  play->onClick.Add([we] { if (we) we->PlayShotSound(); });
  // Stop lies exactly on top of Play and starts hidden; code that shows one of them has to hide
  // the other.
  Button* stop = TextButton(p, "Stop", kWarn, {0, 1}, {64, kLine - 6}, {126, y});
  stop->onClick.Add([we] { if (we) we->StopShotSound(); });
  stop->gameObject()->SetActive(false);
  weapons.playAudioButton = play->gameObject();
  weapons.stopAudioButton = stop->gameObject();
  weapons.shotSoundSlider = Track("Shot Progress", p, {200, y - 2}, 150, 0, 1, false);
  // The slider only displays progress from 0 to 1; the player cannot seek with it.
  weapons.shotSoundSlider->SetInteractable(false);
  Toggle* slots = CheckBox(p, "Attachments", {370, y}, 150);
  slots->SetIsOnWithoutNotify(false);
  slots->onValueChanged.Add([we](bool on) { if (we) we->SetAttachmentPointsActive(on); });
  weapons.attachmentsOptionsButton = slots->gameObject();
  slots->gameObject()->SetActive(false);
}

// The firearm's six numbers and its shot sound; its points are the marks over the item.
void FirearmPanel(game::ItemEditor& editor, Transform* root) {
  game::WeaponEditor* weapons = editor.weaponEditor.get();
  if (!weapons) return;
  RectTransform* panel = SubPanel("Firearm", root, 4 * kLine + 16);
  Transform* p = panel->transform();
  weapons->bulletPerShotField = Input(p, "Bullets", -8, ContentType::IntegerNumber);
  weapons->spreadField = Input(p, "Spread", -8 - kLine, ContentType::IntegerNumber);
  weapons->recoilField = Input(p, "Recoil", -8 - 2 * kLine, ContentType::DecimalNumber);
  // An empty rectangle over the right half, so the second column can use the same Input offsets as
  // the first. The shot sound row goes under both columns, as the fourth of the panel's four rows.
  RectTransform* right = Between("Right", p, {0.5f, 0}, {1, 1}, {0, 0, 0, 0});
  weapons->cooldownField = Input(right->transform(), "Cooldown", -8, ContentType::DecimalNumber);
  weapons->damageField = Input(right->transform(), "Damage", -8 - kLine, ContentType::IntegerNumber);
  weapons->penetrationField = Input(right->transform(), "Penetration", -8 - 2 * kLine, ContentType::DecimalNumber);
  ShotSoundRow(*weapons, p, -8 - 3 * kLine);
  weapons->weaponOptionsButton = panel->gameObject();
}

// Until the blade has its cutting collider, its page shows only how to make one.
void BladeLock(game::ItemEditor& editor, game::MeleeEditor& melee, RectTransform* panel) {
  // Added as the last child, so that the loop below can keep taking the first one until only this
  // is left; the controls keep their order. As it fills the panel, they also keep their places.
  // The page's controls must exist before this, and the lock must come after the loop or it would
  // be moved along with them.
  RectTransform* work = Between("Blade Settings", panel->transform(), {0, 0}, {1, 1}, {0, 0, 0, 0});
  while (panel->transform()->childCount() > 1) panel->transform()->GetChild(0)->SetParent(work->transform(), false);
  RectTransform* lock = Between("Blade Lock", panel->transform(), {0, 0}, {1, 1}, {0, 0, 0, 0});
  Paint(lock, {0.05f, 0.06f, 0.08f, 0.92f});
  Caption(Placed("Why", lock->transform(), {0, 1}, {360, 30}, {10, -8})->gameObject(),
          "A blade needs a blade collider", 15, TextAnchor::MiddleLeft);
  Editor ed = &editor;
  TextButton(lock->transform(), "Make a blade collider", kAccent, {0, 1}, {200, kLine - 6}, {10, -8 - kLine})
      ->onClick.Add([ed] { if (ed) OpenColliders(*ed, true); });
  // It sits on the page itself, so switching the page off and on, as RefreshBladePage does,
  // reaches it. The page is inactive at this point, so the fields below are set before it is first
  // enabled.
  auto* cover = panel->gameObject()->AddComponent<game::MeleeEditorLockScreen>();
  cover->lockScreen = lock->gameObject();
  cover->workScreen = work->gameObject();
  cover->meleeEditor = &melee;
}

// The blade's stab angle or any angle, and its damage.
void BladePanel(game::ItemEditor& editor, Transform* root) {
  game::MeleeEditor* melee = editor.meleeEditor.get();
  if (!melee) return;
  RectTransform* panel = SubPanel("Blade", root, 2 * kLine + 16);
  Transform* p = panel->transform();
  Caption(Placed("Angle Label", p, {0, 1}, {kCaptionWidth, kLine - 6}, {10, -8})->gameObject(), "Stab angle", 15,
          TextAnchor::MiddleLeft);
  melee->stabAngleSlider = Track("Stab Angle", p, {kCaptionWidth + 15, -10}, 160, 0, 360, true);
  Ref<game::MeleeEditor> blade = melee;
  melee->stabAngleSlider->onValueChanged.Add([blade](float) { if (blade) blade->OnChangedStabAngle(); });
  melee->stabAngleSettingsGroup = {melee->stabAngleSlider->gameObject()};
  melee->anyAngleToggle = CheckBox(p, "Any angle", {kCaptionWidth + 190, -8}, 140);
  melee->anyAngleToggle->onValueChanged.Add([blade](bool on) { if (blade) blade->OnChangedAnyAngle(on); });
  melee->damageInputField = Input(p, "Damage", -8 - kLine, ContentType::IntegerNumber);
  melee->meleeSettings = {panel->gameObject()};
  // Comes last, because it moves all controls made above into a rectangle of their own. The
  // pointers stored in the blade editor stay valid, as the objects only change parent.
  BladeLock(editor, *melee, panel);
}

// While testing, the editor's own interface is hidden; this button in the tool bar's
// second row brings it back.
void TestBar(game::ItemEditor& editor, Toggle* test) {
  // The tool bar has to exist before this screen is built; otherwise there is no button for
  // leaving the test.
  Transform* toolBar = FindToolBarCanvas();
  if (!toolBar) return;
  Editor ed = &editor;
  Ref<Toggle> toggle = test;
  Button* back = SecondRowWideButton(toolBar, "Back to editing", kWarn);
  back->onClick.Add([ed, toggle] {
    if (!ed) return;
    // The tick is cleared silently, since a normal change would run the toggle's own handler and
    // SetTestMode would be called twice.
    if (toggle) toggle->SetIsOnWithoutNotify(false);
    ed->SetTestMode(false);
  });
  back->gameObject()->SetActive(false);
  editor.testModeActiveObjects.push_back(back->gameObject());
}

void BottomBar(game::ItemEditor& editor, Transform* root) {
  RectTransform* bar = Between("Bar", root, {0, 0}, {1, 0}, {0, 0, 0, 0});
  bar->SetOffsetMax({0, kBar});
  Paint(bar, kPanel);
  Editor ed = &editor;
  Transform* b = bar->transform();
  Vec2 size{120, kBar - 12};
  TextButton(b, "Save", kAccent, {0, 0.5f}, size, {10, 0})->onClick.Add([ed] { if (ed) ed->SaveItem(); });
  Toggle* test = CheckBox(b, "Test", {140, -12}, 110);
  // Set without notifying and before the handler is bound, so building the bar never starts or
  // ends a test.
  test->SetIsOnWithoutNotify(false);
  test->onValueChanged.Add([ed](bool on) { if (ed) ed->SetTestMode(on); });
  TextButton(b, "Import", kKey, {0, 0.5f}, size, {260, 0})->onClick.Add([ed] { if (ed) ed->LoadModFiles(); });
  TextButton(b, "New item", kKey, {0, 0.5f}, size, {390, 0})->onClick.Add([ed] { if (ed) ed->ResetParameters(); });
  TextButton(b, "Exit", kWarn, {1, 0.5f}, size, {-10, 0})->onClick.Add([ed] { if (ed) ed->ExitConfirmation(); });
  // Only a set site address has a link; the server's settings may still switch it off.
  Button* site = TextButton(b, "Mods website", kKey, {1, 0.5f}, {150, kBar - 12}, {-140, 0});
  site->onClick.Add([ed] { if (ed) ed->WebsiteConfirmation(); });
  site->gameObject()->SetActive(!editor.websiteUrl.empty());
  editor.websiteButton = site->gameObject();
  TestBar(editor, test);
}

}  // namespace

// Expects an editor whose collider, weapon and melee helpers are already assigned and fills in its
// interface fields. Later panels are drawn over earlier ones, as they share one canvas.
GameObject* BuildItemEditorScreen(game::ItemEditor& editor) {
  Canvas* canvas = ScaledCanvas("Item Editor Interface", 50);
  Transform* root = canvas->transform();
  LeftPanel(editor, root);
  SettingsPanel(editor, root);
  BottomBar(editor, root);
  FirearmPanel(editor, root);
  BladePanel(editor, root);
  ColliderPanel(editor, root);
  // The blood colour's picker, on a canvas of its own: it serves in both modes, over both
  // interfaces.
  BuildColorPickerPanel(ScaledCanvas("Item Editor Colour Picker", 70)->transform());
  // The colour picker's canvas is not part of the returned object, so hiding this one leaves the
  // picker usable.
  return canvas->gameObject();
}

}  // namespace content
