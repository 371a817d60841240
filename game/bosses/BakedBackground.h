#pragma once
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Renderer.h"

namespace game {

// A record, on a map's background, of an offline bake of it into one picture: the
// renderers that went into it with their former switch, the picture, and the area.
class BakedBackground : public engine::Behaviour {
 public:
  struct Source {
    engine::Ref<engine::Renderer> renderer;
    bool wasEnabled = false;
  };
  std::vector<Source> sources;
  std::string bakedTexturePath;
  std::string summary;
  engine::Vec2 parallax;
  engine::Rect worldRect;
};

}  // namespace game
