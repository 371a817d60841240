#include "content/ui/ItemEditorScreen.h"

#include <string>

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
#include "game/editors/ModEditorSearch.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {

const Color kInput{0.85f, 0.87f, 0.9f, 1};
const Color kKey{0.24f, 0.28f, 0.36f, 1};
const Color kWarn{0.75f, 0.3f, 0.3f, 1};
constexpr float kLine = 34;
constexpr float kSide = 320;
constexpr float kBar = 52;
constexpr float kCaptionWidth = 100;

using Editor = Ref<game::ItemEditor>;

// A rectangle between fractions of its parent, pushed in by `inset` on the left, bottom,
// right and top.
RectTransform* Between(const std::string& name, Transform* parent, Vec2 from, Vec2 to, Vec4 inset) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rt->SetAnchors(from, to);
  rt->SetOffsetMin({inset.x, inset.y});
  rt->SetOffsetMax({-inset.z, -inset.w});
  return rt;
}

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
  shown->supportRichText = false;
  field->textComponent = shown;
  return field;
}

Transform* GridList(const std::string& name, Transform* parent, Vec2 from, Vec2 to, Vec4 inset, Vec2 cell) {
  RectTransform* view = Between(name, parent, from, to, inset);
  Paint(view, {0, 0, 0, 0.2f});
  return ScrollGrid(view, cell, {6, 6}, 30)->content->transform();
}

GameObject* TemplateCell(Transform* parent) {
  auto* root = GameObject::Create("Template Cell", parent)->AddComponent<RectTransform>();
  root->SetSizeDelta({64, 64});
  root->gameObject()->AddComponent<Button>()->targetGraphic = Paint(root, kKey);
  Image* icon = Paint(Between("Icon", root->transform(), {0, 0}, {1, 1}, {6, 6, 6, 6}), Color::white());
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

// One of the player's mods: picture and name, with edit and delete buttons.
GameObject* ModEntry(Transform* parent) {
  auto* root = GameObject::Create("Mod Entry", parent)->AddComponent<RectTransform>();
  root->SetSizeDelta({kSide - 40, 40});
  Paint(root, kKey);
  auto* entry = root->gameObject()->AddComponent<game::EditorTemplateCell>();
  entry->itemImage = Paint(Placed("Picture", root->transform(), {0, 0.5f}, {32, 32}, {4, 0}), Color::white());
  entry->itemImage->preserveAspect = true;
  entry->nameText = Caption(Between("Name", root->transform(), {0, 0}, {1, 1}, {42, 0, 178, 0})->gameObject(), "", 14,
                            TextAnchor::MiddleLeft);
  Ref<game::EditorTemplateCell> self = entry;
  TextButton(root->transform(), "Share", kKey, {1, 0.5f}, {54, 30}, {-120, 0})->onClick.Add([self] {
    if (self) self->Share();
  });
  entry->buttonBehaviour = TextButton(root->transform(), "Edit", kAccent, {1, 0.5f}, {54, 30}, {-62, 0});
  entry->buttonBehaviour->onClick.Add([self] {
    if (self) self->Edit();
  });
  TextButton(root->transform(), "Delete", kWarn, {1, 0.5f}, {54, 30}, {-4, 0})->onClick.Add([self] {
    if (self) self->DeleteModConfirmation();
  });
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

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

void LeftPanel(game::ItemEditor& editor, Transform* root) {
  RectTransform* panel = Between("Lists", root, {0, 0}, {0, 1}, {0, kBar, 0, 0});
  panel->SetOffsetMax({kSide, 0});
  Paint(panel, kPanel);
  Caption(Placed("Templates Title", panel->transform(), {0, 1}, {kSide, 30}, {10, -4})->gameObject(), "Templates", 18,
          TextAnchor::MiddleLeft);
  Transform* templates = GridList("Templates", panel->transform(), {0, 0.5f}, {1, 1}, {8, 4, 8, 36}, {64, 64});
  editor.templateCell = TemplateCell(panel->transform());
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
  Transform* mods = GridList("Mods", panel->transform(), {0, 0}, {1, 0.5f}, {8, 8, 8, 72}, {kSide - 40, 40});
  editor.modListContent = mods;
  editor.modListTemplate = ModEntry(panel->transform());
  editor.labelDivider = Divider(panel->transform(), true);
  editor.divider = Divider(panel->transform(), false);
  RectTransform* empty = Placed("No Mods", mods, {0, 1}, {kSide - 40, 40}, {0, 0});
  Caption(empty->gameObject(), "No mods yet", 15);
  editor.modListEmptyInformation = empty->gameObject();
}

void SettingsPanel(game::ItemEditor& editor, Transform* root) {
  RectTransform* panel = Between("Settings", root, {1, 0}, {1, 1}, {0, kBar, 0, 0});
  panel->SetOffsetMin({-kSide, kBar});
  Paint(panel, kPanel);
  Transform* p = panel->transform();
  Editor ed = &editor;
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
  ppuShown->readOnly = true;
  Ref<InputField> shown = ppuShown;
  editor.pixelsPerUnitSlider->onValueChanged.Add([ed, shown](float) { if (ed) ed->ChangePixelsPerUnit(shown.get()); });
  editor.layerInputField = Input(p, "Layer", y -= kLine, ContentType::IntegerNumber);
  editor.layerInputField->onEndEdit.Add([ed](const std::string& v) { if (ed) ed->SetLayer(v); });
  auto update = [ed](const std::string&) { if (ed) ed->UpdateProperties(); };
  editor.massProperty = Input(p, "Mass", y -= kLine, ContentType::DecimalNumber);
  editor.gravityProperty = Input(p, "Gravity", y -= kLine, ContentType::DecimalNumber);
  editor.healthProperty = Input(p, "Health", y -= kLine, ContentType::DecimalNumber);
  for (InputField* field : {editor.massProperty.get(), editor.gravityProperty.get(), editor.healthProperty.get()})
    field->onEndEdit.Add(update);
  editor.enabledProperty = CheckBox(p, "Part present", {10, y -= kLine}, kSide - 20);
  editor.enabledProperty->onValueChanged.Add([ed](bool) { if (ed) ed->UpdateProperties(); });
  editor.autoGenerateToggle = CheckBox(p, "Colliders from the outline", {10, y -= kLine}, kSide - 20);
  editor.entityJuiceAmount = Input(p, "Blood", y -= kLine, ContentType::DecimalNumber);
  y -= kLine;
  editor.entityJuiceColorPreview = Paint(Placed("Blood Colour", p, {0, 1}, {40, kLine - 6}, {10, y}), Color::red());
  TextButton(p, "Blood colour", kKey, {0, 1}, {140, kLine - 6}, {56, y})->onClick.Add([ed] {
    if (ed) ed->ChangeEntityJuiceColor();
  });
  editor.settingsScreen = panel->gameObject();
  panel->gameObject()->SetActive(false);

  // Until the single part has its picture, the settings wait behind this.
  RectTransform* locker = Between("Picture Locker", p, {0, 0}, {1, 1}, {0, 0, 0, 0});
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
  panel->SetOffsetMax({-(kSide + 10), kBar + 10 + height});
  Paint(panel, kPanel);
  panel->gameObject()->SetActive(false);
  return panel;
}

// The firearm's six numbers; its points stay where its template has them.
void FirearmPanel(game::ItemEditor& editor, Transform* root) {
  game::WeaponEditor* weapons = editor.weaponEditor.get();
  if (!weapons) return;
  RectTransform* panel = SubPanel("Firearm", root, 3 * kLine + 16);
  Transform* p = panel->transform();
  weapons->bulletPerShotField = Input(p, "Bullets", -8, ContentType::IntegerNumber);
  weapons->spreadField = Input(p, "Spread", -8 - kLine, ContentType::IntegerNumber);
  weapons->recoilField = Input(p, "Recoil", -8 - 2 * kLine, ContentType::DecimalNumber);
  RectTransform* right = Between("Right", p, {0.5f, 0}, {1, 1}, {0, 0, 0, 0});
  weapons->cooldownField = Input(right->transform(), "Cooldown", -8, ContentType::DecimalNumber);
  weapons->damageField = Input(right->transform(), "Damage", -8 - kLine, ContentType::IntegerNumber);
  weapons->penetrationField = Input(right->transform(), "Penetration", -8 - 2 * kLine, ContentType::DecimalNumber);
  weapons->weaponOptionsButton = panel->gameObject();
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
  test->SetIsOnWithoutNotify(false);
  test->onValueChanged.Add([ed](bool on) { if (ed) ed->SetTestMode(on); });
  TextButton(b, "Import", kKey, {0, 0.5f}, size, {260, 0})->onClick.Add([ed] { if (ed) ed->LoadModFiles(); });
  TextButton(b, "New item", kKey, {0, 0.5f}, size, {390, 0})->onClick.Add([ed] { if (ed) ed->ResetParameters(); });
  TextButton(b, "Exit", kWarn, {1, 0.5f}, size, {-10, 0})->onClick.Add([ed] { if (ed) ed->ExitConfirmation(); });
}

}  // namespace

GameObject* BuildItemEditorScreen(game::ItemEditor& editor) {
  Canvas* canvas = ScaledCanvas("Item Editor Interface", 50);
  Transform* root = canvas->transform();
  LeftPanel(editor, root);
  SettingsPanel(editor, root);
  BottomBar(editor, root);
  FirearmPanel(editor, root);
  BladePanel(editor, root);
  return canvas->gameObject();
}

}  // namespace content
