#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/MenuScene.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/FakeShareSheet.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/ActionManager.h"
#include "game/core/ColorPicker.h"
#include "game/core/ColorPickerManager.h"
#include "game/core/DialogueManager.h"
#include "game/core/Thing.h"
#include "game/core/TimeManager.h"
#include "game/core/TutorialManager.h"
#include "game/core/Utility.h"
#include "game/editors/MapElementCell.h"
#include "game/items/devices/LiquidBehaviour.h"
#include "game/living/HumanoidController.h"
#include "game/scene/AutosaveLoader.h"
#include "game/scene/ContraptionCell.h"
#include "game/shell/MenuManager.h"
#include "game/tools/ContextActions.h"
#include "game/tools/DragTool.h"
#include "game/tools/RemovableWire.h"
#include "game/tools/ResizeTool.h"
#include "game/tools/Resizer.h"
#include "game/tools/ToolsManager.h"
#include "game/tools/WireBehaviour.h"
#include "game/tools/WireDeleter.h"
#include "tests/content/scenes/HumanPlayFixture.h"

namespace content {
namespace {

using engine::Vec2;
using game::PhysicalBehaviour;

// The whole catalogue played through as a new player would, in the real sandbox and only
// through the pointer: each item spawned in turn (and put into a human's hand when it can
// be held), every entry of its context menu and of each sub-list pressed, tapped with the
// interact tool, every tool used on it, then the world saved, shared, copied and restored,
// with an autosave taken in the middle of a drag. Nothing may log an error, and nothing the
// player did not remove may go missing. The catalogue is split into shards, one test each,
// so that they run side by side.
class ExerciserTest : public testing::HumanPlayFixture, public ::testing::WithParamInterface<int> {
 public:
  static constexpr int kShards = 12;

 protected:

  // Where the item under test hangs, clear of the spawn menu and the tool bar.
  static constexpr Vec2 kSpot{2.5f, 3.0f};
  static constexpr Vec2 kPartnerSpot{5.0f, 3.0f};
  static constexpr Vec2 kHumanSpot{4.0f, 1.6f};
  // Past the menu's and the sub-lists' close cooldown, in one frame of real time.
  static constexpr double kPastCooldown = 0.15;
  static constexpr double kPastDoublePress = game::PhysicalBehaviour::kDoublePressWindow + 0.05;
  static constexpr double kLongFrame = 0.3;
  // Past the pop-up of a window an entry opens (they open in real time, paused or not).
  static constexpr double kWindowOpening = 0.3;

  // Entries that change the object but must keep every object in the world; the others
  // (the fixed "Activate", the item's own entries, "Detach ...") may set an item off.
  static bool KeepsEverything(const std::string& caption) {
    static const std::set<std::string> kKeeping{
        "Freeze", "Unfreeze", "Flip", "Follow", "Unfollow", "Resize", "Stop resizing", "Set Layer", "Set Angle",
        "Set Emote >", "More Poses >", "Run", "Walk", "Sit", "Stop animation", "Berserk Team >", "Go Berserk",
        "Exit Berserk", "Inspect", "Control", "Stop Control", "Save", "Copy", "Set breakable", "Set unbreakable",
        "Set weight", "Collision Layer >", "Enable collision", "Disable collision", "Disable gravity",
        "Enable gravity", "Enable wires", "Disable wires"};
    return kKeeping.count(caption) > 0;
  }

  struct Tally {
    int items = 0;
    int heldItems = 0;
    int entries = 0;
    int subEntries = 0;
    int tools = 0;
    int roundTrips = 0;
    int shares = 0;
    int midDragAutosaves = 0;
  };

  // ---- the world ----

  // Every catalogue object in the world (parts of bodies and vehicles are left out: they go
  // with their object).
  static std::vector<PhysicalBehaviour*> WorldItems() {
    std::vector<PhysicalBehaviour*> items;
    for (auto* body : engine::FindObjectsOfType<PhysicalBehaviour>())
      if (body->itemID >= 0) items.push_back(body);
    return items;
  }
  struct Kept {
    engine::Ref<PhysicalBehaviour> body;
    int32_t id;
    std::string name;
  };
  void Remember() {
    kept.clear();
    for (PhysicalBehaviour* body : WorldItems()) kept.push_back({body, body->itemID, body->gameObject()->name});
  }
  // Every remembered object is still in the world.
  void ExpectNoneLost(const std::string& after) {
    for (const Kept& k : kept)
      if (!k.body) ADD_FAILURE() << Where() << after << " lost " << k.name << " (item " << k.id << ")";
  }
  static std::map<int32_t, int> CountById() {
    std::map<int32_t, int> counts;
    for (PhysicalBehaviour* body : WorldItems()) ++counts[body->itemID];
    return counts;
  }
  static std::string Describe(const std::map<int32_t, int>& counts) {
    std::string text;
    for (auto [id, n] : counts) text += std::to_string(id) + "x" + std::to_string(n) + " ";
    return text;
  }
  void ClearTheWorld() {
    if (game::HumanoidController::isControlling && game::HumanoidController::Instance)
      game::HumanoidController::Instance->StopControl();
    if (game::ContextActions::instance) game::ContextActions::instance->StopResizing();
    game::ContextActions::StopFollowing();
    if (game::ActionManager* world = game::ActionManager::Instance()) world->ClearWorld(false);
    // Back to the first view, as a player pans back after following a thrown item.
    if (engine::Camera* camera = game::CameraMovement::mainCamera.get()) {
      camera->transform()->SetPosition(startView);
      camera->orthographicSize = startZoom;
    }
    engine.StepFrames(2);
  }
  // Waits in as few frames as the engine allows (a frame counts a third of a second at
  // most): drawing a frame is most of what the exerciser costs.
  void Pass(double seconds) {
    for (double left = seconds; left > 1e-6; left -= kLongFrame) engine.StepFrame(std::min(left, kLongFrame));
  }
  void SetTimeStopped(bool stopped) {
    if (game::TimeManager::isPaused != stopped) Press(ButtonCaptioned(game::TimeManager::isPaused ? "Resume" : "Pause"));
  }
  void Tool(const std::string& name) {
    engine::GameObject* button = engine::GameObject::Find(name);
    ASSERT_NE(button, nullptr) << name;
    Press(button->GetComponent<engine::Button>());
    ReadTutorial();
  }
  // A tutorial a step opens (the slice tool, player control, liquids) is paged through and
  // closed as a new player would.
  void ReadTutorial() {
    game::TutorialManager* tutorials = game::TutorialManager::Instance;
    for (int page = 0; tutorials && tutorials->isOpen() && page < 20; ++page) {
      engine::Button* next = ButtonCaptioned("Next");
      Press(next ? next : ButtonCaptioned("OK"));
    }
  }

  // ---- drawing and pressing ----

  // The screen is drawn before every press rather than every frame: drawing is nearly all
  // that a frame costs here, and the interface finds what a press lands on by what was
  // drawn last. Every state the player presses in is thus drawn.
  void Draw() {
    engine::Canvas::ForceUpdateCanvases();
    engine::Graphics::DrawFrame();
  }
  void PressAt(Vec2 screen) {
    Draw();
    HumanPlayFixture::PressAt(screen);
  }
  void Press(const engine::Button* button) {
    ASSERT_NE(button, nullptr) << Where();
    PressAt(Centre(button->GetComponent<engine::RectTransform>()));
    ReleaseMouse();
  }

  // ---- the pointer on objects ----

  // A point of the object that the pointer ray finds it at, clear of the interface, or none.
  // The pointer hands a press to the body whose own collider it meets first: a zone inside
  // an item (the boat's dry hold) belongs to no body, and a tap there is a tap on the water
  // or the air. A panel over part of the object (the control panel's) leaves the rest.
  static std::optional<Vec2> TapPoint(PhysicalBehaviour* body) {
    if (!body || !body->gameObject()->activeInHierarchy()) return std::nullopt;
    constexpr int32_t kPointerLayers =
        engine::Physics2D::DefaultRaycastLayers & ~(1 << game::LiquidBehaviour::kLiquidLayer);
    engine::Canvas::ForceUpdateCanvases();
    auto hits = [&](Vec2 p) {
      engine::RaycastHit2D found = engine::Physics2D::Raycast(p, {0, 0}, 1000.0f, kPointerLayers);
      return found && found.collider && found.collider->GetComponent<PhysicalBehaviour>() == body &&
             engine::EventSystem::RaycastAll(ToScreen(p)).empty();
    };
    std::vector<Vec2> candidates{At(body->transform())};
    if (auto* collider = body->GetComponent<engine::Collider2D>()) {
      // A grid over its bounds, nearest the middle first.
      engine::Bounds b = collider->bounds();
      Vec2 middle{b.center.x, b.center.y};
      std::vector<Vec2> grid;
      for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
          grid.push_back({b.min().x + b.size().x * (i + 0.5f) / 7, b.min().y + b.size().y * (j + 0.5f) / 7});
      std::stable_sort(grid.begin(), grid.end(),
                       [&](Vec2 a, Vec2 c) { return (a - middle).magnitude() < (c - middle).magnitude(); });
      candidates.insert(candidates.end(), grid.begin(), grid.end());
    }
    for (Vec2 p : candidates)
      if (hits(p)) return p;
    return std::nullopt;
  }
  static std::string PathOf(engine::GameObject* object) {
    std::string path;
    for (engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
      path = "/" + t->gameObject()->name + path;
    return path;
  }
  // The context menu of the object, opened with a double tap on it.
  bool OpenMenu(PhysicalBehaviour* body) {
    ReadTutorial();
    std::optional<Vec2> at = TapPoint(body);
    if (!at) {
      Trace("no point of it takes a tap");
      return false;
    }
    Vec2 screen = ToScreen(*at);
    // A tap inside the double-press window of the last ones would count with them.
    engine.StepFrame(kPastDoublePress);
    for (int tap = 0; tap < 2; ++tap) {
      PressAt(screen);
      ReleaseMouse();
    }
    if (!game::ContextMenu::isContextOpened) {
      Trace("a double tap at " + std::to_string(at->x) + ", " + std::to_string(at->y) + " opened no menu" +
            (game::Utility::IsPointerOverUIObject() ? " (over the interface)" : ""));
      if (std::getenv("BRELLOW_EXERCISER_TRACE")) {
        engine::Graphics::Screenshot("exerciser-no-menu.png");
        for (const auto& over : engine::EventSystem::RaycastAll(screen)) Trace("  under the pointer: " + PathOf(over.gameObject.get()));
        if (DialogueOpen()) Trace("  the dialogue reads: " + game::DialogueManager::Instance->informationText->text + " / " + game::DialogueManager::Instance->inputFieldInfoText->text);
      }
      return false;
    }
    engine.StepFrame(kPastCooldown);
    return true;
  }
  void CloseMenu() {
    if (!game::ContextMenu::isContextOpened) return;
    engine.StepFrame(kPastCooldown);
    game::ContextMenu::instance->HideContextMenu();
    engine.StepFrame();
  }
  struct Entry {
    std::string caption;
    engine::Ref<engine::Button> button;
  };
  // The shown entries of a list of the menu, top to bottom.
  static std::vector<Entry> EntriesOf(engine::Transform* list) {
    std::vector<Entry> entries;
    if (!list) return entries;
    for (int i = 0; i < list->childCount(); ++i) {
      engine::Transform* child = list->GetChild(i);
      auto* button = child->GetComponent<engine::Button>();
      if (!button || !child->gameObject()->activeInHierarchy()) continue;
      auto texts = child->GetComponentsInChildren<engine::Text>();
      entries.push_back({texts.empty() ? std::string() : texts.front()->text, button});
    }
    return entries;
  }
  static std::vector<Entry> MenuEntries() { return EntriesOf(game::ContextMenu::instance->buttonsList.get()); }
  static std::vector<Entry> SubEntries() { return EntriesOf(game::ContextMenu::instance->extraList.get()); }
  // Scrolls the entry into its list's view with the wheel, then presses it.
  void PressEntry(engine::Button* button) {
    auto* rt = button->GetComponent<engine::RectTransform>();
    auto* scroll = rt->GetComponentInParent<engine::ScrollRect>();
    if (scroll && !(scroll->content && rt->transform()->IsChildOf(scroll->content->transform()))) scroll = nullptr;
    auto* view = scroll ? (scroll->viewport ? scroll->viewport.get() : scroll->GetComponent<engine::RectTransform>())
                        : nullptr;
    for (int turn = 0; view && turn < 40 && !view->ContainsScreenPoint(Centre(rt), nullptr); ++turn) {
      auto corners = view->GetWorldCorners();
      bool below = Centre(rt).y < corners[0].y;
      engine::Input::InjectMouseMove(Centre(view));
      engine::Input::InjectMouseWheel({0, below ? -1.0f : 1.0f});
      engine.StepFrame();
    }
    // A button drawn over the menu (the stop-resizing one at the bottom of the screen) takes
    // a press on what it covers: a player presses the part of the entry left in sight.
    engine::Canvas::ForceUpdateCanvases();
    auto corners = rt->GetWorldCorners();
    for (float across : {0.5f, 0.6f, 0.4f, 0.7f, 0.3f, 0.8f, 0.2f, 0.9f, 0.1f}) {
      Vec2 at{corners[0].x + (corners[2].x - corners[0].x) * across, (corners[0].y + corners[2].y) / 2};
      auto over = engine::EventSystem::RaycastAll(at);
      if (over.empty() || !over.front().gameObject->transform()->IsChildOf(rt->transform())) continue;
      PressAt(at);
      ReleaseMouse();
      return;
    }
    ADD_FAILURE() << Where() << "the entry lies under another button";
  }

  // ---- dialogues an entry opens ----

  bool DialogueOpen() const {
    game::DialogueManager* dialogue = game::DialogueManager::Instance;
    return dialogue && dialogue->dialogueWindow && dialogue->dialogueWindow->activeSelf();
  }
  // Answers a dialogue the way a player would: a number or a name typed and applied.
  void AnswerDialogue(const std::string& caption, int32_t itemId) {
    if (!DialogueOpen()) return;
    game::DialogueManager* dialogue = game::DialogueManager::Instance;
    Pass(0.3);  // the window's opening
    if (dialogue->inputField && dialogue->inputField->activeSelf()) {
      std::string typed = caption == "Set Layer" ? "7" : caption == "Set Angle" ? "30" : caption == "Set weight" ? "3.5"
                                                                                                             : "Exercised " + std::to_string(itemId);
      dialogue->inputFieldBehaviour->SetTextWithoutNotify(typed);
    }
    Press(dialogue->buttons[0].get());
    Pass(0.4);  // the window's closing
    if (DialogueOpen()) {
      ADD_FAILURE() << Where() << "a dialogue stays after " << caption << ": " << dialogue->informationText->text;
      Press(dialogue->buttons[1].get());
      Pass(0.4);
    }
  }

  bool PickerOpen() const {
    game::ColorPickerManager* picker = game::ColorPickerManager::Instance;
    return picker && picker->colorPickerObject && picker->colorPickerObject->activeInHierarchy();
  }
  // A colour picker the entry opened: a colour chosen on its green slider and confirmed.
  void AnswerColourPicker(const std::string& caption) {
    if (!PickerOpen()) return;
    game::ColorPickerManager* picker = game::ColorPickerManager::Instance;
    Pass(0.3);
    if (game::ColorPicker* control = picker->colorPickerBehaviour.get())
      if (engine::Slider* green = control->channels[1].get()) {
        PressAt(Centre(green->GetComponent<engine::RectTransform>()));
        ReleaseMouse();
      }
    Press(picker->posButton.get());
    Pass(0.4);
    if (PickerOpen()) ADD_FAILURE() << Where() << "the colour picker stays after " << caption;
  }
  // Every window the step opened, answered as a player would: a dialogue typed into and
  // applied, a colour chosen, a picker or panel closed with its own button. A window that
  // stays would cover the next taps.
  void AnswerWindows(const std::string& caption, int32_t itemId) {
    engine.StepFrame(kWindowOpening);
    AnswerDialogue(caption, itemId);
    AnswerColourPicker(caption);
    for (const char* close : {"Done", "Close"}) {
      engine::Ref<engine::Button> button = ShownButton(close);
      if (!button) continue;
      Pass(0.3);
      Press(button.get());
      Pass(0.4);
      if (ShownButton(close) == button.get())
        ADD_FAILURE() << Where() << "the window " << caption << " opened stays after \"" << close << "\"";
    }
  }
  // The button captioned so that takes up room on the screen: a window kept laid out while
  // hidden is shrunk away rather than switched off.
  static engine::Button* ShownButton(const std::string& caption) {
    for (size_t i = 0;; ++i) {
      engine::Button* button = ButtonCaptioned(caption, i);
      if (!button) return nullptr;
      auto corners = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
      if (corners[2].x - corners[0].x > 1 && corners[2].y - corners[0].y > 1) return button;
    }
  }

  // ---- the steps ----

  std::string Where() const { return "[" + current + "] "; }
  // BRELLOW_EXERCISER_TRACE=1 prints every step.
  void Trace(const std::string& step) const {
    static const bool on = std::getenv("BRELLOW_EXERCISER_TRACE") != nullptr;
    if (on) {
      std::printf("%s%s\n", Where().c_str(), step.c_str());
      std::fflush(stdout);
    }
  }

  // Each entry of the object's menu in turn, each on a freshly opened menu; a sub-list
  // toggle has each of its entries pressed in turn. "Delete" waits for the end.
  void PressEveryEntry(const engine::Ref<PhysicalBehaviour>& body, int32_t itemId) {
    if (!OpenMenu(body.get())) {
      ADD_FAILURE() << Where() << "no context menu opens on it";
      return;
    }
    size_t count = MenuEntries().size();
    CloseMenu();
    for (size_t i = 0; i < count && body && !HasFatalFailure(); ++i) {
      Remember();
      if (!OpenMenu(body.get())) {
        ADD_FAILURE() << Where() << "the menu no longer opens, before entry " << i;
        return;
      }
      std::vector<Entry> entries = MenuEntries();
      if (i >= entries.size()) {
        CloseMenu();
        break;
      }
      std::string caption = entries[i].caption;
      if (caption == "Delete") {
        CloseMenu();
        continue;
      }
      static auto last = std::chrono::steady_clock::now();
      Trace("entry " + std::to_string(i) + ": " + caption + " after " + std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count()));
      last = std::chrono::steady_clock::now();
      bool subList = caption.size() > 2 && caption.compare(caption.size() - 2, 2, " >") == 0;
      if (subList) {
        PressSubEntries(body, i, caption, itemId);
      } else {
        PressEntry(entries[i].button.get());
        ++tally.entries;
        AnswerWindows(caption, itemId);
        CloseMenu();
      }
      if (KeepsEverything(caption)) ExpectNoneLost("\"" + caption + "\"");
      engine.StepFrame();
    }
  }
  void PressSubEntries(const engine::Ref<PhysicalBehaviour>& body, size_t index, const std::string& caption,
                       int32_t itemId) {
    PressEntry(MenuEntries()[index].button.get());
    ++tally.entries;
    engine.StepFrame(kPastCooldown);

    size_t count = SubEntries().size();
    if (count == 0) ADD_FAILURE() << Where() << caption << " shows no list";
    CloseMenu();
    for (size_t j = 0; j < count && body; ++j) {
      if (!OpenMenu(body.get())) {
        ADD_FAILURE() << Where() << "the menu no longer opens, in " << caption;
        return;
      }
      std::vector<Entry> entries = MenuEntries();
      if (index >= entries.size() || entries[index].caption != caption) {
        CloseMenu();
        return;
      }
      PressEntry(entries[index].button.get());
      engine.StepFrame(kPastCooldown);
      std::vector<Entry> choices = SubEntries();
      if (j < choices.size()) {
        std::string choice = choices[j].caption;
        PressEntry(choices[j].button.get());
        ++tally.subEntries;
        AnswerWindows(caption + " " + choice, itemId);
      }
      CloseMenu();
    }
  }

  void TapWithInteract(PhysicalBehaviour* body, int32_t itemId) {
    std::optional<Vec2> at = TapPoint(body);
    if (!at) return;
    Tool("Interact");
    PressAt(ToScreen(*at));
    ReleaseMouse();
    AnswerWindows("the interact tap", itemId);
    Tool("Move");
    ++tally.tools;
  }
  void Stroke(Vec2 from, Vec2 to, int frames) {
    PressAt(ToScreen(from));
    Vec2 a = ToScreen(from), b = ToScreen(to);
    for (int i = 1; i <= frames; ++i) {
      engine::Input::InjectMouseMove(a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames)));
      engine.StepFrame();
    }
    ReleaseMouse();
  }
  // Picked up and flung while time runs.
  void MoveAndThrow(PhysicalBehaviour* body) {
    std::optional<Vec2> at = TapPoint(body);
    if (!at) return;
    Stroke(*at, *at + Vec2{1.5f, 2.0f}, 6);
    ++tally.tools;
  }
  // Carried in stopped time while the app goes to the background and autosaves: the drag
  // goes on after it and ends, and everything is still there.
  void AutosaveMidDrag(PhysicalBehaviour* body) {
    SetTimeStopped(true);
    std::optional<Vec2> at = TapPoint(body);
    if (!at) return;
    Remember();
    PressAt(ToScreen(*at));
    engine::Input::InjectMouseMove(ToScreen(*at + Vec2{0.5f, 0.3f}));
    engine.StepFrame();
    engine.StepFrame(61.0);  // pause autosaves wait out the app's first minute
    engine::Application::SetPaused(true);
    Pass(0.2);
    engine::Application::SetPaused(false);
    engine::Input::InjectMouseMove(ToScreen(*at + Vec2{1.0f, 0.5f}));
    engine.StepFrame();
    ReleaseMouse();
    engine.StepFrame();
    ExpectNoneLost("a drag with an autosave in its middle");
    EXPECT_FALSE(engine::GameObject::Find("Pause Dragger")) << Where();
    ++tally.midDragAutosaves;
  }
  // Any press on an object counts towards a double tap, whatever the tool: tool uses on the
  // item wait out the window, so that none opens its menu by chance.
  void ApartFromTheLastTap() {
    engine.StepFrame(kPastDoublePress);
    CloseMenu();
  }
  // Pins, then every cable kind from the item to a crate beside it, the resize gizmo pulled,
  // every cable tapped away, a slice across it and an undo.
  void UseTools(const engine::Ref<PhysicalBehaviour>& body) {
    SetTimeStopped(true);
    engine::Ref<PhysicalBehaviour> partner = SpawnAt(kWoodenCrateId, kPartnerSpot);
    std::optional<Vec2> at = TapPoint(body.get());
    if (!partner || !at) return;
    // Pins where the item and a crate laid over it overlap.
    engine::Ref<PhysicalBehaviour> overlap = SpawnAt(kWoodenCrateId, *at + Vec2{0.4f, 0.0f});
    for (const char* pin : {"Pin", "Hard Pin"}) {
      Tool(pin);
      ApartFromTheLastTap();
      PressAt(ToScreen(*at));
      ReleaseMouse();
      ++tally.tools;
    }
    Tool("Move");
    Remember();
    for (const char* cable : {"Weld", "Rope", "Spring", "Signal", "Data", "Bandage", "Phase", "Pipe"}) {
      std::optional<Vec2> from = TapPoint(body.get());
      std::optional<Vec2> to = TapPoint(partner.get());
      if (!from || !to) break;
      Tool(cable);
      ApartFromTheLastTap();
      Stroke(*from, *to, 6);
      ++tally.tools;
    }
    Tool("Move");
    ExpectNoneLost("the cables");
    Resize(body);
    ExpectNoneLost("resizing");
    RemoveCables();
    ExpectNoneLost("taking the cables away");
    SetTimeStopped(false);
    Pass(0.5);
    if (body) MoveAndThrow(body.get());
    Pass(0.5);
    if (std::optional<Vec2> across = TapPoint(body.get())) {
      Tool("Slice");
      PressAt(ToScreen(*across + Vec2{-1.5f, 1.0f}));
      Pass(0.6);  // the slice waits for a still pointer first
      ReleaseMouse();
      Stroke(*across + Vec2{-1.5f, 1.0f}, *across + Vec2{1.5f, -1.0f}, 8);
      Tool("Move");
      ++tally.tools;
    }
    Press(ButtonCaptioned("Undo"));
    ++tally.tools;
    Pass(0.5);
  }
  void Resize(const engine::Ref<PhysicalBehaviour>& body) {
    if (!OpenMenu(body.get())) return;
    engine::Button* resize = nullptr;
    for (const Entry& entry : MenuEntries())
      if (entry.caption == "Resize") resize = entry.button.get();
    if (!resize) {
      CloseMenu();
      return;
    }
    PressEntry(resize);
    engine.StepFrames(2);
    game::Resizer* gizmo = engine::FindObjectOfType<game::Resizer>();
    if (gizmo)
      for (const auto& handle : gizmo->resizeTools) {
        if (!handle || !handle->gameObject()->activeInHierarchy()) continue;
        engine::Vec3 p = handle->transform()->position();
        Stroke({p.x, p.y}, {p.x + 0.4f, p.y + 0.3f}, 4);
        ++tally.tools;
      }
    if (engine::Button* stop = ButtonCaptioned("Stop resizing")) Press(stop);
  }
  void RemoveCables() {
    Tool("Remove");
    // Removing one cable can take others with it, so each is looked up again before its turn.
    std::vector<engine::Ref<game::RemovableWire>> wires;
    for (game::RemovableWire* wire : engine::FindObjectsOfType<game::RemovableWire>()) wires.emplace_back(wire);
    for (const engine::Ref<game::RemovableWire>& wire : wires) {
      game::WireDeleter* handle = wire ? wire->createdDeleter.get() : nullptr;
      if (!handle || !handle->gameObject()->activeInHierarchy()) continue;
      engine::Vec3 p = handle->transform()->position();
      PressAt(ToScreen({p.x, p.y}));
      ReleaseMouse();
      ++tally.tools;
    }
    Tool("Move");
  }

  // A human takes the item in its front hand through the control panel and uses it.
  void HoldInHand(int32_t itemId) {
    SetTimeStopped(false);
    game::HumanoidBehaviour* human = SpawnHuman(kHumanSpot);
    if (!human) {
      ADD_FAILURE() << Where() << "no human to hold it";
      return;
    }
    Pass(0.5);
    engine::Ref<game::HumanoidBehaviour> holder(human);
    if (!OpenMenu(human->GetComponent<PhysicalBehaviour>())) return;
    for (const Entry& entry : MenuEntries())
      if (entry.caption == "Control") PressEntry(entry.button.get());
    CloseMenu();
    if (!holder || !game::HumanoidController::isControlling) return;
    game::HandBehaviour* front = Part(holder.get(), "LowerArmFront")->thisHandBehaviour.get();
    if (!PutInto(front, itemId)) return;
    Press(ButtonCaptioned("Grab", 0));
    Pass(0.3);
    if (engine::Button* use = ButtonCaptioned("Use", 0)) Press(use);
    AnswerWindows("a use in the hand", itemId);
    Pass(0.5);
    ++tally.heldItems;
  }

  // The world saved as the autosave does, cleared, and restored: the same objects return.
  void RoundTrip() {
    SetTimeStopped(true);
    engine.StepFrame();
    std::map<int32_t, int> before = CountById();
    auto data = game::AutosaveManager::Instance()->CollectSaveData();
    if (!data) {
      ADD_FAILURE() << Where() << "collecting the world failed: " << data.error();
      return;
    }
    ClearTheWorld();
    engine::FindObjectOfType<game::AutosaveLoader>()->Load(*data);
    engine.StepFrames(3);
    std::map<int32_t, int> after = CountById();
    EXPECT_EQ(after, before) << Where() << "restored " << Describe(after) << "of " << Describe(before);
    ++tally.roundTrips;
  }
  // The contraption the "Save" entry wrote, shared from its cell on the contraption page.
  void ShareSaved(int32_t itemId) {
    std::string name = "Exercised " + std::to_string(itemId);
    Press(ButtonCaptioned("Contraptions"));
    engine.StepFrame();  // the page lays its cells out
    engine::Button* share = nullptr;
    for (game::ContraptionCell* cell : engine::FindObjectsOfType<game::ContraptionCell>())
      if (cell->currentData.name == name)
        if (engine::Transform* corner = cell->transform()->Find("Share")) share = corner->GetComponent<engine::Button>();
    if (!share) {
      ADD_FAILURE() << Where() << "no cell for the saved " << name;
      return;
    }
    size_t requests = sheet->requests.size();
    size_t objects = WorldItems().size();
    Press(share);
    if (sheet->requests.size() != requests + 1 || sheet->requests.back().files.size() != 2) {
      ADD_FAILURE() << Where() << "sharing " << name << " handed over no file and picture";
    }
    sheet->Close(true);
    EXPECT_EQ(WorldItems().size(), objects) << Where() << "the shared copy stays in the world";
    Press(ButtonCaptioned("Props"));
    ++tally.shares;
  }
  // Out to the menu (the exit autosave) and back into the sandbox through that autosave's
  // cell: the world comes back as it was left.
  void LeaveToMenuAndRestore() {
    SetTimeStopped(true);
    engine.StepFrame();
    std::map<int32_t, int> before = CountById();
    Press(ButtonCaptioned("Menu"));
    engine.StepSeconds(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, kMenuScene);
    game::MenuManager* menu = game::MenuManager::Instance;
    ASSERT_NE(menu, nullptr);
    ASSERT_GT(menu->autosavesContent->childCount(), 0);
    // The newest autosave's cell comes first.
    auto* cell = menu->autosavesContent->GetChild(0)->GetComponent<game::MapElementCell>();
    ASSERT_TRUE(cell && cell->button);
    Press(cell->button.get());
    engine.StepSeconds(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, kSandboxScene);
    std::map<int32_t, int> after = CountById();
    EXPECT_EQ(after, before) << "restored from the menu " << Describe(after) << "of " << Describe(before);
    ++tally.roundTrips;
  }

  void Exercise(const game::ItemData::Ptr& item) {
    current = item->itemName + " #" + std::to_string(item->itemId);
    SCOPED_TRACE(current);
    ClearTheWorld();
    SetTimeStopped(true);
    engine::Ref<PhysicalBehaviour> body = SpawnAt(item->itemId, kSpot);
    if (!body) {
      ADD_FAILURE() << Where() << "did not spawn";
      return;
    }
    engine.StepFrame();
    ++tally.items;
    auto t0 = std::chrono::steady_clock::now();
    auto lap = [&](const char* what) {
      auto t1 = std::chrono::steady_clock::now();
      Trace(std::string(what) + " took " + std::to_string(std::chrono::duration<double>(t1 - t0).count()));
      t0 = t1;
    };
    PressEveryEntry(body, item->itemId);
    lap("entries");
    ShareSaved(item->itemId);
    lap("share");
    if (body) TapWithInteract(body.get(), item->itemId);
    if (body) AutosaveMidDrag(body.get());
    lap("interact and drag");
    if (body) UseTools(body);
    lap("tools");
    engine::GameObject* original = engine::Templates::Has(item->prefab) ? engine::Templates::Get(item->prefab) : nullptr;
    bool holdable = original && original->GetComponentInChildren<game::Thing>(true);
    if (holdable) HoldInHand(item->itemId);
    lap("hand");
    RoundTrip();
    lap("round trip");
  }

  // One line per shard, its counts each "<number> <what>" after the colon, comma-separated,
  // so that a script can add the shards up; BRELLOW_EXERCISER_REPORT names a file the line
  // is appended to as well.
  void WriteReport(double seconds) {
    char line[320];
    std::snprintf(line, sizeof line,
                  "exerciser shard %d/%d: %d items, %d held in a hand, %d entries, %d sub-list entries, %d tool uses, "
                  "%d shares, %d round trips, %d autosaves mid-drag, %.0f s",
                  GetParam() + 1, kShards, tally.items, tally.heldItems, tally.entries, tally.subEntries, tally.tools,
                  tally.shares, tally.roundTrips, tally.midDragAutosaves, seconds);
    std::printf("%s\n", line);
    if (const char* report = std::getenv("BRELLOW_EXERCISER_REPORT"); report && *report)
      std::ofstream(report, std::ios::app) << line << "\n";
  }

  Tally tally;
  engine::Vec3 startView;
  float startZoom = 0;
  std::vector<Kept> kept;
  std::string current;
  engine::FakeShareSheet* sheet = nullptr;
};

TEST_P(ExerciserTest, EveryItemEveryEntryEveryToolLogsNoErrorAndLosesNothing) {
  auto started = std::chrono::steady_clock::now();
  auto owned = std::make_unique<engine::FakeShareSheet>();
  sheet = owned.get();
  engine::Platform::SetShareSheet(std::move(owned));
  RegisterContent();
  engine::LogCapture log;
  ASSERT_NO_FATAL_FAILURE(LoadSandbox());
  engine::Graphics::DetachFromFrameLoop();
  startView = game::CameraMovement::mainCamera->transform()->position();
  startZoom = game::CameraMovement::mainCamera->orthographicSize;

  // Every error or exception logged since the last look, named after what was being played.
  size_t logged = 0;
  auto expectNoErrors = [&] {
    std::vector<engine::LogEntry> entries = log.entries();
    for (size_t e = logged; e < entries.size(); ++e)
      if (entries[e].level == engine::LogLevel::Error || entries[e].level == engine::LogLevel::Exception)
        ADD_FAILURE() << Where() << engine::Log::LevelName(entries[e].level) << ": " << entries[e].message;
    logged = entries.size();
  };
  const auto& items = game::ItemCatalogue::Items();
  Trace("the catalogue holds " + std::to_string(items.size()) + " items");
  // BRELLOW_EXERCISER_ITEMS=n plays only the first n items of the shard; BRELLOW_EXERCISER_ITEM=id
  // only that catalogue item, in whichever shard holds it.
  const char* limit = std::getenv("BRELLOW_EXERCISER_ITEMS");
  const char* only = std::getenv("BRELLOW_EXERCISER_ITEM");
  size_t most = limit && *limit ? std::strtoul(limit, nullptr, 10) : items.size();
  for (size_t i = static_cast<size_t>(GetParam()); i < items.size() && tally.items < static_cast<int>(most) &&
                                                    !HasFatalFailure();
       i += kShards) {
    if (only && *only && items[i]->itemId != std::atoi(only)) continue;
    Exercise(items[i]);
    expectNoErrors();
  }
  current = "the world";
  if (!HasFatalFailure()) LeaveToMenuAndRestore();
  expectNoErrors();
  engine::Platform::SetShareSheet(nullptr);
  WriteReport(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

INSTANTIATE_TEST_SUITE_P(Shards, ExerciserTest, ::testing::Range(0, ExerciserTest::kShards));

}  // namespace
}  // namespace content
