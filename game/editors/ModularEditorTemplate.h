#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Vec2.h"
#include "game/core/ItemData.h"

namespace game {

// A scale given to one part of a multi-part template in the editor.
struct CustomSize {
  int32_t partId = 0;
  engine::Vec2 size{1, 1};
};

// One of the editor's optional scene objects, switched while a template is edited.
struct CustomOptionsState {
  int32_t id = 0;
  bool activeState = false;
};

// A multi-part built-in item offered as a template in the item editor, with how its
// parts are laid out and edited.
struct ModularEditorTemplate {
  ItemData::Ptr templateData;
  // A living body: its parts count as already pictured, and its blood and bones are edited.
  bool isEntity = false;
  bool useOriginalPositions = false;
  bool allTexturesMustBeChanged = false;
  bool childsCanBeMoved = false;
  // Per part index, from the spawn point; empty for none.
  std::vector<engine::Vec2> offsets;
  std::vector<CustomSize> customSize;
  std::vector<CustomOptionsState> customOptions;

  bool empty() const { return !templateData; }
};

// A cloth template: single-part when `singleTemplateData` is set, else multi-part.
struct MultiTemplate {
  ItemData::Ptr singleTemplateData;
  ModularEditorTemplate modularTemplate;
};

}  // namespace game
