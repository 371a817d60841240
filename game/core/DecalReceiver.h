#pragma once
#include <memory>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/masking/Mask.h"

namespace game {

// A surface that keeps only its newest few decals and takes at most one per short while,
// so a blade sliding through a body does not pile up marks on itself.
class DecalReceiver : public engine::Behaviour {
 public:
  static constexpr int MAX_DECALS = 3;
  // Game seconds.
  static constexpr float COOLDOWN = 0.05f;

  // Oldest first.
  std::vector<engine::Ref<engine::GameObject>> decals;
  float nextAllowedTime = 0.0f;
  std::vector<engine::Ref<engine::GameObject>> pool;
  engine::Ref<Mask> spriteMask;

  static void Reflect(engine::ComponentType& t);

  void AddDecal(const engine::GameObject* decal, engine::Vec2 position);
  // The renderer whose sorting the decals follow.
  void SetSpriteRenderer(engine::SpriteRenderer* renderer);
  void UpdateSpriteMask(std::shared_ptr<engine::Sprite> sprite);
};

}  // namespace game
