/*
 * Edits a string of code points through a caret and a selection anchor, fed by typed keys or by
 * the on-screen keyboard while the field has focus. User edits end in Changed, which refreshes the
 * visible text before it tells listeners. ActivateInputField starts an edit and keeps a copy of
 * the text, which Escape or a cancelled keyboard brings back. DeactivateInputField ends the edit
 * and reports it through onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/InputCaret.h"
#include "engine/ui/OnScreenKeyboard.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine {

std::string InputField::text() const { return RichText::EncodeUtf8(text_); }

void InputField::SetCharacterLimit(int limit) {
  // A limit of 0 means no limit, and negative values become that. The text is then set again so
  // that a lower limit applies at once: "hello" with a limit of 3 becomes "hel" and listeners are
  // told.
  limit_ = std::max(0, limit);
  Set(text(), true);
}

bool InputField::IsValidChar(char32_t c, size_t at, const std::u32string& current) const {
  // Control characters are refused for every content type, so line breaks and tabs cannot enter
  // the text.
  if (c < 0x20 || c == 0x7f) return false;
  bool minusOk = at == 0 && current.find(U'-') == std::u32string::npos;
  switch (contentType) {
    case ContentType::Standard: return true;
    case ContentType::IntegerNumber: return (c >= U'0' && c <= U'9') || (c == U'-' && minusOk);
    case ContentType::DecimalNumber:
      if (c == U'.') return current.find(U'.') == std::u32string::npos;
      return (c >= U'0' && c <= U'9') || (c == U'-' && minusOk);
  }
  return false;
}

// Each character is tested against what has been kept so far, so "1.2.3" as a decimal number
// becomes "1.23". Refused characters do not count towards the limit.
std::u32string InputField::Validate(const std::u32string& s) const {
  std::u32string out;
  for (char32_t c : s) {
    if (limit_ > 0 && static_cast<int>(out.size()) >= limit_) break;
    if (IsValidChar(c, out.size(), out)) out.push_back(c);
  }
  return out;
}

void InputField::Set(const std::string& s, bool notify) {
  std::u32string v = Validate(RichText::DecodeUtf8(s));
  // The comparison uses the validated text, so a value that differs only in refused characters
  // changes nothing and raises no event.
  if (v == text_) return;
  text_ = v;
  // A shorter text would leave the caret and anchor past its end.
  caret_ = std::min(caret_, static_cast<int>(text_.size()));
  anchor_ = std::min(anchor_, static_cast<int>(text_.size()));
  Show();
  if (notify) onValueChanged(text());
}

void InputField::Changed() {
  Show();
  onValueChanged(text());
}

void InputField::Show() {
  if (Text* t = textComponent.get()) {
    // Typed tags must appear as plain characters, not act as markup.
    t->supportRichText = false;
    t->text = text();
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::SetCaretPosition(int p) {
  caret_ = anchor_ = std::clamp(p, 0, static_cast<int>(text_.size()));
}

void InputField::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(text_.size());
}

void InputField::DeleteSelection() {
  int lo = std::min(anchor_, caret_), hi = std::max(anchor_, caret_);
  text_.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
  caret_ = anchor_ = lo;
}

void InputField::Insert(const std::u32string& s) {
  // Removing a selection is a change in itself, so listeners are told even if every new character
  // is then refused.
  bool changed = hasSelectionRange();
  if (changed) DeleteSelection();
  for (char32_t c : s) {
    if (limit_ > 0 && static_cast<int>(text_.size()) >= limit_) break;
    // A refused character is skipped and the rest still go in: "a1b2" inserted into an empty
    // integer field gives "12".
    if (!IsValidChar(c, static_cast<size_t>(caret_), text_)) continue;
    text_.insert(text_.begin() + caret_, c);
    // The anchor moves with the caret so no selection grows behind it. Inserting "xy" at 1 in "ab"
    // gives "axyb" with both at 3.
    anchor_ = ++caret_;
    changed = true;
  }
  if (changed) Changed();
}

// At the start of the text with nothing selected it returns before Changed, so a key press without
// effect raises no event.
void InputField::Backspace() {
  if (hasSelectionRange()) DeleteSelection();
  else if (caret_ > 0) {
    text_.erase(static_cast<size_t>(caret_ - 1), 1);
    anchor_ = --caret_;
  } else return;
  Changed();
}

void InputField::DeleteForward() {
  if (hasSelectionRange()) DeleteSelection();
  else if (caret_ < static_cast<int>(text_.size())) text_.erase(static_cast<size_t>(caret_), 1);
  else return;
  Changed();
}

void InputField::Move(int delta, bool extend) {
  int n = static_cast<int>(text_.size());
  // A plain arrow first collapses a selection to the edge on its side: from a selection of 2 to 5,
  // left goes to 2 and right to 5.
  if (!extend && hasSelectionRange() && (delta == -1 || delta == 1)) {
    caret_ = anchor_ = delta < 0 ? std::min(anchor_, caret_) : std::max(anchor_, caret_);
    return;
  }
  caret_ = std::clamp(caret_ + delta, 0, n);
  if (!extend) anchor_ = caret_;
}

void InputField::HandleKey(const TypedInput& in) {
  KeyCode key = in.key;
  bool shift = in.shift;
  int n = static_cast<int>(text_.size());
  switch (key) {
    case KeyCode::Backspace: if (!readOnly) Backspace(); break;
    case KeyCode::Delete: if (!readOnly) DeleteForward(); break;
    case KeyCode::LeftArrow: Move(-1, shift); break;
    case KeyCode::RightArrow: Move(1, shift); break;
    // A step of the whole length reaches the start or end from any position, because Move clamps
    // the result.
    case KeyCode::Home: Move(-n, shift); break;
    case KeyCode::End: Move(n, shift); break;
    case KeyCode::A:
      if (in.control) SelectAll();
      break;
    case KeyCode::Return:
    case KeyCode::KeypadEnter: DeactivateInputField(); break;
    case KeyCode::Escape:
      // The old text is put back before the edit ends, so listeners hear of the restored value
      // first and onEndEdit then reports it.
      if (text_ != atFocus_) {
        text_ = atFocus_;
        Changed();
      }
      DeactivateInputField();
      break;
    default: break;
  }
}

void InputField::FollowKeyboard() {
  OnScreenKeyboard* kb = OnScreenKeyboard::active();
  if (!kb) return;
  // The keyboard holds the text being typed, so the field takes it over whole, and the caret goes
  // to the end.
  std::u32string v = Validate(RichText::DecodeUtf8(kb->text));
  if (v != text_) {
    text_ = v;
    caret_ = anchor_ = static_cast<int>(text_.size());
    Changed();
  }
  kb->text = text();  // what was refused disappears from the keyboard too
  if (kb->status == OnScreenKeyboard::Status::Canceled && text_ != atFocus_) {
    text_ = atFocus_;
    Changed();
  }
  // Checked last, so the text the keyboard held when it closed is taken over, or undone on cancel,
  // before onEndEdit runs.
  if (!kb->visible()) DeactivateInputField();
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  // While the on-screen keyboard is active its text is the one source, and the frame's typed keys
  // are not read.
  if (OnScreenKeyboard::active()) return FollowKeyboard();
  for (const TypedInput& in : Input::typedThisFrame()) {
    // Return or Escape earlier in the same frame ends the edit, and input after it must not change
    // the text.
    if (!focused_) break;
    if (in.key != KeyCode::None) HandleKey(in);
    else if (!readOnly && !in.control) Insert(RichText::DecodeUtf8(in.text));
  }
}

void InputField::EnsureCaret() {
  Text* t = textComponent.get();
  // The caret object is made once, on first focus, and kept for later ones.
  if (caretObject_.get() || !t) return;
  GameObject* go = GameObject::Create("Caret", t->transform());
  // Caret positions are measured from the text's rectangle, so the caret's own rectangle has to
  // cover the same area.
  go->AddComponent<RectTransform>()->Stretch();
  auto* caret = go->AddComponent<InputCaret>();
  caret->field = this;
  caret->raycastTarget = false;
  caretObject_ = go;
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  focusedField_ = this;
  // The copy is taken before any edit. With everything selected, the first character typed
  // replaces the old text.
  atFocus_ = text_;
  SelectAll();
  EnsureCaret();
  if (OnScreenKeyboard::isSupported()) OnScreenKeyboard::Open(text());
}

bool InputField::AnyFocused() {
  InputField* field = focusedField_.get();
  // The reference stays set after an edit ends, so the field's own focus state is checked as well.
  // A focused field that is inactive or disabled does not count.
  return field && field->isFocused() && field->isActiveAndEnabled();
}

void InputField::DeactivateInputField() {
  // Several paths can end one edit, such as Return and a later deselect. Clearing the flag before
  // the event makes any further call return here, so onEndEdit runs once per focus.
  if (!focused_) return;
  focused_ = false;
  anchor_ = caret_;
  if (OnScreenKeyboard::active()) OnScreenKeyboard::Close();
  onEndEdit(text());
}

// Returns the index of the nearest caret position, or the present caret if there is no text
// component or the point cannot be mapped into its rectangle.
int InputField::CaretAt(Vec2 screen, const Camera* camera) const {
  Text* t = textComponent.get();
  Vec2 local;
  if (!t || !RectTransform::ScreenPointToLocalPointInRectangle(t->rectTransform(), screen, camera, local)) return caret_;
  local -= t->rectTransform()->rect().min();
  const auto& carets = t->layout().caretPositions;
  int best = caret_;
  float bestDist = Mathf::Infinity;
  for (size_t i = 0; i < carets.size(); ++i) {
    // Vertical distance weighs four times as much, so the line under the pointer wins: a position
    // 10 across scores 10, one 5 up or down scores 20.
    float d = std::abs(carets[i].x - local.x) + std::abs(carets[i].y - local.y) * 4.0f;
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void InputField::OnPointerDown(PointerEventData& e) {
  // Read before the base call so that the press which brings focus leaves the whole text selected;
  // only a press on an already focused field places the caret.
  bool wasFocused = focused_;
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  if (wasFocused) SetCaretPosition(CaretAt(e.position, e.pressEventCamera));
  else ActivateInputField();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  DeactivateInputField();
  Selectable::OnDeselect();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  Show();
}

}  // namespace engine
