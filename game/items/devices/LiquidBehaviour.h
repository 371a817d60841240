#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/masking/MaskedSprite.h"

namespace game {

class LiquidContainer;

// One portion of liquid: a small physical blob drawn in its colour, clipped to the
// container it sits in, carrying the effect components the liquid hands to what it
// flows into. It grows as it is poured in and shrinks as it is poured out.
class LiquidBehaviour : public engine::Behaviour {
 public:
  // Enabled portions in the scene; the water camera draws only while some are.
  static inline int ActiveCount = 0;
  // Portions live on their own layer: the water camera draws only it, the main camera
  // everything else.
  static constexpr int kLiquidLayer = 4;
  // The smallest scale a portion takes: at nothing its collider would vanish.
  static constexpr float kMinScale = 0.01f;

  int32_t id = 0;
  bool isBlood = false;
  engine::Ref<engine::Rigidbody2D> rigidbody;
  engine::Ref<engine::Collider2D> collider;
  engine::Ref<MaskedSprite> maskedSprite;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float insertedLiquidScale = 2.8f;
  std::vector<engine::Ref<engine::Component>> behaviours;
  std::vector<engine::Ref<engine::Component>> secretBehaviours;
  std::vector<int32_t> appliedSecretResults;
  // > 0: a source ignores this liquid for that many seconds after taking it; < 0: a
  // source takes it once ever; 0: no cooldown.
  int32_t effectCooldownTime = 0;
  bool isInitialized = false;
  engine::Vec3 startScale{1, 1, 1};
  engine::Ref<LiquidContainer> currentContainer;
  int32_t colorNumberInContainer = 0;
  // A second material for renderers that draw two; kept for templates that set it.
  std::shared_ptr<engine::Material> mainMaterial;

  static void Reflect(engine::ComponentType& t);

  // The liquid kinds by id, for rebuilding saved portions; content registers each
  // liquid's template.
  static void RegisterKind(int32_t kindId, const std::string& templateName);
  static LiquidBehaviour* FindKind(int32_t kindId);

  void OnEnable() override { ++ActiveCount; }
  void OnDisable() override { --ActiveCount; }

  engine::Color color() const;
  void SetColor(engine::Color c);

  void Initialize() { isInitialized = true; }
  void ResetScale();
  // Grows by `speed` in scale; true once it has reached its full size.
  bool Growth(float speed);
  // Shrinks by `speed`; at nothing it leaves `containerList` and its container's books
  // and is destroyed, and true is returned.
  bool Extract(float speed, std::vector<engine::Ref<LiquidBehaviour>>* containerList);

  // Out of any container, a portion hands its effects to what it falls on.
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
