#pragma once
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// A printed photo: a physical card showing the picture its camera took, kept in saved
// contraptions as image text.
class PhotoBehaviour : public engine::Behaviour {
 public:
  static constexpr int kPixelsPerUnit = 100;
  static constexpr int kJpgQuality = 80;

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::BoxCollider2D> collider;
  engine::Ref<engine::Rigidbody2D> rb;
  // The photo shows a taken picture rather than its template's.
  bool isSpriteChanged = false;

  void SetSprite(std::shared_ptr<engine::Sprite> sprite);
  void GenerateCollision();
  // Empty for a photo that still shows its template's picture.
  std::string GetImageBase64() const;
  void SetImageBase64(const std::string& base64);

  void Awake() override;
};

}  // namespace game
