#pragma once
#include "engine/ui/Graphic.h"

namespace engine {

class InputField;

// Draws an input field's caret, or its selection, over the field's text. It lies on
// the text's own rectangle and takes no hits.
class InputCaret : public Graphic {
 public:
  static constexpr const char* kTypeName = "InputCaret";
  Ref<InputField> field;
  float caretWidth = 2.0f;
  void PopulateMesh(UiMesh& mesh, float groupAlpha) const override;
};

}  // namespace engine
