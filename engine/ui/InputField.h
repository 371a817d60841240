#pragma once
#include <string>

#include "engine/base/Event.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

// Editable single-line text. Focus comes with selection (a press on it); typed text,
// Backspace/Delete, the arrows (Shift extends the selection), Home/End and Ctrl+A
// edit it; Return ends the edit, Escape ends it with the text as it was at focus.
// Every character passes the content type (integer: digits and a leading minus;
// decimal: also one point) and the character limit (0: none), also for set text.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "InputField";
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  bool readOnly = false;
  Color caretColor{0.2f, 0.2f, 0.2f, 1};
  Color selectionColor{0.66f, 0.8f, 1.0f, 0.75f};
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  std::string text() const;
  void SetText(const std::string& s) { Set(s, true); }
  void SetTextWithoutNotify(const std::string& s) { Set(s, false); }
  int characterLimit() const { return limit_; }
  void SetCharacterLimit(int limit);

  bool isFocused() const { return focused_; }
  // Whether the player is typing into some field: keys then belong to the text, not to
  // the shortcuts of the game.
  static bool AnyFocused();
  void ActivateInputField();
  void DeactivateInputField();
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int p);
  int selectionAnchorPosition() const { return anchor_; }
  int selectionFocusPosition() const { return caret_; }
  void SelectAll();
  // Whether a character may go in at a position of the current text (the selection
  // already taken out).
  bool IsValidChar(char32_t c, size_t at, const std::u32string& current) const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override {}
  void OnSelect() override;
  void OnDeselect() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Set(const std::string& s, bool notify);
  std::u32string Validate(const std::u32string& s) const;
  void Insert(const std::u32string& s);
  void DeleteSelection();
  void Backspace();
  void DeleteForward();
  void Move(int delta, bool extend);
  void HandleKey(const TypedInput& in);
  void FollowKeyboard();
  void Changed();
  void Show();
  void EnsureCaret();
  int CaretAt(Vec2 screen, const Camera* camera) const;
  bool hasSelectionRange() const { return anchor_ != caret_; }

  std::u32string text_;
  std::u32string atFocus_;
  int limit_ = 0;
  int caret_ = 0;
  int anchor_ = 0;
  bool focused_ = false;
  Ref<GameObject> caretObject_;
  static inline Ref<InputField> focusedField_;
};

}  // namespace engine
