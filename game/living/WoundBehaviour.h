#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/IPhysicalCompanion.h"
#include "game/core/IWounds.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/WoundType.h"

namespace game {

class Bone;

// Paints a body part's wounds into private copies of its skin and bone pictures, and
// records every painted skin pixel once, for regeneration and for saved scenes.
class WoundBehaviour : public engine::Behaviour, public IWounds, public IPhysicalCompanion {
 public:
  // Fraction of the blood colour's luminance below which burnt skin counts as charred.
  static constexpr float CharredFraction = 0.6f;
  // What light bone turns to under strong heat.
  static constexpr engine::Color BoneScorched{0.62f, 0.45f, 0.26f, 1.0f};
  static constexpr int32_t MaxBleedingParticles = 4;

  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float pixelsPerUnit = 0.0f;
  std::shared_ptr<engine::Texture2D> startTexture;
  std::shared_ptr<engine::Texture2D> woundedTexture;
  std::shared_ptr<engine::Texture2D> paintedBoneTexture;
  std::shared_ptr<engine::Sprite> paintedSprite;
  std::shared_ptr<engine::Sprite> paintedBoneSprite;
  engine::Ref<Bone> bone;
  engine::Color woundColor;
  engine::Color zombieColor;
  // woundColor, a lighter and a darker shade, made at start.
  std::vector<engine::Color> woundColorShades;
  engine::Ref<engine::GameObject> woundParticle;
  engine::Ref<engine::GameObject> underwaterWoundParticle;
  engine::Ref<engine::Collider2D> thisCollider;
  bool isGoreEnabled = false;
  bool isBoneOpened = false;
  std::vector<engine::Vec2Int> paintedPixels;
  std::vector<bool> paintedMask;
  int32_t currentBleedingParticles = 0;
  std::shared_ptr<engine::Texture2D> skinAtlas;
  engine::Rect skinRect;
  std::shared_ptr<engine::Texture2D> boneAtlas;
  engine::Rect boneRect;
  // Raised with the painted sprite when it takes the template's sprite's place on the part,
  // so that what follows the part's shape (its decal mask) can follow the painted one:
  // holes that wounds open then show nothing drawn over the part.
  engine::BoundEvent onSpriteChanged;

  WoundBehaviour() = default;
  // A copy paints its own pictures: it makes its copies at its own creation.
  WoundBehaviour(const WoundBehaviour& other);
  WoundBehaviour& operator=(const WoundBehaviour& other);

  engine::Color BurnFlesh() const { return {0.8f * woundColor.r, 0.8f * woundColor.g, 0.8f * woundColor.b, 0.8f}; }
  engine::Color OpaqueWound() const { return woundColor.WithAlpha(1.0f); }
  engine::Color BurnChar() const { return {0.25f * woundColor.r, 0.25f * woundColor.g, 0.25f * woundColor.b, 0.25f}; }

  void Awake() override;
  void Start() override;
  // A living part's physical object hands itself over at its start.
  void OnPhysicalStart(PhysicalBehaviour& physical) override;

  // Every wound's entry point. `position` is a world point; `radius` the half-width in
  // texture columns and half-height in rows. With `multiWound` every part whose collider
  // lies within `multiWoundRadius` is painted instead, this one only if it is among them.
  void CreateWound(engine::Vec2 position, engine::Vec2 radius, WoundType woundType, bool multiWound,
                   const std::vector<engine::Ref<engine::GameObject>>* multiWoundIgnored, float multiWoundRadius,
                   float criticalAlphaLost, float burnIntensity) override;
  void CreateParticle(engine::Vec3 position, engine::Vec2 rotationVector, float rotationY);
  void CreateTextures() override;

  // One skin pixel, neither applied nor recorded: callers do both as they need.
  void PaintPixel(engine::Vec2Int position, engine::Color color);
  void PaintBonePixel(engine::Vec2Int position, engine::Color color);
  // White without a bone.
  engine::Color GetBonePixel(engine::Vec2Int position) const;
  // The unpainted pixels; transparent black outside the picture.
  engine::Color GetOriginalSkinPixel(engine::Vec2Int p) const;
  engine::Color GetOriginalBonePixel(engine::Vec2Int p) const;
  void CreateSprite() override;
  void CreateBoneSprite();
  // A fracture piece shows only the skin it cut out: the whole bone would stick out of it.
  void DeactivateBone() override;
  void AddPaintedPixel(engine::Vec2Int pixel);
  void ClearPaintedPixels();
  bool IsPainted(engine::Vec2Int pixel);

  // The world point as (u, v) on the part's picture; (0, 0) without a renderer.
  engine::Vec2 PixelPosition(engine::Vec2 position) const;
  void Paint(engine::Vec2 position, engine::Vec2 radius, WoundType woundType, float criticalAlphaLost,
             float burnIntensity);
  void PaintBone(engine::Vec2Int p, engine::Color color);
  engine::Color BurnTarget(engine::Color skin, float severity) const;
  static void ShadeColor(engine::Color color, std::vector<engine::Color>& list, float whiteShade, float blackShade);

 private:
  engine::Color RandomShade() const;
  // Each returns whether it painted a bone pixel.
  bool PaintWoundPixel(int x, int y, engine::Color cur, float a, float b);
  bool PaintCriticalPixel(int x, int y, engine::Color cur, float criticalAlphaLost);
  bool PaintBurnPixel(int x, int y, engine::Color cur, float a, float b, float burnIntensity);
  void WriteSkin(int x, int y, engine::Color color);
  bool HasBone() const;
};

}  // namespace game
