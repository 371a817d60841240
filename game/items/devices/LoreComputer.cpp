/*
 * Builds the message list once in Awake, one clickable row per database entry, and then moves
 * between three states: window closed, window open with the placeholder, and window open with a
 * message page. A row's click calls SetupMessagePage, which fills the page and colours that row.
 * MinimizePage steps back from page to placeholder to closed window. CloseUI resets the page only
 * after its shrink tween ends.
 */
#include "game/items/devices/LoreComputer.h"

#include <algorithm>
#include <cctype>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
// True for an empty string too, since all_of holds on an empty range. The unsigned char parameter
// matters because isspace is undefined for negative char values.
bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void LoreComputer::Reflect(engine::ComponentType& t) {
  t.Op("OpenUI", &LoreComputer::OpenUI);
  t.Op("CloseUI", &LoreComputer::CloseUI);
  t.Op("MinimizePage", &LoreComputer::MinimizePage);
}

// With date "Day 3" and status "Lost" this gives "Day 3 | Status: Lost"; a status of spaces alone
// gives just "Day 3".
std::string LoreComputer::PageDate(const LoreComputerMessageSO& message) {
  if (IsBlank(message.status)) return message.date;
  return message.date + " | Status: " + message.status;
}

void LoreComputer::Awake() { LoadMessages(); }

void LoreComputer::LoadMessages() {
  if (!database || !messagePrefab) return;
  for (const auto& entry : database->messages) {
    if (!entry) break;
    engine::GameObject* row = engine::Instantiate(messagePrefab.get(), messagesContent.get(), false);
    auto* view = row ? row->GetComponent<LoreComputerMessageView>() : nullptr;
    // A row without a view is passed over and the loop goes on, whereas a null entry above stops
    // it.
    if (!view) continue;
    engine::Ref<LoreComputer> self = this;
    engine::Ref<LoreComputerMessageView> viewRef = view;
    std::shared_ptr<LoreComputerMessageSO> message = entry;
    // The click may come long after this loop, so the action checks both refs before use and
    // shares ownership of the message, which keeps its text alive.
    view->Setup(*entry, [self, viewRef, message] {
      if (self && viewRef) self->SetupMessagePage(*message, viewRef.get());
    });
  }
}

void LoreComputer::OpenUI() {
  if (!computerUI) return;
  computerUI->SetActive(true);
  engine::Transform* window = computerUI->transform();
  // Starting from zero makes the window grow from nothing at each opening, whatever scale it was
  // left at.
  window->SetLocalScale({0, 0, 0});
  engine::Tweens::Scale(window, 1.0f, kScaleSeconds).SetUpdate(engine::UpdateKind::Unscaled);
}

void LoreComputer::CloseUI() {
  if (!computerUI) return;
  engine::Ref<LoreComputer> self = this;
  engine::Tweens::Scale(computerUI->transform(), 0.0f, kScaleSeconds)
      .SetUpdate(engine::UpdateKind::Unscaled)
      .OnComplete([self] {
        if (!self) return;
        // Hiding waits for the tween's end, or the shrinking would not be seen.
        if (self->computerUI) self->computerUI->SetActive(false);
        // Passing false resets the page without closing again; true would call CloseUI once more
        // whenever no page is open.
        self->MinimizePage(false);
      });
}

// With tryClose set, the first call on an open page only returns to the placeholder, and the next
// one closes the window.
void LoreComputer::MinimizePage(bool tryClose) {
  if (tryClose && !PageOpen()) {
    CloseUI();
    return;
  }
  ClearPreviousMessage();
  if (pageObject) pageObject->SetActive(false);
  if (pagePlaceholder) pagePlaceholder->SetActive(true);
}

void LoreComputer::SetupMessagePage(const LoreComputerMessageSO& message, LoreComputerMessageView* view) {
  if (pagePlaceholder) pagePlaceholder->SetActive(false);
  if (pageObject) pageObject->SetActive(true);
  if (pageDateText) pageDateText->text = PageDate(message);
  if (pageAuthorText) pageAuthorText->text = "From " + message.author;
  if (pageMessageText) pageMessageText->text = message.message;
  if (pageScrollRect) pageScrollRect->SetVerticalNormalizedPosition(1);
  // The old row is restored before the new one is coloured, so choosing the same row twice leaves
  // it highlighted.
  ClearPreviousMessage();
  if (view) view->SetClickedColor(clickedMessageColor);
  previousMessage = view;
}

// previousMessage stays set, so this may run again on the same row; it just writes the default
// colour once more.
void LoreComputer::ClearPreviousMessage() {
  if (previousMessage) previousMessage->RestoreColor();
}

}  // namespace game
