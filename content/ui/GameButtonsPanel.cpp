/*
 * Builds the paged column of game buttons, its arrows and the switch that turns it on and off, and
 * wires them to a UIButtonsManager on a separate service object. The manager receives a hidden
 * page and a hidden button as templates, and the arrows and the switch call back into it. The
 * service object is inactive during the wiring and is activated as the last step, when every
 * reference is in place.
 */
#include "content/ui/GameButtonsPanel.h"

#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/UIButtonsContent.h"
#include "game/core/UIButtonsManager.h"
#include "game/core/UIGameButtonBehaviour.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {
// Four buttons of 58 with three gaps of 8 take 256 of the 278 left for the grid under the 22 high
// label; a fifth would need 322. Change this together with the sizes below.
constexpr int kButtonsPerPage = 4;
constexpr Vec2 kColumnSize{120, 300};
constexpr Vec2 kGameButtonSize{112, 58};
constexpr Vec2 kArrowSize{56, 34};
constexpr Vec2 kSwitchSize{150, 36};
// In the top-left corner of the world, right of the spawn menu: the right edge holds the
// tool bar above and a controlled body's arm buttons below.
constexpr float kEdge = 10;
constexpr Vec2 kSwitchAt{kSpawnMenuWidth + kEdge, -kEdge};
constexpr float kLabelHeight = 22;
const Color kFrame{0.85f, 0.3f, 0.25f, 1};
const Color kSwitchOn{0.27f, 0.55f, 0.95f, 1};
const Color kSwitchOff{0.3f, 0.32f, 0.36f, 1};
const Color kArrow{0.17f, 0.2f, 0.26f, 0.92f};

// The hidden page every new page copies: its save label on top, its grid below.
game::UIButtonsContent* PageTemplate(Transform* panel) {
  RectTransform* page = Placed("Game Button Page", panel, {0.5f, 1}, kColumnSize, {0, 0});
  RectTransform* label = Placed("Save Name", page->transform(), {0.5f, 1}, {kColumnSize.x, kLabelHeight}, {0, 0});
  Text* name = Caption(label->gameObject(), "", 14);
  label->gameObject()->SetActive(false);
  RectTransform* grid = Placed("Grid", page->transform(), {0.5f, 1}, {kColumnSize.x, kColumnSize.y - kLabelHeight},
                               {0, -kLabelHeight});
  auto* layout = grid->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 8;
  // Without forced expansion the buttons keep their preferred height, and a page with few buttons
  // does not stretch them to fill the grid.
  layout->childForceExpandHeight = false;
  auto* content = page->gameObject()->AddComponent<game::UIButtonsContent>();
  content->content = grid->transform();
  content->label = name;
  page->gameObject()->SetActive(false);
  return content;
}

// The button every binding copies, kept hidden in the scene so that its free area is the
// scene's own: a docked button may go anywhere on the screen.
GameObject* ButtonTemplate(Transform* panel, RectTransform* freeArea) {
  RectTransform* rt = Placed("Game Button", panel, {0.5f, 1}, kGameButtonSize, {0, 0});
  // The layout group reads the height from here, so a button in the grid keeps the 58 of the
  // template.
  rt->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = kGameButtonSize.y;
  auto* behaviour = rt->gameObject()->AddComponent<game::UIGameButtonBehaviour>();
  behaviour->rectTransform = rt;
  behaviour->frameImage = Paint(rt, kFrame);
  behaviour->button = rt->gameObject()->AddComponent<Button>();
  // The frame image doubles as the button's target graphic, so press tints act on the same image
  // the behaviour holds as its frame.
  behaviour->button->targetGraphic = behaviour->frameImage;
  RectTransform* caption = GameObject::Create("Caption", rt->transform())->AddComponent<RectTransform>();
  caption->Stretch();
  behaviour->text = Caption(caption->gameObject(), "", 17);
  // The free area lies outside both the template and the panel, so a button moved there is not
  // hidden with the column.
  behaviour->movedContent = freeArea;
  rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

Button* Arrow(Transform* panel, const char* caption, float x) {
  // The negative height places the arrows below the column's bottom edge, 6 away from it. At x -32
  // and 32, two widths of 56 with a gap of 8 add up to the column's 120.
  Button* arrow = TextButton(panel, caption, kArrow, {0.5f, 0}, kArrowSize, {x, -kArrowSize.y - 6});
  arrow->gameObject()->SetActive(false);
  return arrow;
}
}  // namespace

void BuildGameButtonsPanel(Transform* canvas) {
  // Created before the panel, the free area is an earlier sibling, so docked buttons are drawn
  // beneath the column where they overlap.
  RectTransform* freeArea = GameObject::Create("Docked Game Buttons", canvas)->AddComponent<RectTransform>();
  freeArea->Stretch();
  RectTransform* panel =
      Placed("Game Buttons", canvas, {0, 1}, kColumnSize, {kSwitchAt.x, kSwitchAt.y - kSwitchSize.y - 8});
  panel->gameObject()->SetActive(false);

  GameObject* go = GameObject::Create("Game Button Service");
  // Inactive before the manager is added, so that the manager does not start with its templates
  // and buttons still unset. It has an object of its own, so hiding the panel does not disable it.
  go->SetActive(false);
  auto* manager = go->AddComponent<game::UIButtonsManager>();
  manager->buttonsToNewContent = kButtonsPerPage;
  manager->wholeButtonPanel = panel->gameObject();
  manager->contentTemplate = PageTemplate(panel->transform())->gameObject();
  manager->buttonTemplate = ButtonTemplate(panel->transform(), freeArea);
  Ref<game::UIButtonsManager> service = manager;
  Button* previous = Arrow(panel->transform(), "<", -kArrowSize.x / 2 - 4);
  previous->onClick += [service] {
    if (service) service->PreviousContent();
  };
  Button* next = Arrow(panel->transform(), ">", kArrowSize.x / 2 + 4);
  next->onClick += [service] {
    if (service) service->NextContent();
  };
  manager->prevContentButton = previous->gameObject();
  manager->nextContentButton = next->gameObject();

  Button* turn = TextButton(canvas, "Game Buttons", kSwitchOn, {0, 1}, kSwitchSize, kSwitchAt);
  turn->onClick += [service] {
    if (service) service->TurnWholePanel();
  };
  turn->gameObject()->SetActive(false);
  manager->turnStateButton = turn->gameObject();
  // The cast gives null if the target graphic is missing or is not an Image.
  manager->turnButtonImage = dynamic_cast<Image*>(turn->targetGraphic.get());
  manager->disabledTurnButtonColor = kSwitchOff;
  go->SetActive(true);
}

}  // namespace content
