#pragma once
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The picture, caption and press area of one inventory cell. No behaviour: the
// inventory fills it and the cell's other components read it.
class ItemCell : public engine::Component {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Button> button;
};

}  // namespace game
