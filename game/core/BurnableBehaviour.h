#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// The look of a burning object: its sprite dissolves, in the burn material, into the
// burned sprite drawn just below it.
class BurnableBehaviour : public engine::Behaviour {
 public:
  static constexpr const char* kDissolveProperty = "_DissolveFade";
  static constexpr const char* kBurnedChildName = "Burned Sprite";

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::shared_ptr<engine::Material> burnMaterial;
  std::shared_ptr<engine::Sprite> burnedSprite;
  bool getColorFromMain = false;
  // Dissolve per second of game time: 20 s of burning from whole to burned.
  float burnSpeed = 0.05f;
  bool isBurning = false;
  bool isPreparedToBurn = false;
  float dissolveAmount = 1.0f;

  static void Reflect(engine::ComponentType& t);

  void PrepareToBurn();
  // The dissolve halts where it is.
  void StopBurning() { isBurning = false; }

  void Update() override;

 private:
  void CreateBurnedSprite(engine::SpriteRenderer* main);
};

}  // namespace game
