/*
 * Draws a focused field's caret as one thin quad, or its selection as a quad per selected
 * character, from the caret positions in the text's layout.
 */
#include "engine/ui/InputCaret.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void InputCaret::PopulateMesh(UiMesh& mesh, float groupAlpha) const {
  InputField* f = field.get();
  Text* t = f ? f->textComponent.get() : nullptr;
  RectTransform* rt = rectTransform();
  if (!f || !t || !rt || !f->isFocused()) return;
  const TextLayout& l = t->layout();
  Vec2 origin = rt->rect().min();
  // An index beyond the layout's last position uses that last position instead of reading past the
  // end.
  auto at = [&](int i) { return l.caretPositions[static_cast<size_t>(std::clamp<int>(i, 0, static_cast<int>(l.caretPositions.size()) - 1))]; };
  float h = l.caretHeight;
  int a = f->selectionAnchorPosition(), b = f->caretPosition();
  if (a == b) {
    Vec2 p = origin + at(b);
    Color c = f->caretColor;
    c.a *= groupAlpha;
    mesh.AddQuad({p.x - caretWidth * 0.5f, p.y}, {p.x + caretWidth * 0.5f, p.y + h}, {0, 0}, {1, 1}, c);
    return;
  }
  Color c = f->selectionColor;
  c.a *= groupAlpha;
  // The caret may lie on either side of the anchor: 5 and 2 both ways round cover the characters
  // 2, 3 and 4.
  for (int i = std::min(a, b); i < std::max(a, b); ++i) {
    Vec2 p0 = at(i), p1 = at(i + 1);
    if (p1.y != p0.y) continue;  // the step to the next line has no width
    mesh.AddQuad(origin + p0, origin + Vec2{p1.x, p0.y + h}, {0, 0}, {1, 1}, c);
  }
}

}  // namespace engine
