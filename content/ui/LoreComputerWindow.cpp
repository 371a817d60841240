/*
 * Lays out a terminal window and wires it to a controller that lives on a separate object of the
 * same canvas. The builder creates the controller on an inactive object, lets the helpers fill its
 * fields with the list, the row template, the page texts and the placeholder, then hides the
 * window and activates the controller. The world prop gets only a link to that controller. Opening
 * and closing can therefore switch the window off without switching off the object that runs it.
 */
#include "content/ui/LoreComputerWindow.h"

#include <string>

#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/items/devices/LoreComputer.h"
#include "game/items/devices/LoreComputerMessageView.h"
#include "game/items/devices/LoreComputerObject.h"

using namespace engine;

namespace content {

namespace {
// Over the spawn menu, the tools and the service pages, under the scene's dialogue.
constexpr int kWindowOrder = 95;
constexpr Vec2 kWindowSize{900, 520};
constexpr float kListWidth = 330;
constexpr Vec2 kRowSize{310, 46};
const Color kScreen{0.05f, 0.09f, 0.07f, 0.97f};
const Color kFrame{0.2f, 0.24f, 0.22f, 1};
const Color kRow{0.1f, 0.2f, 0.14f, 1};
const Color kPicked{0.2f, 0.45f, 0.25f, 1};
const Color kGreen{0.55f, 1.0f, 0.6f, 1};
const Color kButton{0.2f, 0.35f, 0.25f, 1};

// Zero offsets make the new rectangle fill its anchored part of the parent exactly. Callers that
// want margins set the offsets again afterwards.
RectTransform* Region(const std::string& name, Transform* parent, Vec2 from, Vec2 to) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rt->SetAnchors(from, to);
  rt->SetOffsetMin({0, 0});
  rt->SetOffsetMax({0, 0});
  return rt;
}

Text* GreenText(GameObject* go, const std::string& s, float size, TextAnchor align) {
  Text* text = widgets::Caption(go, s, size, align);
  text->color = kGreen;
  return text;
}

// Makes the row that list entries are modelled on. It stays inactive, so the model itself is not
// shown. The normal colour is stored beside the image because a picked row is painted with another
// one and needs a way back.
GameObject* RowTemplate(Transform* parent) {
  RectTransform* row = widgets::Placed("Message Row", parent, {0, 1}, kRowSize, {0, 0});
  auto* view = row->gameObject()->AddComponent<game::LoreComputerMessageView>();
  view->image = widgets::Paint(row, kRow);
  view->defaultColor = kRow;
  view->button = row->gameObject()->AddComponent<Button>();
  view->button->targetGraphic = view->image.get();
  RectTransform* title = Region("Title", row->transform(), {0, 0}, {1, 1});
  title->SetOffsetMin({12, 0});
  view->titleText = GreenText(title->gameObject(), "", 17, TextAnchor::MiddleLeft);
  row->gameObject()->SetActive(false);
  return row->gameObject();
}

void AddPage(game::LoreComputer& logic, Transform* window) {
  RectTransform* area = Region("Page Area", window, {0, 0}, {1, 1});
  // The page begins at 330 + 24 = 354 from the window's left edge and ends 16 short of its right
  // one, so in a 900 wide window it is 530 wide. The 64 left free above belongs to the heading and
  // buttons.
  area->SetOffsetMin({kListWidth + 24, 16});
  area->SetOffsetMax({-16, -64});
  widgets::Paint(area, kRow);
  RectTransform* placeholder = Region("Placeholder", area->transform(), {0, 0}, {1, 1});
  GreenText(placeholder->gameObject(), "Select a message", 20, TextAnchor::MiddleCenter);
  logic.pagePlaceholder = placeholder->gameObject();
  RectTransform* page = Region("Page", area->transform(), {0, 0}, {1, 1});
  RectTransform* date = Region("Date", page->transform(), {0, 1}, {1, 1});
  date->SetOffsetMin({14, -40});
  date->SetOffsetMax({-14, -8});
  logic.pageDateText = GreenText(date->gameObject(), "", 16, TextAnchor::MiddleLeft);
  RectTransform* author = Region("Author", page->transform(), {0, 1}, {1, 1});
  author->SetOffsetMin({14, -70});
  author->SetOffsetMax({-14, -40});
  logic.pageAuthorText = GreenText(author->gameObject(), "", 16, TextAnchor::MiddleLeft);
  RectTransform* body = Region("Message", page->transform(), {0, 0}, {1, 1});
  body->SetOffsetMin({14, 12});
  body->SetOffsetMax({-14, -80});
  logic.pageMessageText = GreenText(body->gameObject(), "", 18, TextAnchor::UpperLeft);
  // Nothing is chosen at first, so the page starts hidden and the placeholder in the same area
  // stays visible.
  page->gameObject()->SetActive(false);
  logic.pageObject = page->gameObject();
}

Transform* AddList(Transform* window) {
  RectTransform* view = Region("Messages", window, {0, 0}, {0, 1});
  view->SetOffsetMin({16, 16});
  // The right offset counts from the window's left edge, because both anchors lie there: 330 - 16
  // leaves 314, just enough for a row 310 wide.
  view->SetOffsetMax({kListWidth, -64});
  widgets::Paint(view, kFrame);
  ScrollRect* scroll = widgets::ScrollGrid(view, kRowSize, {0, 6}, 30);
  return scroll->content->transform();
}

void AddTopBar(game::LoreComputer& logic, Transform* window) {
  RectTransform* title = Region("Heading", window, {0, 1}, {1, 1});
  title->SetOffsetMin({20, -56});
  title->SetOffsetMax({-260, -8});
  GreenText(title->gameObject(), "TERMINAL  //  STATION LOG", 22, TextAnchor::MiddleLeft);
  // The handlers outlive this call, so they hold a reference to the controller and test it before
  // each use.
  Ref<game::LoreComputer> self = &logic;
  widgets::TextButton(window, "Back", kButton, {1, 1}, {110, 40}, {-136, -12})->onClick.Add([self] {
    if (self) self->MinimizePage(true);
  });
  widgets::TextButton(window, "Close", kButton, {1, 1}, {110, 40}, {-16, -12})->onClick.Add([self] {
    if (self) self->CloseUI();
  });
}
}  // namespace

GameObject* BuildLoreComputerWindow(GameObject& prop, std::shared_ptr<game::LoreComputerMessagesDatabase> messages) {
  Canvas* canvas = widgets::ScaledCanvas("Lore Computer Canvas", kWindowOrder);
  GameObject* owner = GameObject::Create("Lore Computer", canvas->transform());
  // Inactive until the fields below are set, so that whatever the controller runs on activation
  // finds them filled. Activating it earlier would let it start with an empty database and no
  // window.
  owner->SetActive(false);
  auto* logic = owner->AddComponent<game::LoreComputer>();
  RectTransform* window = widgets::Placed("Computer Window", canvas->transform(), {0.5f, 0.5f}, kWindowSize, {0, 0});
  widgets::Paint(window, kScreen);
  logic->database = std::move(messages);
  logic->computerUI = window->gameObject();
  logic->clickedMessageColor = kPicked;
  logic->messagesContent = AddList(window->transform());
  // The template hangs off the window and not off the list content, which keeps it out of the rows
  // laid out there.
  logic->messagePrefab = RowTemplate(window->transform());
  AddPage(*logic, window->transform());
  AddTopBar(*logic, window->transform());
  window->gameObject()->SetActive(false);
  owner->SetActive(true);
  prop.AddComponent<game::LoreComputerObject>()->logic = logic;
  return owner;
}

}  // namespace content
