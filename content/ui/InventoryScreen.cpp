#include "content/ui/InventoryScreen.h"

#include <memory>
#include <string>
#include <vector>

#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/core/DescriptionManager.h"
#include "game/scene/ContraptionCell.h"
#include "game/scene/ContraptionLoader.h"
#include "game/scene/CustomCategoryLoader.h"
#include "game/scene/Inventory.h"
#include "game/scene/InventorySearch.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/DynamicUIPosition.h"
#include "game/tools/ItemCell.h"

using namespace engine;

namespace content {

namespace {
const Color kPanel{0.11f, 0.13f, 0.17f, 1};
const Color kTab{0.22f, 0.25f, 0.31f, 1};
const Color kCell{0.2f, 0.23f, 0.29f, 1};
const Color kAccent{0.27f, 0.55f, 0.95f, 1};
const Color kLight{0.92f, 0.93f, 0.96f, 1};

constexpr float kPanelWidth = widgets::kSpawnMenuWidth;
constexpr float kTabsHeight = 130;  // four rows of tabs
constexpr float kFooterHeight = 40;
constexpr float kLoadingLineHeight = 16;
// Four cells a row across the panel's pages.
constexpr Vec2 kCellSize{76, 92};
constexpr float kScrollbarWidth = 14;

struct Category {
  game::ItemCategory category;
  const char* name;
};
const Category kCategories[] = {
    {game::ItemCategory::Prop, "Props"},          {game::ItemCategory::Entity, "Entities"},
    {game::ItemCategory::Firearm, "Firearms"},    {game::ItemCategory::Melee, "Melee"},
    {game::ItemCategory::Medicine, "Medicine"},   {game::ItemCategory::Energetic, "Energetic"},
    {game::ItemCategory::Pyrotechnic, "Explosives"}, {game::ItemCategory::Transport, "Transport"},
    {game::ItemCategory::Cloth, "Clothes"},       {game::ItemCategory::Contraption, "Contraptions"},
};

RectTransform* Rect(const std::string& name, Transform* parent) {
  return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

RectTransform* Filling(const std::string& name, Transform* parent) {
  RectTransform* rt = Rect(name, parent);
  rt->Stretch();
  return rt;
}

Image* Fill(RectTransform* rt, Color c) {
  Image* image = rt->gameObject()->AddComponent<Image>();
  image->color = c;
  return image;
}

Text* Label(RectTransform* rt, const std::string& s, float size, TextAnchor align = TextAnchor::MiddleCenter) {
  Text* t = rt->gameObject()->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = kLight;
  t->alignment = align;
  t->raycastTarget = false;
  return t;
}

Button* TextButton(RectTransform* rt, const std::string& caption, Color c, float size = 15) {
  Button* b = rt->gameObject()->AddComponent<Button>();
  b->targetGraphic = Fill(rt, c);
  Label(Filling("Text", rt->transform()), caption, size);
  return b;
}

// A band of the panel between two distances from its top edge (a negative bottom counts
// from the panel's bottom edge).
RectTransform* Band(const std::string& name, Transform* panel, float top, float bottom) {
  RectTransform* rt = Rect(name, panel);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMax({-8, -top});
  rt->SetOffsetMin({8, bottom});
  return rt;
}

// The cell template: a press area, the item's picture and its name under it. It stays
// inactive; the inventory shows each copy it makes.
GameObject* CellTemplate(Transform* parent) {
  RectTransform* cell = Rect("Cell", parent);
  cell->SetSizeDelta(kCellSize);
  Fill(cell, kCell);
  auto* view = cell->gameObject()->AddComponent<game::ItemCell>();
  RectTransform* picture = Rect("Picture", cell->transform());
  picture->SetAnchors({0, 0}, {1, 1});
  picture->SetOffsetMin({6, 24});
  picture->SetOffsetMax({-6, -6});
  Image* image = Fill(picture, Color::white());
  image->preserveAspect = true;
  image->raycastTarget = false;
  view->image = image;
  RectTransform* name = Rect("Name", cell->transform());
  name->SetAnchors({0, 0}, {1, 0});
  name->SetPivot({0.5f, 0});
  name->SetSizeDelta({-4, 24});
  // Long names take a second line rather than run into the next cell.
  Text* text = Label(name, "", 10);
  text->lineSpacing = 0.9f;
  view->nameText = text;
  cell->gameObject()->SetActive(false);
  return cell->gameObject();
}

// A contraption cell: the item cell's picture and name, with delete and share buttons
// along its top edge.
GameObject* ContraptionCellTemplate(Transform* parent) {
  GameObject* cell = CellTemplate(parent);
  cell->name = "Contraption Cell";
  auto* item = cell->GetComponent<game::ItemCell>();
  auto* view = cell->AddComponent<game::ContraptionCell>();
  view->image = item->image;
  view->nameText = item->nameText;
  Object::DestroyImmediate(item);
  auto corner = [&](const char* name, const char* caption, Vec2 anchor) {
    RectTransform* rt = Rect(name, cell->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta({22, 22});
    return TextButton(rt, caption, kTab, 12);
  };
  view->deleteButton = corner("Delete", "X", {1, 1});
  view->shareButton = corner("Share", "^", {0, 1});
  return cell;
}

// The contraption page: an import button first and, as the page expects, three fixed
// children after the cells (inactive, so the grid leaves no gap for them).
void ContraptionPage(Transform* panel, game::Inventory& inventory) {
  game::ContraptionLoader* loader = game::ContraptionLoader::Instance;
  if (!loader) return;
  const game::Inventory::InventoryCategory& page =
      inventory.inventoryCategories[static_cast<size_t>(game::ItemCategory::Contraption)];
  Button* import = TextButton(Rect("Import", page.itemContent.get()), "Import", kAccent, 13);
  Ref<game::ContraptionLoader> target = loader;
  import->onClick += [target] {
    if (target) target->LoadSaveFiles();
  };
  for (int i = 0; i < game::ContraptionLoader::kTrailingChildren; ++i)
    Rect("End", page.itemContent.get())->gameObject()->SetActive(false);
  loader->template_ = ContraptionCellTemplate(panel);
  loader->content = page.itemContent;
  loader->inventory = &inventory;
}

// Dragging a cell spawns it, so a finger scrolls a page by this bar along its right edge
// (the mouse wheel scrolls it too).
Scrollbar* PageScrollbar(Transform* page) {
  RectTransform* track = Rect("Scrollbar", page);
  track->SetAnchors({1, 0}, {1, 1});
  track->SetPivot({1, 0.5f});
  track->SetSizeDelta({kScrollbarWidth, 0});
  Fill(track, kTab);
  Scrollbar* bar = track->gameObject()->AddComponent<Scrollbar>();
  bar->direction = SliderDirection::BottomToTop;
  RectTransform* area = Filling("Sliding Area", track->transform());
  area->SetOffsetMin({3, 3});
  area->SetOffsetMax({-3, -3});
  RectTransform* handle = Filling("Handle", area->transform());
  bar->targetGraphic = Fill(handle, kAccent);
  bar->handleRect = handle;
  return bar;
}

// A scrolling page: the page object is the scroll view, its content grid gets the cells.
game::Inventory::InventoryCategory Page(Transform* pages, game::ItemCategory category, const std::string& name) {
  RectTransform* page = Filling(name + " Page", pages);
  Fill(page, Color(0, 0, 0, 0.15f));
  RectTransform* viewport = Filling("Viewport", page->transform());
  viewport->SetOffsetMax({-kScrollbarWidth, 0});
  viewport->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = Rect("Content", viewport->transform());
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = kCellSize;
  grid->spacing = {3, 6};
  grid->padding = {6, 6, 8, 8};
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  // The scroll view binds its parts when it is enabled.
  page->gameObject()->SetActive(false);
  ScrollRect* scroll = page->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->viewport = viewport;
  scroll->horizontal = false;
  scroll->scrollSensitivity = 40;
  scroll->verticalScrollbar = PageScrollbar(page->transform());
  return {category, page->transform(), content->transform()};
}

// The faces of the category tabs, in page order.
using TabFaces = std::shared_ptr<std::vector<Ref<Image>>>;

// The tab of the page shown wears the accent colour; while search results (or a custom
// page) show, no tab does, as none of them is the page on screen.
void MarkShownTab(const TabFaces& faces, const game::Inventory* inventory) {
  if (!inventory) return;
  const auto& pages = inventory->inventoryCategories;
  for (size_t k = 0; k < faces->size(); ++k) {
    Image* face = (*faces)[k].get();
    if (!face) continue;
    bool shown = k < pages.size() && pages[k].itemPage && pages[k].itemPage->gameObject()->activeSelf();
    face->color = shown ? kAccent : kTab;
  }
}

TabFaces Tabs(Transform* panel, game::Inventory* inventory) {
  RectTransform* tabs = Band("Tabs", panel, 8, 0);
  tabs->SetAnchors({0, 1}, {1, 1});
  tabs->SetPivot({0.5f, 1});
  tabs->SetSizeDelta({-16, kTabsHeight});
  tabs->SetAnchoredPosition({0, -8});
  auto* grid = tabs->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {108, 28};
  grid->spacing = {6, 6};
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 3;
  Ref<game::Inventory> target = inventory;
  // The menu opens on the first page.
  auto faces = std::make_shared<std::vector<Ref<Image>>>();
  for (int i = 0; i < static_cast<int>(std::size(kCategories)); ++i) {
    Button* tab = TextButton(Rect(kCategories[i].name, tabs->transform()), kCategories[i].name, i == 0 ? kAccent : kTab, 14);
    faces->push_back(tab->GetComponent<Image>());
    tab->onClick += [target, i, faces] {
      if (!target) return;
      target->OpenPage(i);
      MarkShownTab(faces, target.get());
    };
  }
  return faces;
}

// The search field: every change of its text goes to the search page.
void SearchField(RectTransform* rt, const TabFaces& tabs) {
  auto* field = rt->gameObject()->AddComponent<InputField>();
  field->targetGraphic = Fill(rt, kLight);
  RectTransform* area = Filling("Text", rt->transform());
  area->SetOffsetMin({8, 2});
  area->SetOffsetMax({-8, -2});
  Text* typed = Label(area, "", 14, TextAnchor::MiddleLeft);
  typed->color = {0.1f, 0.1f, 0.12f, 1};
  typed->supportRichText = false;
  field->textComponent = typed;
  field->onValueChanged += [tabs](const std::string& value) {
    if (game::InventorySearch::Instance) game::InventorySearch::Instance->OnInput(value);
    MarkShownTab(tabs, game::Inventory::Instance);
  };
}

// The search page, and the templates of a custom category's page and tab button (both
// inactive, in the places their copies go).
void SearchAndCustomPages(Transform* panel, Transform* pages, game::Inventory* inventory) {
  game::Inventory::InventoryCategory search = Page(pages, game::ItemCategory::Prop, "Search");
  auto* searcher = panel->gameObject()->AddComponent<game::InventorySearch>();
  searcher->searchPage = search.itemPage->gameObject();
  searcher->searchContent = search.itemContent;
  inventory->inventorySearch = searcher;
  game::Inventory::InventoryCategory custom = Page(pages, game::ItemCategory::Prop, "Custom");
  inventory->customCategoryPrefab = custom.itemPage->gameObject();
  Transform* tabs = panel->Find("Tabs");
  RectTransform* tab = Rect("Custom Tab", tabs);
  Fill(tab, kTab)->preserveAspect = true;
  tab->gameObject()->AddComponent<Button>();
  tab->gameObject()->SetActive(false);
  inventory->customCategoryButtonPrefab = tab->gameObject();
  panel->gameObject()->AddComponent<game::CustomCategoryLoader>();
}

// A line over the footer where the mods' loading shows its progress; empty once done.
Text* LoadingLine(Transform* panel) {
  RectTransform* line = Rect("Mod Loading", panel);
  line->SetAnchors({0, 0}, {1, 0});
  line->SetPivot({0.5f, 0});
  line->SetSizeDelta({-16, kLoadingLineHeight});
  line->SetAnchoredPosition({0, kFooterHeight});
  return Label(line, "", 11);
}

void Footer(Transform* panel, const TabFaces& tabs, GameObject* openButton, game::DynamicUIPosition* hint) {
  RectTransform* footer = Rect("Footer", panel);
  footer->SetAnchors({0, 0}, {1, 0});
  footer->SetPivot({0.5f, 0});
  footer->SetSizeDelta({-16, kFooterHeight - 8});
  footer->SetAnchoredPosition({0, 6});
  RectTransform* field = Rect("Search", footer->transform());
  field->SetAnchors({0, 0}, {0.34f, 1});
  field->SetOffsetMin({0, 0});
  field->SetOffsetMax({-4, 0});
  SearchField(field, tabs);
  RectTransform* mirror = Rect("Mirror", footer->transform());
  mirror->SetAnchors({0.34f, 0}, {0.55f, 1});
  mirror->SetOffsetMin({4, 0});
  mirror->SetOffsetMax({-4, 0});
  TextButton(mirror, "Mirror", kTab)->onClick += [] {
    if (game::SpawnManager::Instance) game::SpawnManager::Instance->FlipSide();
  };
  RectTransform* workshop = Rect("Workshop", footer->transform());
  workshop->SetAnchors({0.55f, 0}, {0.79f, 1});
  workshop->SetOffsetMin({4, 0});
  workshop->SetOffsetMax({-4, 0});
  TextButton(workshop, "Workshop", kTab, 13)->onClick += [] {
    if (game::Inventory::Instance) game::Inventory::Instance->OpenWorkshop();
  };
  RectTransform* close = Rect("Close", footer->transform());
  close->SetAnchors({0.79f, 0}, {1, 1});
  close->SetOffsetMin({4, 0});
  close->SetOffsetMax({0, 0});
  Ref<GameObject> panelObject = panel->gameObject(), open = openButton;
  Ref<game::DynamicUIPosition> hintPlace = hint;
  TextButton(close, "Hide", kTab)->onClick += [panelObject, open, hintPlace] {
    if (panelObject) panelObject->SetActive(false);
    if (open) open->SetActive(true);
    if (hintPlace) hintPlace->ChangePosition();
  };
}

// Brings the folded panel back; shown only while the panel is folded.
GameObject* OpenButton(Transform* canvas, GameObject* panel, game::DynamicUIPosition* hint) {
  RectTransform* open = Rect("Open Items", canvas);
  open->SetAnchors({0, 1}, {0, 1});
  open->SetPivot({0, 1});
  open->SetSizeDelta({110, 34});
  open->SetAnchoredPosition({10, -10});
  Ref<GameObject> target = panel, self = open->gameObject();
  Ref<game::DynamicUIPosition> hintPlace = hint;
  TextButton(open, "Items", kAccent)->onClick += [target, self, hintPlace] {
    if (target) target->SetActive(true);
    if (self) self->SetActive(false);
    if (hintPlace) hintPlace->BackPosition();
  };
  open->gameObject()->SetActive(false);
  return open->gameObject();
}

// The tool hints sit in the middle of the world's part of the screen: right of the spawn
// menu while it is open, in the screen's middle once it is hidden.
game::DynamicUIPosition* DescriptionLine(Transform* canvas) {
  GameObject* root = GameObject::Create("Description", canvas);
  root->SetActive(false);
  auto* manager = root->AddComponent<game::DescriptionManager>();
  RectTransform* line = Rect("Description Text", canvas);
  line->SetAnchors({0.5f, 1}, {0.5f, 1});
  line->SetPivot({0.5f, 1});
  // Two lines' room, so the longer tool hints are read whole; under the tool bar's last
  // row (354 units down).
  line->SetSizeDelta({560, 48});
  constexpr float kBelowToolBar = -362;
  line->SetAnchoredPosition({kPanelWidth / 2, kBelowToolBar});
  manager->descriptionObject = line->gameObject();
  manager->descText = Label(line, "", 18);
  line->gameObject()->SetActive(false);
  root->SetActive(true);
  auto* place = root->AddComponent<game::DynamicUIPosition>();
  place->rectTransform = line;
  place->presets = {{{kPanelWidth / 2, kBelowToolBar, 0}, {0, kBelowToolBar, 0}}};
  return place;
}
}  // namespace

game::Inventory* BuildInventoryScreen(const std::vector<game::ItemData::Ptr>& items) {
  Canvas* canvas = Canvas::Create("Inventory Canvas", RenderMode::ScreenSpaceOverlay, 20);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1.0f;  // the panel keeps the screen's height on any aspect
  canvas->UpdateRootRect();
  game::DynamicUIPosition* hintPlace = DescriptionLine(canvas->transform());

  RectTransform* panel = Rect("Inventory", canvas->transform());
  panel->SetAnchors({0, 0}, {0, 1});
  panel->SetPivot({0, 0.5f});
  panel->SetSizeDelta({kPanelWidth, 0});
  Fill(panel, kPanel);
  // The inventory builds its cells when it wakes, so everything it reads is set first.
  // It lives on the canvas, not on the panel: folding the panel away, or an editor
  // keeping it out of sight until its test mode, must not stop the mod cells (and the
  // item editor's mod list with them) from being built.
  canvas->gameObject()->SetActive(false);
  auto* inventory = canvas->gameObject()->AddComponent<game::Inventory>();

  TabFaces tabs = Tabs(panel->transform(), inventory);
  RectTransform* pages = Band("Pages", panel->transform(), kTabsHeight + 16, kFooterHeight + 4);
  for (const Category& c : kCategories) inventory->inventoryCategories.push_back(Page(pages->transform(), c.category, c.name));
  SearchAndCustomPages(panel->transform(), pages->transform(), inventory);
  inventory->template_ = CellTemplate(panel->transform());
  ContraptionPage(panel->transform(), *inventory);
  inventory->spawnableItems = items;
  Footer(panel->transform(), tabs, OpenButton(canvas->transform(), panel->gameObject(), hintPlace), hintPlace);
  inventory->loadingText = LoadingLine(panel->transform());

  canvas->gameObject()->SetActive(true);
  inventory->OpenPage(0);
  return inventory;
}

}  // namespace content
