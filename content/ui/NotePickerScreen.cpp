/*
 * Builds the piano popup and wires together the two components that run it. The keyboard generator
 * receives two key templates, a row for the white keys, an overlay for the black ones, the loading
 * label and the scroll area; the note selector receives the generator. Both sit on the popup's own
 * object, which is also what GlobalVars gets so that other code can find the picker. No playable
 * keys are made here, just the inactive templates.
 */
#include "content/ui/NotePickerScreen.h"

#include "content/ui/Widgets.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalVars.h"
#include "game/tools/NoteKeyUI.h"
#include "game/tools/NoteKeyboardGenerator.h"
#include "game/tools/NoteSelector.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {
constexpr Vec2 kPopupSize{900, 300};
constexpr Vec2 kWhiteKey{40, 180};
constexpr Vec2 kBlackKey{26, 110};
// The 21 white keys from C2 to B4 take 21 * 40 + 20 * 2 = 880 units, exactly the width of the key
// view (900 - 20). Wider keys or a longer range would have to scroll.
constexpr float kKeyGap = 2;
// The view is 180 + 10 = 190 high, so starting 50 down it ends at 240 of the popup's 300 and
// leaves the last 60 for the buttons.
constexpr float kKeysTop = -50;
const Color kWhite{0.97f, 0.97f, 0.95f, 1};
const Color kBlack{0.08f, 0.08f, 0.1f, 1};

// A key template: its picture, press area, label near its lower end and NoteKeyUI. It
// stays inactive; the keyboard shows its copies.
GameObject* KeyTemplate(Transform* parent, const char* name, Vec2 size, Color face, Color ink) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rt->SetAnchors({0, 1}, {0, 1});
  // With this pivot and the top-left anchors, a key's position names the middle of its top edge,
  // measured from its parent's top-left corner.
  rt->SetPivot({0.5f, 1});
  rt->SetSizeDelta(size);
  Image* picture = Paint(rt, face);
  auto* press = rt->gameObject()->AddComponent<Button>();
  press->targetGraphic = picture;
  auto* size_ = rt->gameObject()->AddComponent<LayoutElement>();
  // The white keys' row does not stretch its children, so it takes their widths from these
  // preferred sizes; they repeat the rectangle's own size.
  size_->preferredWidthValue = size.x;
  size_->preferredHeightValue = size.y;
  RectTransform* label = Placed("Label", rt->transform(), {0.5f, 0}, {size.x, 24}, {0, 4});
  Caption(label->gameObject(), "", 13)->color = ink;
  auto* key = rt->gameObject()->AddComponent<game::NoteKeyUI>();
  key->button = press;
  key->image = picture;
  rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

// The two closing buttons differ in the flag they pass on: Cancel sends true, to go back to the
// earlier note, and Done sends false.
void CloseButton(Transform* popup, const char* caption, Vec2 at, bool setPrevious, game::NoteSelector& selector) {
  Button* button = TextButton(popup, caption, kTrack, {1, 0}, {110, 36}, at);
  Ref<game::NoteSelector> picker = &selector;
  button->onClick += [picker, setPrevious] {
    // The method is called by name through the registry, so the compiler does not check the
    // string: renaming ClosePiano means changing it here too.
    if (picker) ComponentRegistry::Call(*picker, "ClosePiano", setPrevious);
  };
}
}  // namespace

void BuildNotePicker(Transform* canvas) {
  RectTransform* popup = Placed("Note Picker", canvas, {0.5f, 0.5f}, kPopupSize, {0, 0});
  Paint(popup, kPanel);
  auto* keysPanel = popup->gameObject()->AddComponent<CanvasGroup>();

  RectTransform* loading = Placed("Loading", popup->transform(), {0.5f, 0.5f}, {300, 40}, {0, 0});
  Caption(loading->gameObject(), "Loading keys...", 20);

  RectTransform* view = Placed("Keys", popup->transform(), {0, 1}, {kPopupSize.x - 20, kWhiteKey.y + 10},
                               {10, kKeysTop});
  view->gameObject()->AddComponent<RectMask2D>();
  // Starts with no width, because no keys exist yet.
  RectTransform* whites = Placed("White Keys", view->transform(), {0, 1}, {0, kWhiteKey.y}, {0, 0});
  auto* row = whites->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->spacing = kKeyGap;
  row->childForceExpandWidth = false;
  row->childForceExpandHeight = false;
  // Created after the white row in the same view, so that black keys draw over the white ones and
  // get the press where they overlap. It stands outside the row, whose layout would otherwise line
  // it up as one more key.
  RectTransform* blacks = Placed("Black Keys", view->transform(), {0, 1}, {0, 0}, {0, 0});
  blacks->gameObject()->AddComponent<LayoutElement>()->ignore = true;

  Transform* templates = GameObject::Create("Key Templates", popup->transform())->transform();
  auto* generator = popup->gameObject()->AddComponent<game::NoteKeyboardGenerator>();
  generator->objectsToTurnWhenLoaded = {keysPanel};
  generator->loadingLabel = loading->gameObject();
  generator->whiteKeyPrefab = KeyTemplate(templates, "White Key", kWhiteKey, kWhite, kBlack);
  generator->blackKeyPrefab = KeyTemplate(templates, "Black Key", kBlackKey, kBlack, kWhite);
  generator->whiteContent = whites;
  generator->blackOverlay = blacks;
  generator->blackKeyOffset = 0;

  auto* scroll = popup->gameObject()->AddComponent<ScrollRect>();
  scroll->content = whites;
  scroll->viewport = view;
  // Leaves sideways scrolling only; the view already shows the keys at full height.
  scroll->vertical = false;
  generator->scrollRect = scroll;

  auto* selector = popup->gameObject()->AddComponent<game::NoteSelector>();
  selector->generator = generator;
  CloseButton(popup->transform(), "Cancel", {-130, 10}, true, *selector);
  CloseButton(popup->transform(), "Done", {-10, 10}, false, *selector);
  // Without a GlobalVars instance the popup is still built but not registered.
  if (game::GlobalVars* vars = game::GlobalVars::Instance()) vars->noteSelector = popup->gameObject();
  // Shrunk away rather than hidden, so that the keyboard is laid out when the scene
  // starts; the first close hides it.
  popup->transform()->SetLocalScale({0, 0, 0});
}

}  // namespace content
