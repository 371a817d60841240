/*
 * Builds the object context menu and connects it to the game's menu, entry and action objects.
 * BuildContextMenuScreen registers the two templates, creates a canvas with a scrolling main
 * column and a side column, then stores their transforms in the menu and the templates in the
 * entry maker. Fixed entries are queued for the entry maker, and two stop buttons are handed to
 * the actions. The columns and stop buttons are created inactive; nothing here shows them.
 */
#include "content/ui/ContextMenuScreen.h"

#include <string>

#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/tools/ContextActions.h"
#include "game/tools/ContextButton.h"
#include "game/tools/ContextMenu.h"

using namespace engine;

namespace content {

namespace {
const Color kPanel{0.12f, 0.14f, 0.18f, 1};
const Color kEntry{0.2f, 0.23f, 0.29f, 1};
const Color kBorder{0.55f, 0.6f, 0.68f, 0.8f};
const Color kStopColor{0.55f, 0.25f, 0.22f, 0.95f};
constexpr float kColumnWidth = 210;
constexpr float kEntryHeight = 34;
constexpr int kCanvasOrder = 45;
constexpr const char* kEntryTemplate = "Context Entry";
constexpr const char* kBorderTemplate = "Context Border";

RectTransform* Rect(const std::string& name, Transform* parent) {
  return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

void BuildEntry(GameObject& root) {
  auto* rt = root.AddComponent<RectTransform>();
  rt->SetSizeDelta({kColumnWidth, kEntryHeight});
  // The stacking column does not stretch its children, so an entry's height comes from this value.
  root.AddComponent<LayoutElement>()->preferredHeightValue = kEntryHeight;
  auto* face = root.AddComponent<Image>();
  face->color = kEntry;
  root.AddComponent<Button>()->targetGraphic = face;
  auto* label = Rect("Caption", rt->transform());
  label->Stretch();
  auto* text = label->gameObject()->AddComponent<Text>();
  text->fontSize = 17;
  text->alignment = TextAnchor::MiddleCenter;
  // The caption covers the whole entry; ignoring raycasts lets a tap reach the button's face
  // beneath it.
  text->raycastTarget = false;
}

void BuildBorder(GameObject& root) {
  root.AddComponent<RectTransform>()->SetSizeDelta({kColumnWidth, 2});
  root.AddComponent<LayoutElement>()->preferredHeightValue = 2;
  auto* line = root.AddComponent<Image>();
  line->color = kBorder;
  // A separator is only drawn and must not catch taps.
  line->raycastTarget = false;
}

// Lays out entries one under the other and grows with them.
void StackEntries(RectTransform& column) {
  auto* layout = column.gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 3;
  layout->padding = {4, 4, 4, 4};
  // Keeps entries at their preferred height instead of sharing out spare room, while the fitter
  // below sets the column's height from its contents.
  layout->childForceExpandHeight = false;
  column.gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
}

// A column that grows with its entries, its top-left corner at its anchor.
RectTransform* Column(const std::string& name, Transform* parent) {
  RectTransform* column = Rect(name, parent);
  column->SetAnchors({0, 0}, {0, 0});
  column->SetPivot({0, 1});
  // The zero height is only a start, which the size fitter replaces. With the pivot at the top the
  // column then grows downwards.
  column->SetSizeDelta({kColumnWidth, 0});
  column->gameObject()->AddComponent<Image>()->color = kPanel;
  StackEntries(*column);
  column->gameObject()->SetActive(false);
  return column;
}

// The menu's frame: the menu sizes it to its entries, at most the screen's height, and the
// entries scroll inside it when there are more.
RectTransform* ScrollingMenu(const std::string& name, Transform* parent, RectTransform*& entries) {
  // Builds three nested levels: the frame carries the background and the scrolling, the viewport
  // clips, and the entries column takes the rows. Returns the frame, still inactive, and gives
  // back the column through the entries argument, since new rows belong there and not in the
  // frame.
  RectTransform* frame = Rect(name, parent);
  frame->SetAnchors({0, 0}, {0, 0});
  frame->SetPivot({0, 1});
  frame->SetSizeDelta({kColumnWidth, kEntryHeight});
  frame->gameObject()->AddComponent<Image>()->color = kPanel;
  RectTransform* viewport = Rect("Viewport", frame->transform());
  viewport->Stretch();
  viewport->gameObject()->AddComponent<RectMask2D>();
  entries = Rect("Entries", viewport->transform());
  // Anchored along the viewport's top edge and as wide as the viewport; the top pivot makes added
  // entries extend downwards, so the first one stays in place.
  entries->SetAnchors({0, 1}, {1, 1});
  entries->SetPivot({0.5f, 1});
  entries->SetSizeDelta({0, 0});
  StackEntries(*entries);
  // The scroll view binds its parts when it is enabled.
  frame->gameObject()->SetActive(false);
  auto* scroll = frame->gameObject()->AddComponent<ScrollRect>();
  scroll->content = entries;
  scroll->viewport = viewport;
  scroll->horizontal = false;
  // Clamped stops the list at its ends instead of letting it be pulled past them.
  scroll->movementType = MovementType::Clamped;
  scroll->scrollSensitivity = 40;
  return frame;
}

// Makes a button at the bottom centre of the canvas, y pixels above the edge, and returns it
// hidden. The label serves as both the object's name and its caption.
GameObject* StopButton(Transform* canvas, const std::string& label, float y, std::function<void()> action) {
  RectTransform* rt = Rect(label, canvas);
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetSizeDelta({180, 44});
  rt->SetAnchoredPosition({0, y});
  auto* face = rt->gameObject()->AddComponent<Image>();
  face->color = kStopColor;
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  button->onClick += std::move(action);
  auto* text = Rect("Label", rt->transform());
  text->Stretch();
  auto* caption = text->gameObject()->AddComponent<Text>();
  caption->text = label;
  caption->fontSize = 18;
  caption->alignment = TextAnchor::MiddleCenter;
  caption->raycastTarget = false;
  rt->gameObject()->SetActive(false);
  return rt->gameObject();
}
// The entries every object's menu offers, above its general ones: use the item, and
// take it out of the world.
void AddFixedEntries(game::ContextButton& entries, game::ContextActions& actions) {
  const char* operations[] = {"Activate", "Delete"};
  for (const char* operation : operations) {
    game::ContextButton::StartButtons entry;
    entry.buttonText = operation;
    // One string is both the caption shown and the operation name bound on the actions, so
    // rewording an entry here also changes what it is bound to.
    entry.onClick.AddPersistent(&actions, operation);
    entries.startButtons.push_back(std::move(entry));
  }
  // Puts the separator on the last fixed entry, Delete, dividing these two from the general ones.
  entries.startButtons.back().createBorder = true;
}
// Back closes the menu before anything under it (the tool bar's menu button): a button of
// no size on the menu, shown while the menu is.
void CloseOnBack(game::ContextMenu& menu, Transform* panel) {
  GameObject* back = GameObject::Create("Back", panel);
  back->AddComponent<RectTransform>()->SetSizeDelta({0, 0});
  // Keeps the button out of any layout, so it takes up no place among the visible parts.
  back->AddComponent<LayoutElement>()->ignore = true;
  Ref<game::ContextMenu> owner = &menu;
  // The handler holds a Ref and tests it when pressed, rather than keeping the plain reference it
  // was given.
  widgets::ClosesOnBack(back->AddComponent<Button>())->onClick += [owner] {
    if (owner) owner->HideContextMenu();
  };
}
}  // namespace

void BuildContextMenuScreen(game::ContextMenu& menu, game::ContextButton& entries, game::ContextActions& actions) {
  // Templates are registered by name and may outlive one screen, so a second build reuses them.
  // Both are registered together, which is why testing the first is enough.
  if (!Templates::Has(kEntryTemplate)) {
    Templates::Register(kEntryTemplate, BuildEntry);
    Templates::Register(kBorderTemplate, BuildBorder);
  }
  Canvas* canvas = Canvas::Create("Context Menu Canvas", RenderMode::ScreenSpaceOverlay, kCanvasOrder);
  canvas->UpdateRootRect();
  RectTransform* entryList = nullptr;
  RectTransform* panel = ScrollingMenu("Context Menu", canvas->transform(), entryList);
  // A child of the frame and not of the viewport, so it moves and hides with the menu but is not
  // clipped by the viewport's mask.
  RectTransform* extra = Column("Context Extra Field", panel->transform());
  // Replaces the bottom-left anchor set by Column with the menu's top-right corner, so the side
  // column's top lines up with the menu's top, a fixed gap to the right.
  extra->SetAnchors({1, 1}, {1, 1});
  extra->SetAnchoredPosition({game::ContextMenu::kExtraFieldGap, 0});
  // Not laid out by the menu's column: it hangs beside it.
  extra->gameObject()->AddComponent<LayoutElement>()->ignore = true;
  CloseOnBack(menu, panel->transform());
  menu.contextMenu = panel->transform();
  // The extra field and its list are the same object, as this column has no viewport of its own.
  // The main menu differs: its frame is the menu and the inner column is the list.
  menu.extraField = extra->transform();
  menu.buttonsList = entryList->transform();
  menu.extraList = extra->transform();
  menu.contextActions = &actions;
  entries.buttonTemplate = Templates::Get(kEntryTemplate);
  entries.borderTemplate = Templates::Get(kBorderTemplate);
  AddFixedEntries(entries, actions);

  Ref<game::ContextActions> act = &actions;
  // The heights stack the buttons: the first spans 60 to 104 above the screen's bottom edge and
  // the second starts at 112, so both can be shown at once. Stopping a follow is a static call and
  // needs no handle, while stopping a resize goes through the tested Ref.
  actions.buttons = {
      StopButton(canvas->transform(), "Stop following", 60, [] { game::ContextActions::StopFollowing(); }),
      StopButton(canvas->transform(), "Stop resizing", 112, [act] { if (act) act->StopResizing(); }),
  };
}

}  // namespace content
