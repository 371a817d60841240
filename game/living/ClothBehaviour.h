#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/ICloth.h"
#include "game/core/StartButtons.h"
#include "game/masking/Mask.h"

namespace game {

class HumanoidBehaviour;
class PhysicalBehaviour;
class WearableBehaviour;

// A cloth that puts itself on a body part it fits when it touches it: it becomes a child
// of the part, sorted just above it, and stops colliding with the body. The mask on it
// clips decals to it, and it can be torn.
class ClothBehaviour : public engine::Behaviour, public ICloth {
 public:
  // Where the cloth sits on one kind of wearer, and the picture it shows there.
  struct WearableObject {
    int32_t id = 0;
    engine::Vec2 offset;
    std::shared_ptr<engine::Sprite> changedSprite;
  };

  int32_t clothID = 0;
  std::vector<WearableObject> wearableObjects;
  // Holds a loose piece to its item; gone once worn.
  engine::Ref<engine::Joint2D> joint;
  engine::Ref<engine::Collider2D> dragTrigger;
  int32_t layerAddingValue = 1;
  // Worn as a passive child instead of a body held by a fixed joint.
  bool disableCollisionOnWear = false;
  // Offers "Detach part", which lets go of `joint`.
  bool isDeattachable = false;
  bool isFireProof = false;
  // Keeps its wearer breathing where there is no air.
  bool isOxygenSafe = false;
  bool isSharpnessProof = false;
  // Only callers put it on, never a touch.
  bool wearFromOutside = false;
  bool wearChilds = true;
  // Further cloth objects of this one; each is a world object of its own.
  std::vector<engine::Ref<PhysicalBehaviour>> childClothes;
  // Renderers that keep their sorting distance to the cloth's own renderer.
  std::vector<engine::Ref<engine::SpriteRenderer>> childRenderers;
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  engine::Ref<engine::Collider2D> _collider;
  std::vector<engine::Ref<engine::Collider2D>> wornColliders;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // Clips the decals on the cloth to its (torn) shape.
  engine::Ref<Mask> spriteMask;
  bool isWeared = false;
  StartButtons addedContextButton;
  engine::Ref<PhysicalBehaviour> wearedPhysicalBehaviour;
  engine::Ref<WearableBehaviour> wearedClothBehaviour;
  // The last copy made for a child part.
  engine::Ref<engine::GameObject> wearedChild;
  engine::Vec2 startScale{1, 1};
  // Tearing: a private copy of the sprite's pixels that tears paint transparent holes into.
  std::shared_ptr<engine::Texture2D> startTexture;
  std::shared_ptr<engine::Texture2D> rippedTexture;
  std::shared_ptr<engine::Sprite> rippedSprite;
  float pixelsPerUnit = 0.0f;
  engine::Color rippedColor = engine::Color::clear();
  std::vector<int32_t> childLayerDifferences;

  ClothBehaviour() = default;
  // A copy tears its own pixels: it makes its textures at its own start.
  ClothBehaviour(const ClothBehaviour& other);
  ClothBehaviour& operator=(const ClothBehaviour& other);

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnDestroy() override;

  // Puts the cloth on `wearable`'s part, at `rewriteOffset` when given, else where its wear
  // table says; false, with nothing changed, when the part is inactive or already wears
  // this kind of cloth.
  bool Wear(WearableBehaviour* wearable, const engine::Vec2* rewriteOffset, bool wearChilds) override;

  // Tears the cloth at a world position, an ellipse of `radius` texels; with `multiRip`
  // every cloth within 0.05 of the position is torn there instead. Only with the
  // clothing-damage option on.
  void RipCloth(engine::Vec2 position, engine::Vec2 radius, bool multiRip) override;
  Mask* ClothMask() const override { return spriteMask.get(); }
  engine::SpriteRenderer* ClothRenderer() const override { return spriteRenderer.get(); }
  void CreateRippedSprite();
  // The action of "Detach part".
  void DetachPart();
  // Keeps a restored cloth from dressing child parts that the saved scene dresses already.
  engine::Routine WearChildCooldown();
  void StartWearChildCooldown() { StartCoroutine(WearChildCooldown()); }
  // A mod cloth that only groups its pieces lets them go and hides itself.
  void CheckIfMod();

 private:
  void CopySettingsFrom(const ClothBehaviour& other);
  void CreateRippedTextures();
  void Paint(engine::Vec2 uv, engine::Vec2 radius);
  void UpdateMask();
  const WearableObject* RowFor(int32_t wearableId) const;
  bool FindWornColliders();
  void Rescale(const WearableBehaviour& wearable);
  void MarkOnBody(PhysicalBehaviour& wearer);
  void IgnoreOnBody(HumanoidBehaviour& body);
  void OfferDetach();
  void DressChildren(WearableBehaviour& wearable);
  engine::Routine AttachAfterDelay(engine::Vec2 anchor);
};

}  // namespace game
