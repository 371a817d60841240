#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/masking/Mask.h"

namespace game {

class PhysicalBehaviour;

// A cloth worn on a body part. So far how it sits on each kind of wearer, the mask that
// clips decals to it, and tearing.
class ClothBehaviour : public engine::Behaviour {
 public:
  // Where the cloth sits on one kind of wearer, and the picture it shows there.
  struct WearableObject {
    int32_t id = 0;
    engine::Vec2 offset;
    std::shared_ptr<engine::Sprite> changedSprite;
  };

  int32_t clothID = 0;
  std::vector<WearableObject> wearableObjects;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  // Keeps its wearer breathing where there is no air.
  bool isOxygenSafe = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // Clips the decals on the cloth to its (torn) shape.
  engine::Ref<Mask> spriteMask;
  bool isWeared = false;
  // Tearing: a private copy of the sprite's pixels that tears paint transparent holes into.
  std::shared_ptr<engine::Texture2D> startTexture;
  std::shared_ptr<engine::Texture2D> rippedTexture;
  std::shared_ptr<engine::Sprite> rippedSprite;
  float pixelsPerUnit = 0.0f;
  engine::Color rippedColor = engine::Color::clear();

  ClothBehaviour() = default;
  // A copy tears its own pixels: it makes its textures at its own start.
  ClothBehaviour(const ClothBehaviour& other);
  ClothBehaviour& operator=(const ClothBehaviour& other);

  void Awake() override;
  void Start() override;

  // Tears the cloth at a world position, an ellipse of `radius` texels; with `multiRip`
  // every cloth within 0.05 of the position is torn there instead. Only with the
  // clothing-damage option on.
  void RipCloth(engine::Vec2 position, engine::Vec2 radius, bool multiRip);
  void CreateRippedSprite();

 private:
  void CreateRippedTextures();
  void Paint(engine::Vec2 uv, engine::Vec2 radius);
  void UpdateMask();
};

}  // namespace game
