/*
 * Assembles the tutorial pop-up from two siblings under the canvas: an object that carries the
 * manager and its page pictures, and a window of picture and buttons that the manager is pointed
 * at. Hiding the window therefore leaves the manager active. The manager's object sleeps from its
 * creation until its fields are filled, and the buttons call back into the manager through a
 * reference they test at each press.
 */
#include "content/ui/TutorialWindow.h"

#include <functional>
#include <string>

#include "content/sprites/TutorialSprites.h"
#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/TutorialManager.h"
#include "game/tools/ToolsManager.h"

using namespace engine;

namespace content {

static_assert(kSliceTutorial == game::ToolsManager::kSliceTutorial, "the slice tool opens this tutorial");

namespace {
using widgets::Caption;
using widgets::Paint;
using widgets::Placed;
using widgets::TextButton;
const Color kPaging{0.42f, 0.45f, 0.52f, 1};
constexpr Vec2 kWindowSize{560, 440};
constexpr Vec2 kPictureSize{480, 300};
constexpr Vec2 kButtonSize{140, 44};

// Makes a new object on each call, so no two tutorial ids share one.
game::Tutorial::Ptr Pictures(const TutorialPages& pages) {
  auto tutorial = std::make_shared<game::Tutorial>();
  tutorial->images = pages;
  return tutorial;
}

// Takes the manager's method as a member pointer, so one helper wires paging and closing alike.
// The handler tests its Ref at the press and does nothing once that is empty.
Button* Bound(Button* button, game::TutorialManager& manager, void (game::TutorialManager::*operation)()) {
  Ref<game::TutorialManager> ref = &manager;
  button->onClick += [ref, operation] {
    if (ref) (ref.get()->*operation)();
  };
  return button;
}
}  // namespace

game::TutorialManager* BuildTutorialWindow(Transform* canvas) {
  GameObject* root = GameObject::Create("Tutorials", canvas);
  root->SetActive(false);
  auto* manager = root->AddComponent<game::TutorialManager>();
  manager->startTutorialID = kStartTutorial;
  // Ids index this list directly, so it needs the highest id plus one: 3 + 1 = 4 slots. A new id
  // above kSliceTutorial needs the size raised too.
  manager->tutorials.resize(kSliceTutorial + 1);
  manager->tutorials[kStartTutorial] = Pictures(StartTutorialPages());
  manager->tutorials[kLiquidTutorial] = Pictures(LiquidTutorialPages());
  manager->tutorials[kControlTutorial] = Pictures(ControlTutorialPages());
  manager->tutorials[kSliceTutorial] = Pictures(SliceTutorialPages());

  // The window covers the whole canvas, so nothing under it takes presses while it is open.
  RectTransform* shade = Placed("Tutorial Window", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
  shade->Stretch();
  Paint(shade, {0, 0, 0, 0.45f});
  RectTransform* window = Placed("Tutorial Panel", shade->transform(), {0.5f, 0.5f}, kWindowSize, {0, 0});
  Paint(window, widgets::kPanel);
  Caption(Placed("Title", window->transform(), {0.5f, 1}, {400, 36}, {0, -8})->gameObject(), "Tutorial", 22);
  manager->tutorialImage = Paint(Placed("Picture", window->transform(), {0.5f, 1}, kPictureSize, {0, -50}), Color::white());
  manager->tutorialImage->preserveAspect = true;
  manager->tutorialImage->raycastTarget = false;
  // Offsets run inwards from each button's own anchor. Across the 560-unit panel the buttons cover
  // 20 to 160, 210 to 350 and 400 to 540, which leaves 50 units between neighbours.
  Button* previous = TextButton(window->transform(), "Previous", kPaging, {0, 0}, kButtonSize, {20, 20});
  Button* next = TextButton(window->transform(), "Next", kPaging, {1, 0}, kButtonSize, {-20, 20});
  Button* close = TextButton(window->transform(), "OK", widgets::kAccent, {0.5f, 0}, kButtonSize, {0, 20});
  Bound(previous, *manager, &game::TutorialManager::PreviousPage);
  Bound(next, *manager, &game::TutorialManager::NextPage);
  Bound(close, *manager, &game::TutorialManager::CloseTutorial);
  manager->previousButton = previous->gameObject();
  manager->nextButton = next->gameObject();
  manager->tutorialWindow = shade->gameObject();
  previous->gameObject()->SetActive(false);
  next->gameObject()->SetActive(false);
  shade->gameObject()->SetActive(false);
  // Woken last, with the tutorials, picture, buttons and window all assigned.
  root->SetActive(true);
  return manager;
}

}  // namespace content
