/*
 * Builds the menu's widget tree in code and hands the controller the parts it works with at run
 * time. BuildMenuScreen lays out a main page by fractions of the canvas, using small helpers that
 * make rectangles, fills, labels and buttons. Map cells are copies of inactive templates: the
 * built-in maps are copied and wired here, while for custom maps and autosaves the controller gets
 * just a template and the grid to fill. Build order matters twice: later siblings draw over
 * earlier ones, and whatever loads a scene needs the fade loader to exist first. Click handlers
 * capture Refs and test them before use.
 */
#include "content/ui/MenuScreen.h"

#include <string>

#include "content/maps/BuiltInMap.h"
#include "content/scenes/ItemEditorScene.h"
#include "content/scenes/OnlineServices.h"
#include "content/scenes/SandboxScene.h"
#include "content/sprites/SceneSprites.h"
#include "content/ui/DialoguePanel.h"
#include "content/ui/WeeklyArtsPage.h"
#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/editors/MapElementCell.h"
#include "game/shell/MenuManager.h"
#include "game/tools/TransitionLoader.h"
#include "game/tools/UnseenMarker.h"

using namespace engine;

namespace content {

namespace {
const Color kBackground{0.11f, 0.13f, 0.17f, 1};
const Color kPanel{0.17f, 0.2f, 0.26f, 0.95f};
const Color kCell{0.24f, 0.28f, 0.36f, 1};
const Color kPicture{0.1f, 0.11f, 0.14f, 1};
const Color kAction{0.27f, 0.55f, 0.95f, 1};
const Color kQuiet{0.42f, 0.45f, 0.52f, 1};
const Color kNewBadge{0.98f, 0.8f, 0.25f, 1};
const Color kInkOnBadge{0.12f, 0.12f, 0.14f, 1};
const Color kInk{0.93f, 0.94f, 0.96f, 1};
const Color kDanger{0.75f, 0.3f, 0.3f, 1};
// At 1280x720 the left-hand lists are 0.62 * 1280 = 793.6 wide, less 12 a side for the panel and
// 10 a side for the view, so about 750. Four cells of 176 take 704 of that and a fifth would not
// fit; five of 140 take 700 and leave 50 for the gaps.
constexpr Vec2 kCellSize{176, 150};
// Smaller, so that a row holds every built-in map.
constexpr Vec2 kMapCellSize{140, 124};

RectTransform* Rect(const std::string& name, Transform* parent) {
  return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

// A rectangle between fractions of its parent (anchors), less a margin.
RectTransform* Region(const std::string& name, Transform* parent, Vec2 from, Vec2 to, float margin = 0) {
  RectTransform* rt = Rect(name, parent);
  rt->SetAnchors(from, to);
  // Offsets count from the anchors, so the margin shrinks the rectangle on all four sides. With
  // margin 12, the region {0, 0.56} to {0.62, 0.88} of a 1280x720 parent goes from 793.6 x 230.4
  // to 769.6 x 206.4.
  rt->SetOffsetMin({margin, margin});
  rt->SetOffsetMax({-margin, -margin});
  return rt;
}

Image* Fill(RectTransform* rt, Color c) {
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->color = c;
  return image;
}

Text* Label(RectTransform* rt, const std::string& s, float size, TextAnchor align = TextAnchor::MiddleCenter) {
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->text = s;
  text->fontSize = size;
  text->color = kInk;
  text->alignment = align;
  // Labels lie over buttons and cells; with this off, a press goes through the text to the graphic
  // beneath.
  text->raycastTarget = false;
  return text;
}

Button* TextButton(RectTransform* rt, const std::string& caption, Color c, float size) {
  auto* button = rt->gameObject()->AddComponent<Button>();
  // The fill sits on the button's own object and serves as both its press area and the graphic it
  // tints. The caption is on a stretched child, so changing the text means going through that
  // child.
  button->targetGraphic = Fill(rt, c);
  Label(Region("Text", rt->transform(), {0, 0}, {1, 1}), caption, size);
  return button;
}

// A map cell: picture, name, the whole cell as the play button and, for custom maps, an
// edit button in the corner. Inactive; the menu shows each copy it makes.
GameObject* CellTemplate(const std::string& name, Transform* parent, bool editable, Vec2 size = kCellSize) {
  RectTransform* root = Rect(name, parent);
  root->SetSizeDelta(size);
  auto* cell = root->gameObject()->AddComponent<game::MapElementCell>();
  // The cell's button has an empty caption because the name has its own label below. Picture and
  // name are children of the button and draw over its fill, the picture in the upper three
  // quarters and the name in the last one.
  cell->button = TextButton(root, "", kCell, 14);
  RectTransform* picture = Region("Picture", root->transform(), {0, 0.25f}, {1, 1}, 6);
  cell->image = Fill(picture, kPicture);
  // The picture covers most of the cell, so it must let presses through or they would not land on
  // the play button's fill.
  cell->image->raycastTarget = false;
  cell->nameText = Label(Region("Name", root->transform(), {0, 0}, {1, 0.25f}, 2), name, 15);
  if (editable) {
    // Created after the picture, so these three lie over it and take the press before the cell
    // does. They share the top 22% of the cell: share from 0 to 0.34, delete to 0.68, edit to 1.
    // In a 150-high cell that strip is 33 high, 21 after the margins. For cells that are not
    // editable the three fields are left unset here.
    RectTransform* edit = Region("Edit", root->transform(), {0.68f, 0.78f}, {1, 1}, 6);
    cell->editButton = TextButton(edit, "Edit", kQuiet, 13);
    RectTransform* share = Region("Share", root->transform(), {0, 0.78f}, {0.34f, 1}, 6);
    cell->shareButton = TextButton(share, "Share", kQuiet, 12);
    RectTransform* remove = Region("Delete", root->transform(), {0.34f, 0.78f}, {0.68f, 1}, 6);
    cell->deleteButton = TextButton(remove, "Delete", kDanger, 12);
  }
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

// A titled panel whose body is a scrolling grid of cells; returns the grid.
Transform* CellList(const std::string& title, RectTransform* panel, game::MenuManager& menu,
                    Vec2 cellSize = kCellSize) {
  Fill(panel, kPanel);
  // Both anchors are on the panel's top edge, so the rectangle has no height until the lower
  // offset pulls it 40 down; the 14 indents the text.
  Label(Region("Title", panel->transform(), {0, 1}, {1, 1}), title, 20, TextAnchor::MiddleLeft)
      ->rectTransform()
      ->SetOffsetMin({14, -40});
  RectTransform* view = Region("View", panel->transform(), {0, 0}, {1, 1}, 10);
  // Replaces the top margin of 10 that Region set, so the grid starts 4 units below the 40-high
  // title.
  view->SetOffsetMax({-10, -44});
  ScrollRect* scroll = widgets::ScrollGrid(view, cellSize, {10, 10}, 40);
  RectTransform* content = scroll->content.get();
  // Both lists on the controller grow by one entry per call, so their order follows the calls in
  // BuildMenuScreen: built-in maps, custom maps, autosaves.
  menu.mapScrollRects.push_back(scroll);
  menu.fittersToUpdate.push_back(content);
  return content->transform();
}

// Copies the template into the grid and fills it in. The scene's name does three jobs: object
// name, visible caption and the scene to load, so changing the caption alone means splitting them.
void BuiltInMapCell(Transform* content, GameObject* cellTemplate, const std::string& scene,
                    std::shared_ptr<Sprite> picture, game::TransitionLoader* fade) {
  GameObject* cell = Instantiate(cellTemplate, content);
  cell->name = scene;
  auto* parts = cell->GetComponent<game::MapElementCell>();
  parts->nameText->text = scene;
  parts->image->sprite = picture ? std::move(picture) : GroundSprite();
  // An image's colour tints its sprite, and the template carries the near-black kPicture; white
  // shows the picture in its own colours.
  parts->image->color = Color::white();
  Ref<game::TransitionLoader> loader = fade;
  // The scene's name is captured by value, since the press comes long after the argument is gone.
  cell->GetComponent<Button>()->onClick.Add([loader, scene] {
    if (loader) loader->LoadScene(scene);
  });
  // The copy is as inactive as its template, so it is switched on here, once everything in it is
  // set.
  cell->SetActive(true);
}

game::TransitionLoader* Fade(Transform* canvas) {
  RectTransform* cover = Region("Fade", canvas, {0, 0}, {1, 1});
  Fill(cover, {0, 0, 0, 1});
  cover->gameObject()->SetActive(false);
  // The loader goes on the canvas object and not on the cover, because the cover is switched off
  // until a transition and a component on it would be off as well.
  auto* fade = canvas->gameObject()->AddComponent<game::TransitionLoader>();
  fade->transitionObject = cover->gameObject();
  return fade;
}
// A "New" badge in the button's top-right corner until the player first presses it; the
// preference store remembers the press under `key`.
void AddNewBadge(Button* button, const std::string& key) {
  RectTransform* badge = Region("New", button->transform(), {0.78f, 0.62f}, {1, 1}, 0);
  // The badge overlaps the button's corner, so it lets presses through to the button.
  Fill(badge, kNewBadge)->raycastTarget = false;
  Text* mark = Label(Region("Caption", badge->transform(), {0, 0}, {1, 1}), "New", 13);
  mark->color = kInkOnBadge;
  GameObject* holder = GameObject::Create("New Marker", button->transform());
  // Switched off while the marker is added, so that its key and image are in place by the time it
  // becomes active.
  holder->SetActive(false);
  auto* marker = holder->AddComponent<game::UnseenMarker>();
  marker->key = key;
  marker->image = badge->gameObject();
  holder->SetActive(true);
  Ref<game::UnseenMarker> seen = marker;
  // Added beside the button's own action, so one press does both.
  button->onClick.Add([seen] {
    if (seen) seen->MarkSeen();
  });
}
}  // namespace

void BuildMenuScreen(game::MenuManager& menu) {
  Canvas* canvas = Canvas::Create("Menu Interface", RenderMode::ScreenSpaceOverlay, 100);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  // Width and height weigh equally in the scale. A 1920x1080 screen is 1.5 times the reference
  // both ways, so all sizes below grow by 1.5.
  scaler->matchWidthOrHeight = 0.5f;
  canvas->UpdateRootRect();
  menu.mainCanvas = scaler;
  Transform* root = canvas->transform();

  Fill(Region("Background", root, {0, 0}, {1, 1}), kBackground);
  RectTransform* page = Region("Main Page", root, {0, 0}, {1, 1});
  menu.mainPage = page->gameObject();
  // Assigned rather than appended, so the main page is the first entry; the weekly arts page joins
  // it further down.
  menu.everyPages = {page->gameObject()};
  Label(Region("Title", page->transform(), {0, 0.88f}, {0.5f, 1}, 16), "Brellow", 40, TextAnchor::MiddleLeft);
  menu.versionText = Label(Region("Version", page->transform(), {0.5f, 0.88f}, {1, 1}, 16), "", 16,
                           TextAnchor::MiddleRight);

  Transform* templates = Rect("Templates", root)->transform();
  menu.customMapTemplate = CellTemplate("Custom Map Cell", templates, true);
  menu.mapTemplate = CellTemplate("Autosave Cell", templates, false);

  game::TransitionLoader* fade = nullptr;
  // The page's bands: the title takes the top 12%, five buttons of 20% width each take the bottom
  // 12%, and the lists share the middle, two stacked on the left 62% and the autosaves on the
  // right.
  RectTransform* builtIn = Region("Built-in Maps", page->transform(), {0, 0.56f}, {0.62f, 0.88f}, 12);
  RectTransform* custom = Region("Custom Maps", page->transform(), {0, 0.12f}, {0.62f, 0.56f}, 12);
  RectTransform* autosaves = Region("Autosaves", page->transform(), {0.62f, 0.12f}, {1, 0.88f}, 12);
  Transform* builtInContent = CellList("Maps", builtIn, menu, kMapCellSize);
  menu.customMapContent = CellList("Custom maps", custom, menu);
  menu.autosavesContent = CellList("Autosaves", autosaves, menu);
  menu.defaultMapContent = builtInContent;

  RectTransform* import = Region("Import", page->transform(), {0, 0}, {0.2f, 0.12f}, 14);
  Ref<game::MenuManager> controller = &menu;
  TextButton(import, "Import map", kAction, 18)->onClick.Add([controller] {
    if (controller) controller->LoadMapFiles();
  });
  RectTransform* workshop = Region("Workshop", page->transform(), {0.2f, 0}, {0.4f, 0.12f}, 14);
  Button* workshopButton = TextButton(workshop, "Workshop", kQuiet, 18);
  workshopButton->onClick.Add([controller] {
    if (controller) controller->OpenWorkshop();
  });
  AddNewBadge(workshopButton, "Seen_Workshop");

  Instantiate(Templates::Get(kDialoguePanel), root);
  // Made after the dialogue so that the cover lies over it. The editor buttons and built-in cells
  // must be wired after this line: they copy the pointer, and a copy taken while it was still null
  // would make their presses do nothing.
  fade = Fade(root);
  menu.transitionLoader = fade;
  // A new map: the editor opens empty unless a map cell's edit button stashed one.
  RectTransform* editor = Region("Map Editor", page->transform(), {0.4f, 0}, {0.6f, 0.12f}, 14);
  Ref<game::TransitionLoader> loader = fade;
  Button* mapEditor = TextButton(editor, "Map editor", kQuiet, 18);
  mapEditor->onClick.Add([loader] {
    if (loader) loader->LoadScene(game::MenuManager::kMapEditorScene);
  });
  AddNewBadge(mapEditor, "Seen_MapEditor");
  RectTransform* itemEditor = Region("Item Editor", page->transform(), {0.6f, 0}, {0.8f, 0.12f}, 14);
  Button* itemEditorButton = TextButton(itemEditor, "Item editor", kQuiet, 18);
  itemEditorButton->onClick.Add([loader] {
    if (loader) loader->LoadScene(kItemEditorScene);
  });
  AddNewBadge(itemEditorButton, "Seen_ItemEditor");
  // Uses the same size that CellList was given for this grid. The sandbox cell comes first, then
  // the built-in maps in their own order.
  GameObject* mapCell = CellTemplate("Map Cell", templates, false, kMapCellSize);
  BuiltInMapCell(builtInContent, mapCell, kSandboxScene, GroundSprite(), fade);
  // A map without a thumbnail function passes null, which BuiltInMapCell turns into the ground
  // sprite.
  for (const BuiltInMap& map : BuiltInMaps())
    BuiltInMapCell(builtInContent, mapCell, map.scene, map.thumbnail ? map.thumbnail() : nullptr, fade);

  GameObject* arts = BuildWeeklyArtsPage(root, CurrentServiceAddress());
  // Over the main page and under the dialogue and the fade.
  arts->transform()->SetSiblingIndex(page->transform()->GetSiblingIndex() + 1);
  menu.everyPages.push_back(arts);
  RectTransform* artsButton = Region("Weekly Arts", page->transform(), {0.8f, 0}, {1, 0.12f}, 14);
  Ref<GameObject> artsPage = arts;
  Button* weeklyArts = TextButton(artsButton, "Weekly arts", kQuiet, 18);
  // Opens the arts page on top of the main page, which stays active beneath it.
  weeklyArts->onClick.Add([artsPage] {
    if (artsPage) artsPage->SetActive(true);
  });
  AddNewBadge(weeklyArts, "Seen_WeeklyArts");
}

}  // namespace content
