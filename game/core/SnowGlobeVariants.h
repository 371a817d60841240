#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// An item with a second look, shown when a template's event asks for it.
class SnowGlobeVariants : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> secondVariantTexture;
  engine::Ref<engine::GameObject> firstVariantGameObject;
  engine::Ref<engine::GameObject> secondVariantGameObject;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;

  static void Reflect(engine::ComponentType& t);
  void SetSecondVariant();
};

}  // namespace game
