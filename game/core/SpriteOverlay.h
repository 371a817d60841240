#pragma once
#include <string>

namespace engine {
class SpriteRenderer;
}

namespace game {

// A named child sprite renderer drawn over an object's sprite (the heat glow, the
// electricity overlay), kept in step with the sprite below it.
class SpriteOverlay {
 public:
  // The renderer of the direct child named `name`, made (unit local transform) when no
  // such child with a sprite renderer exists.
  static engine::SpriteRenderer* GetOrCreate(engine::SpriteRenderer* source, const std::string& name);
  // Sprite, flips, drawing mode (and size unless simple), sorting layer, and the order
  // `orderOffset` above the source. Colour and material stay the caller's.
  static void Sync(const engine::SpriteRenderer* source, engine::SpriteRenderer* overlay, int orderOffset);
};

}  // namespace game
