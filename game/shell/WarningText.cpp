/*
 * Switches one icon and one text between hidden, warning and countdown states. Hide must run
 * between a countdown and the next warning, because it alone turns the image back on.
 */
#include "game/shell/WarningText.h"

#include "game/shell/AdvertisementManager.h"

namespace game {

void WarningText::Start() {
  Hide();
  if (AdvertisementManager* ads = AdvertisementManager::Instance) ads->warningUI = this;
}

void WarningText::UpdateWarning(int difference) {
  if (_adIconObject) _adIconObject->SetActive(true);
  if (_text) _text->text.clear();
  if (!_adIconImage) return;
  // A difference of 3 gives the far colour, 2 the middle one, and 1 or less the close one.
  _adIconImage->color = difference > 2 ? _iconColorFar : difference == 2 ? _iconColorMid : _iconColorClose;
}

void WarningText::ShowCountdownNumber(int number) {
  if (_adIconObject) _adIconObject->SetActive(true);
  // Disables just the image component; its object stays active.
  if (_adIconImage) _adIconImage->SetEnabled(false);
  if (!_text) return;
  _text->gameObject()->SetActive(true);
  _text->text = std::to_string(number);
}

void WarningText::Hide() {
  if (_adIconObject) _adIconObject->SetActive(false);
  if (_adIconImage) _adIconImage->SetEnabled(true);
  if (!_text) return;
  _text->gameObject()->SetActive(false);
  _text->text.clear();
}

}  // namespace game
