/*
 * Builds the modal dialogue's object tree and hands each piece the dialogue needs to the
 * DialogueManager placed on the root. The builder works from the outside in: window, backdrop and
 * box first, then the message, the input group and the two buttons inside the box. Registration
 * stores this builder under the template name and hooks the file picker's no-chooser callback,
 * which shows its notice through whichever DialogueManager exists when it fires.
 */
#include "content/ui/DialoguePanel.h"

#include <string>

#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/platform/IFilePicker.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/DialogueManager.h"

using namespace engine;

namespace content {

namespace {
const Color kBackdrop{0, 0, 0, 0.55f};
const Color kBox{0.14f, 0.16f, 0.2f, 0.97f};
const Color kInk{0.93f, 0.94f, 0.96f, 1};
const Color kField{0.95f, 0.96f, 0.98f, 1};
const Color kPositive{0.27f, 0.55f, 0.95f, 1};
const Color kNegative{0.42f, 0.45f, 0.52f, 1};
constexpr Vec2 kBoxSize{560, 260};
constexpr Vec2 kButtonSize{210, 52};

// A rectangle filling its parent less the insets (left/bottom, right/top).
RectTransform* Area(const std::string& name, Transform* parent, Vec2 lowerInset = {}, Vec2 upperInset = {}) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rt->Stretch();
  rt->SetOffsetMin(lowerInset);
  // Offsets of a stretched rectangle are measured from the parent's corners, so the upper inset is
  // negated: {24, 20} becomes {-24, -20} and moves the top right corner inwards.
  rt->SetOffsetMax({-upperInset.x, -upperInset.y});
  return rt;
}

RectTransform* Centred(const std::string& name, Transform* parent, Vec2 anchor, Vec2 size, Vec2 at) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  // With both anchors on one point, the size delta is the rectangle's actual size and the position
  // is counted from that point.
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
  return rt;
}

using widgets::Paint;

Text* Caption(RectTransform* rt, float size, Color c, TextAnchor align) {
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->fontSize = size;
  text->color = c;
  text->alignment = align;
  // Captions let presses through to the graphic beneath them, such as the button or the input
  // field they label.
  text->raycastTarget = false;
  return text;
}

void AddButton(game::DialogueManager& dialogue, int index, Transform* box) {
  // Index 0 goes left of the box's middle, any other index right. With a width of 210 the centres
  // lie at -105 - 12 = -117 and at 117, which leaves 24 between the buttons. The centre's height
  // is 24 + 26 = 50, so a button spans 24 to 76 above the box's bottom edge, below the 90 that the
  // message and input areas leave free.
  float x = index == 0 ? -kButtonSize.x / 2 - 12 : kButtonSize.x / 2 + 12;
  RectTransform* rt = Centred(index == 0 ? "Positive" : "Negative", box, {0.5f, 0}, kButtonSize, {x, 24 + kButtonSize.y / 2});
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = Paint(rt, index == 0 ? kPositive : kNegative);
  dialogue.buttons[index] = button;
  dialogue.buttonsText[index] = Caption(Area("Text", rt->transform()), 20, Color::white(), TextAnchor::MiddleCenter);
}

// The message in a view of its own that scrolls when the message is longer than the box
// holds, so a report of many files reads whole; a short one sits in the middle.
Text* Message(Transform* box) {
  RectTransform* view = Area("Information", box, {24, 90}, {24, 20});
  view->gameObject()->AddComponent<RectMask2D>();
  Paint(view, Color::clear());  // the wheel and a drag reach it anywhere over the message
  auto* content = GameObject::Create("Text", view->transform())->AddComponent<RectTransform>();
  // Anchored along the top edge with its pivot there, the text keeps its top in place and grows
  // downwards as the fitter raises its height.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  Text* text = Caption(content, 22, kInk, TextAnchor::MiddleCenter);
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  // 260 - 110 = 150 is the height of the view after its insets of 90 and 20, so a short text still
  // fills the view and middle alignment can centre it. Change this number together with the
  // insets.
  content->gameObject()->AddComponent<LayoutElement>()->minHeightValue = kBoxSize.y - 110;
  // The view is switched off while the ScrollRect is added and set up, so that it is not enabled
  // before it has its content and viewport.
  view->gameObject()->SetActive(false);
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->viewport = view;
  scroll->horizontal = false;
  scroll->movementType = MovementType::Clamped;
  scroll->inertia = false;
  scroll->scrollSensitivity = 30;
  view->gameObject()->SetActive(true);
  return text;
}

void AddInput(game::DialogueManager& dialogue, Transform* box) {
  // The input group takes the same rectangle as the message view. Inside it the field, 44 high and
  // centred 26 above the bottom, spans 4 to 48, and the info text starts at 56.
  RectTransform* group = Area("Input", box, {24, 90}, {24, 20});
  dialogue.inputField = group->gameObject();
  dialogue.inputFieldInfoText =
      Caption(Area("Info", group->transform(), {0, 56}, {0, 0}), 20, kInk, TextAnchor::MiddleCenter);
  RectTransform* fieldRect = Centred("Field", group->transform(), {0.5f, 0}, {kBoxSize.x - 48, 44}, {0, 26});
  auto* field = fieldRect->gameObject()->AddComponent<InputField>();
  field->targetGraphic = Paint(fieldRect, kField);
  Text* typed = Caption(Area("Text", fieldRect->transform(), {10, 2}, {10, 2}), 20, {0.1f, 0.1f, 0.12f, 1},
                        TextAnchor::MiddleLeft);
  // What the player types shows as typed, tags included.
  typed->supportRichText = false;
  field->textComponent = typed;
  dialogue.inputFieldBehaviour = field;
  group->gameObject()->SetActive(false);
}
}  // namespace

void BuildDialoguePanel(GameObject& root) {
  root.AddComponent<RectTransform>()->Stretch();
  auto* dialogue = root.AddComponent<game::DialogueManager>();
  dialogue->isAnimated = true;

  RectTransform* window = Area("Window", root.transform());
  dialogue->dialogueWindow = window->gameObject();
  // The backdrop keeps presses off the world while the dialogue is open.
  Paint(Area("Backdrop", window->transform()), kBackdrop);
  RectTransform* box = Centred("Box", window->transform(), {0.5f, 0.5f}, kBoxSize, {0, 0});
  Paint(box, kBox);
  dialogue->animatedWindow = box->gameObject();

  dialogue->informationText = Message(box->transform());
  AddInput(*dialogue, box->transform());
  AddButton(*dialogue, 0, box->transform());
  AddButton(*dialogue, 1, box->transform());
  // Only the window is hidden. The manager sits on the root, so hiding the window does not disable
  // it.
  window->gameObject()->SetActive(false);
}

void RegisterDialoguePanel() {
  Templates::Register(kDialoguePanel, BuildDialoguePanel);
  // Wherever a file is picked, a desktop without a dialog program is told so on screen.
  IFilePicker::onNoChooser = [] {
    // Looked up on each call, as the hook captures nothing; if there is no dialogue at that
    // moment, the notice is dropped.
    game::DialogueManager* box = game::DialogueManager::Instance;
    if (!box) return;
    box->ConfigureButtons({}, {});
    box->ShowDialogue(game::DialogueType::Information, kNoFileChooserText, true, false, "Ok", "", "");
  };
}

}  // namespace content
