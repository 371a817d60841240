#include "content/ui/ToolBar.h"

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "content/catalogue/ToolTemplates.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ActionManager.h"
#include "game/core/TimeManager.h"
#include "game/tools/DragTool.h"
#include "game/tools/ToolsManager.h"

using namespace engine;

namespace content {

namespace {
const Color kToolColor{0.17f, 0.2f, 0.26f, 0.92f};
const Color kPauseColor{0.55f, 0.36f, 0.16f, 0.95f};
const Color kHeldColor{0.24f, 0.52f, 0.32f, 0.95f};
const Color kMarkerColor{0.98f, 0.8f, 0.25f, 1};
const Color kJoinColor{0.2f, 0.24f, 0.3f, 0.9f};
// Five across the first row leave room for the spawn menu on a 4:3 screen.
constexpr Vec2 kButtonSize{104, 48};
constexpr Vec2 kSmallButtonSize{96, 40};
constexpr Vec2 kSwitchSize{150, 40};
constexpr Vec2 kWorldButtonSize{130, 40};
// Rows from the top: the tools, the time controls, undo and clear, then three rows of pins
// and cables with a column of cable switches on their left. The first two rows are full
// height, the rest small.
constexpr int kSmallRows = 2;
constexpr int kWorldRow = 2;
constexpr int kJoinRow = 3;
constexpr int kJoinPerRow = 3;
// The second row's own buttons, right to left: speed, its readout and the options.
constexpr float kSecondRowY = -66;
constexpr Vec2 kSecondRowButton{112, 40};
constexpr float kTimeControlsWidth = 112 + 8 + 60 + 8 + 112;
constexpr float kGap = 8;
constexpr float kMargin = 10;
constexpr float kMarkerHeight = 5;

struct ToolButton {
  const char* name;
  const char* operation;  // after SelectTool, with `argument`
  OpArg argument;
  const char* description;
};

// The special straight cables that tool switching hides, each with its switchboard
// switch: a cable of a hidden kind would vanish the moment it is drawn, so choosing its
// cable shows the kind.
struct CableSwitch {
  const char* name;
  CableKind kind;
  const char* operation;
  bool game::ToolsManager::*shown;
};
const CableSwitch kCableSwitches[] = {
    {"Signal cables", CableKind::Signal, "SetUnlimitedWires", &game::ToolsManager::isVisibleUnlimitedActivationWires},
    {"Data cables", CableKind::Data, "SetDataWire", &game::ToolsManager::isVisibleDataWire},
    {"Phase cables", CableKind::Phase, "SetPhaseWires", &game::ToolsManager::isVisiblePhaseWires},
};

// The markers of the three switches follow the switchboard's flags after every button.
using SwitchMarkers = std::shared_ptr<std::vector<Ref<GameObject>>>;

void RefreshSwitches(const game::ToolsManager& tools, const SwitchMarkers& markers) {
  for (size_t i = 0; i < markers->size() && i < std::size(kCableSwitches); ++i)
    if (GameObject* marker = (*markers)[i].get()) marker->SetActive(tools.*kCableSwitches[i].shown);
}

void ShowChosenCableKind(game::ToolsManager& tools, const ToolButton& tool) {
  if (std::string(tool.operation) != "SelectWire") return;
  for (const CableSwitch& kind : kCableSwitches)
    if (tool.argument == OpArg(static_cast<int>(kind.kind))) ComponentRegistry::Call(tools, kind.operation, true);
}

// Move first: the tool selected at start marks itself with the first pointer.
const ToolButton kTools[] = {
    {"Move", "SelectMove", {}, "Move: drag an object, flick to throw, a second finger rotates it"},
    {"Interact", "SetInteractTool", true, "Interact: tap an item to switch it"},
    {"Slice", "SetSliceTool", true, "Slice: hold still a moment, then draw a line across objects to cut them"},
};

// Under undo and clear: pins and the cable kinds, by their ids in the
// cable tool's list.
const ToolButton kJoinTools[] = {
    {"Pin", "SelectPin", {}, "Pin: tap where two objects overlap to pin them together"},
    {"Hard Pin", "SelectUnbreakablePin", {}, "Hard pin: a pin that never breaks"},
    {"Weld", "SelectWire", static_cast<int>(CableKind::Weld), "Weld: drag from an object to another, or into the air, to fix them"},
    {"Rope", "SelectWire", static_cast<int>(CableKind::Rope), "Rope: drag between two objects to tie them together"},
    {"Spring", "SelectWire", static_cast<int>(CableKind::Spring), "Spring: drag between two objects to join them springily"},
    {"Signal", "SelectWire", static_cast<int>(CableKind::Signal), "Signal: drag from a switch to an item it should activate"},
    {"Data", "SelectWire", static_cast<int>(CableKind::Data), "Data: drag from an output socket to an input socket to carry its value"},
    {"Bandage", "SelectWire", static_cast<int>(CableKind::Bandage), "Bandage: drag over a wound to stop its bleeding"},
    {"Phase", "SelectWire", static_cast<int>(CableKind::Phase), "Phase: drag between two objects to let them pass through each other"},
    {"Pipe", "SelectWire", static_cast<int>(CableKind::Pipe),
     "Pipe: drag from a container to a bottle, a body or another container, then choose Pull or Push in its menu"},
};

float RowOffset(int row) {
  float offset = 0;
  for (int r = 0; r < row; ++r) offset += (r < kSmallRows ? kButtonSize.y : kSmallButtonSize.y) + kGap;
  return offset;
}

// A button hung from a corner of `parent`; `slot` counts along the row away from it,
// `row` down (or up) from the corner.
Button* CornerButton(Transform* parent, const std::string& label, Vec2 corner, int slot, Color color, int row = 0,
                     Vec2 size = kButtonSize) {
  auto* rt = GameObject::Create(label, parent)->AddComponent<RectTransform>();
  rt->SetAnchors(corner, corner);
  rt->SetPivot(corner);
  rt->SetSizeDelta(size);
  float along = kMargin + static_cast<float>(slot) * (size.x + kGap);
  float across = kMargin + RowOffset(row);
  float x = corner.x > 0.5f ? -along : along;
  float y = corner.y > 0.5f ? -across : across;
  rt->SetAnchoredPosition({x, y});
  auto* face = rt->gameObject()->AddComponent<Image>();
  face->color = color;
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;

  auto* textRect = GameObject::Create("Label", rt->transform())->AddComponent<RectTransform>();
  textRect->Stretch();
  auto* text = textRect->gameObject()->AddComponent<Text>();
  text->text = label;
  text->fontSize = 19;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  return button;
}

GameObject* Marker(Transform* button) {
  auto* rt = GameObject::Create("Selected", button)->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetSizeDelta({0, kMarkerHeight});
  auto* bar = rt->gameObject()->AddComponent<Image>();
  bar->color = kMarkerColor;
  bar->raycastTarget = false;
  rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

// Choosing a tool ends wire-removal mode, so its marker follows the switchboard's flag.
void AddToolButton(Button* button, game::ToolsManager& tools, const ToolButton& tool, Ref<GameObject> removalMarker,
                   SwitchMarkers switches) {
  Ref<game::ToolsManager> manager = &tools;
  Ref<GameObject> marker = Marker(button->transform());
  tools.toolPointers.push_back(marker);
  button->onClick += [manager, marker, tool, removalMarker, switches] {
    if (!manager) return;
    ComponentRegistry::Call(*manager, "SelectTool");
    ComponentRegistry::Call(*manager, tool.operation, tool.argument);
    ShowChosenCableKind(*manager, tool);
    if (marker) ComponentRegistry::Call(*manager, "TurnObject", Ref<Object>(marker.get()));
    ComponentRegistry::Call(*manager, "SetToolDescription", std::string(tool.description));
    if (removalMarker) removalMarker->SetActive(manager->isWireDeleting);
    RefreshSwitches(*manager, switches);
  };
}

void AddCableSwitches(Transform* canvas, game::ToolsManager& tools, const SwitchMarkers& switches) {
  Ref<game::ToolsManager> manager = &tools;
  int row = kJoinRow;
  const float along = kMargin + kJoinPerRow * (kSmallButtonSize.x + kGap);
  for (const CableSwitch& kind : kCableSwitches) {
    Button* button = CornerButton(canvas, kind.name, {1, 1}, 0, kJoinColor, row++, kSwitchSize);
    auto* rt = button->GetComponent<RectTransform>();
    rt->SetAnchoredPosition({-along, rt->anchoredPosition().y});
    switches->push_back(Marker(button->transform()));
    button->onClick += [manager, kind, switches] {
      if (!manager) return;
      ComponentRegistry::Call(*manager, kind.operation, !(manager.get()->*kind.shown));
      RefreshSwitches(*manager, switches);
    };
  }
}

GameObject* AddRemovalButton(Transform* canvas, game::ToolsManager& tools, int slot, SwitchMarkers switches) {
  Button* button = CornerButton(canvas, "Remove", {1, 1}, slot, kToolColor);
  Ref<game::ToolsManager> manager = &tools;
  Ref<GameObject> marker = Marker(button->transform());
  button->onClick += [manager, marker, switches] {
    if (!manager) return;
    ComponentRegistry::Call(*manager, "TurnWireRemoving");
    if (marker) marker->SetActive(manager->isWireDeleting);
    RefreshSwitches(*manager, switches);
    if (manager->isWireDeleting)
      ComponentRegistry::Call(*manager, "SetToolDescription",
                              std::string("Remove: tap the red handle of a cable or pin to take it away"));
  };
  return marker.get();
}

void AddToolButtons(Transform* canvas, game::ToolsManager& tools) {
  auto switches = std::make_shared<std::vector<Ref<GameObject>>>();
  int slot = static_cast<int>(std::size(kTools)) + 1;
  Ref<GameObject> removal = AddRemovalButton(canvas, tools, slot, switches);
  for (const ToolButton& tool : kTools)
    AddToolButton(CornerButton(canvas, tool.name, {1, 1}, --slot, kToolColor), tools, tool, removal, switches);
  // Rows of three: one long row would run under the spawn menu on narrow screens. A row
  // that is not full keeps to the right edge, clear of the view's middle.
  const int count = static_cast<int>(std::size(kJoinTools));
  int index = 0;
  for (const ToolButton& tool : kJoinTools) {
    int row = kJoinRow + index / kJoinPerRow;
    int inRow = std::min(kJoinPerRow, count - (index / kJoinPerRow) * kJoinPerRow);
    int along = inRow - 1 - index % kJoinPerRow;
    AddToolButton(CornerButton(canvas, tool.name, {1, 1}, along, kJoinColor, row, kSmallButtonSize), tools, tool,
                  removal, switches);
    ++index;
  }
  AddCableSwitches(canvas, tools, switches);
}

// Undo takes back the newest thing put into the world; Clear World asks first.
struct WorldAction {
  const char* caption;
  const char* operation;
};
const WorldAction kWorldActions[] = {{"Undo", "Undo"}, {"Clear World", "ClearWorldConfirmation"}};

void AddWorldButtons(Transform* canvas) {
  Ref<game::ActionManager> registry = game::ActionManager::Instance();
  int slot = 0;
  for (const WorldAction& action : kWorldActions) {
    Button* button = WorldRowButton(canvas, action.caption, slot++);
    button->onClick += [registry, action] {
      if (registry) ComponentRegistry::Call(*registry, action.operation);
    };
  }
}

void AddPauseButton(Transform* canvas, game::TimeManager& time) {
  Button* button = CornerButton(canvas, "Pause", {1, 1}, 0, kPauseColor);
  Ref<game::TimeManager> service = &time;
  Ref<Text> label = button->GetComponentInChildren<Text>();
  button->onClick += [service] {
    if (service) ComponentRegistry::Call(*service, "ChangeTime");
  };
  // Slow motion, an autosave load or the scene's start change the state too.
  time.onTimeStateChanged += [label] {
    if (label) label->text = game::TimeManager::isPaused ? "Resume" : "Pause";
  };
}

// Shown by the move tool only while an interactive item is held.
void AddHeldItemButtons(Transform* canvas, game::DragTool& drag) {
  Ref<game::DragTool> tool = &drag;
  Button* activate = CornerButton(canvas, "Activate", {1, 0}, 0, kHeldColor);
  activate->onClick += [tool] {
    if (tool) ComponentRegistry::Call(*tool, "ActivateDragged");
  };
  Button* repeat = CornerButton(canvas, "Repeat", {1, 0}, 1, kHeldColor);
  repeat->onClick += [tool] {
    if (tool) ComponentRegistry::Call(*tool, "ToggleDraggedInteractable");
  };
  for (Button* b : {activate, repeat}) b->gameObject()->SetActive(false);
  drag.interactButtons.push_back(activate->gameObject());
  drag.weaponToggleButtons.push_back(repeat->gameObject());
}
}  // namespace

Transform* FindToolBarCanvas() {
  GameObject* canvas = GameObject::Find(kToolBarCanvasName);
  return canvas ? canvas->transform() : nullptr;
}

Button* WorldRowButton(Transform* canvas, const std::string& label, int slot) {
  return CornerButton(canvas, label, {1, 1}, slot, kToolColor, kWorldRow, kWorldButtonSize);
}

Button* SecondRowButton(Transform* canvas, const std::string& label, int slot) {
  Button* button = CornerButton(canvas, label, {1, 1}, 0, kToolColor, 0, kSecondRowButton);
  auto* rt = button->GetComponent<RectTransform>();
  float x = kMargin + kTimeControlsWidth + kGap + static_cast<float>(slot) * (kSecondRowButton.x + kGap);
  rt->SetAnchoredPosition({-x, kSecondRowY});
  return button;
}

Button* SecondRowWideButton(Transform* canvas, const std::string& label, Color color) {
  Button* button = CornerButton(canvas, label, {1, 1}, 0, color, 0, kSecondRowButton);
  auto* rt = button->GetComponent<RectTransform>();
  rt->SetSizeDelta({kSecondRowButton.x * 2 + kGap, kSecondRowButton.y});
  rt->SetAnchoredPosition({-(kMargin + kTimeControlsWidth + kGap), kSecondRowY});
  return button;
}

void BuildToolBar(Transform* canvas, game::ToolsManager& tools, game::DragTool& drag, game::TimeManager& time) {
  AddToolButtons(canvas, tools);
  AddWorldButtons(canvas);
  AddPauseButton(canvas, time);
  AddHeldItemButtons(canvas, drag);
}

}  // namespace content
