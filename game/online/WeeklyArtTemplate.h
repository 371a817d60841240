#pragma once
#include "engine/object/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One entry view of the weekly arts gallery.
class WeeklyArtTemplate : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Text> author;
};

}  // namespace game
