/*
 * Puts a piece of clothing on a body part, keeps it there, tears holes in it and undoes its marks
 * when it is destroyed. A fitting collision or a direct call leads to Wear, which picks the
 * colliders, fits scale, facing and place, registers the cloth with the wearer and then either
 * leaves it as a plain child or has a joint added a moment later. Child parts are dressed by
 * copies after a short delay. Tearing is separate: Start prepares texture copies, RipCloth paints
 * clear pixels into one of them, and the first tear swaps the sprite. OnDestroy relies on the
 * wearer, the wearable and the colliders that Wear stored.
 */
#include "game/living/ClothBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "game/core/ActionManager.h"
#include "game/core/FireDamage.h"
#include "game/core/LumbagableObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Settings.h"
#include "game/core/Utility.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/WearableBehaviour.h"
#include "game/masking/MaskUtility.h"

namespace game {

namespace {
// Clothes within this distance of a multi-tear's point are torn.
constexpr float kMultiRipRadius = 0.05f;
// A jointed cloth sits in front of the wearer.
constexpr float kJointedClothDepth = 10.0f;
constexpr float kJointDelay = 0.001f;
// Real seconds, so a paused or slowed game still dresses the child parts.
constexpr float kDressChildrenDelay = 0.05f;
constexpr float kFullOxygen = 100.0f;
constexpr float kModCheckDelay = 0.01f;
constexpr float kWearChildCooldown = 0.5f;
}  // namespace

// These names are the strings that OfferDetach and Start pass on, so a renamed method needs the
// same change in both places.
void ClothBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("DetachPart", &ClothBehaviour::DetachPart);
  t.Op("CheckIfMod", &ClothBehaviour::CheckIfMod);
}

ClothBehaviour::ClothBehaviour(const ClothBehaviour& other) : Behaviour(other) { CopySettingsFrom(other); }

ClothBehaviour& ClothBehaviour::operator=(const ClothBehaviour& other) {
  Behaviour::operator=(other);
  CopySettingsFrom(other);
  return *this;
}

// The wearing state and the tearing textures stay with each cloth.
void ClothBehaviour::CopySettingsFrom(const ClothBehaviour& other) {
  clothID = other.clothID;
  wearableObjects = other.wearableObjects;
  joint = other.joint;
  dragTrigger = other.dragTrigger;
  layerAddingValue = other.layerAddingValue;
  disableCollisionOnWear = other.disableCollisionOnWear;
  isDeattachable = other.isDeattachable;
  isFireProof = other.isFireProof;
  isOxygenSafe = other.isOxygenSafe;
  isSharpnessProof = other.isSharpnessProof;
  wearFromOutside = other.wearFromOutside;
  wearChilds = other.wearChilds;
  childClothes = other.childClothes;
  childRenderers = other.childRenderers;
  physicalBehaviour = other.physicalBehaviour;
  spriteRenderer = other.spriteRenderer;
  spriteMask = other.spriteMask;
  isWeared = other.isWeared;
}

void ClothBehaviour::Awake() {
  engine::Vec3 scale = transform()->localScale();
  startScale = {scale.x, scale.y};
  _rigidbody = GetComponent<engine::Rigidbody2D>();
  _collider = GetComponent<engine::Collider2D>();
  physicalBehaviour = GetComponent<PhysicalBehaviour>();
  if (physicalBehaviour) physicalBehaviour->affectedByLava = true;
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (auto* mask = GetComponent<Mask>()) spriteMask = mask;
  // Has to follow the lookup of physicalBehaviour, whose menu receives the entry.
  OfferDetach();
  // A template only describes the cloth; its pieces join the world with the copies.
  if (gameObject()->activeInHierarchy())
    for (auto& piece : childClothes)
      if (piece) ActionManager::AddObject(piece->gameObject());
  // Remembers how far each child is drawn from the cloth: a child at order 7 over a cloth at 5
  // gives 2. Wear adds this back after the cloth takes its order from the wearer.
  childLayerDifferences.clear();
  for (auto& child : childRenderers)
    if (child && spriteRenderer) childLayerDifferences.push_back(child->sortingOrder - spriteRenderer->sortingOrder);
}

void ClothBehaviour::OfferDetach() {
  // Only a detachable cloth that still hangs on a joint gets the entry.
  if (!isDeattachable || !physicalBehaviour || !joint) return;
  addedContextButton = StartButtons::OwnEntry("Detach part", this, "DetachPart");
  physicalBehaviour->contextButtons.push_back(addedContextButton);
}

void ClothBehaviour::DetachPart() {
  if (joint) engine::Object::Destroy(joint.get());
  if (!physicalBehaviour) return;
  auto& entries = physicalBehaviour->contextButtons;
  // Removes this cloth's own entry by comparing it with the one stored in OfferDetach, so other
  // entries in the menu stay.
  if (auto it = std::find(entries.begin(), entries.end(), addedContextButton); it != entries.end()) entries.erase(it);
}

void ClothBehaviour::Start() {
  CreateRippedTextures();
  Invoke("CheckIfMod", kModCheckDelay);
}

void ClothBehaviour::CheckIfMod() {
  if (!physicalBehaviour || !physicalBehaviour->isMod) return;
  // A mod cloth without any collider is switched off. If it has no parent, its children are first
  // set loose with their world placement kept, or they would go inactive together with it.
  if (gameObject()->GetComponents<engine::Collider2D>().empty()) {
    if (!transform()->parent()) {
      // The list is taken before the loop because SetParent changes the parent's children.
      std::vector<engine::Transform*> children = transform()->children();
      for (engine::Transform* child : children) child->SetParent(nullptr, true);
    }
    gameObject()->SetActive(false);
  }
  UpdateMask();
}

// OnCollisionEnter2D hands wearChilds to Wear, so during these 0.5 seconds a collision dresses the
// touched part alone.
engine::Routine ClothBehaviour::WearChildCooldown() {
  wearChilds = false;
  co_await engine::wait::Seconds(kWearChildCooldown);
  wearChilds = true;
}

void ClothBehaviour::CreateRippedTextures() {
  rippedColor = engine::Color::clear();
  if (!spriteRenderer || !spriteRenderer->sprite || !spriteRenderer->sprite->texture()) return;
  const engine::Sprite& sprite = *spriteRenderer->sprite;
  const engine::Texture2D& source = *sprite.texture();
  // Without readable pixels no copy is made; rippedTexture stays empty and Paint then does
  // nothing.
  if (!source.isReadable()) return;
  engine::Rect r = sprite.rect();
  engine::RectInt rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                       static_cast<int>(r.height)};
  // Two separate copies of the sprite's own region: one keeps the untouched look, the other
  // receives the holes. The source may be shared with other sprites and is not painted.
  auto start = engine::Texture2D::CopyRegion(source, rect);
  auto ripped = engine::Texture2D::CopyRegion(source, rect);
  if (!start || !ripped) return;
  for (auto* t : {start.value().get(), ripped.value().get()}) {
    t->SetFilterMode(source.filterMode());
    t->SetWrapMode(source.wrapMode());
    t->Apply(false);
  }
  startTexture = start.value();
  rippedTexture = ripped.value();
  pixelsPerUnit = sprite.pixelsPerUnit();
}

// The position is in world space, while the radius is counted in texture pixels. A multi-tear
// calls each cloth found around the point with multiRip false, so the calls go one level deep and
// do not spread further.
void ClothBehaviour::RipCloth(engine::Vec2 position, engine::Vec2 radius, bool multiRip) {
  if (!Settings::isClothingDamage) return;
  if (!multiRip) {
    Paint(Utility::GetPixelPosition(spriteRenderer.get(), transform(), {position.x, position.y, 0.0f}), radius);
    return;
  }
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(position, kMultiRipRadius))
    if (auto* cloth = collider->gameObject()->GetComponent<ClothBehaviour>()) cloth->RipCloth(position, radius, false);
}

// Fills an ellipse row by row around the given point, where uv runs from 0 to 1 across the
// texture: 0.5 on a width of 64 is column 32.
void ClothBehaviour::Paint(engine::Vec2 uv, engine::Vec2 radius) {
  if (!rippedTexture) return;
  const int w = rippedTexture->width(), h = rippedTexture->height();
  const int cx = engine::Mathf::FloorToInt(uv.x * w), cy = engine::Mathf::FloorToInt(uv.y * h);
  const int ry = engine::Mathf::CeilToInt(radius.y), rx = engine::Mathf::CeilToInt(radius.x);
  for (int i = -ry; i <= ry; ++i) {
    // A zero height is one row, not a division by zero.
    float a = ry > 0 ? static_cast<float>(i) / ry : 0.0f;
    // Half the row's width. With rx 4 and ry 2 the middle row gives 4, so 9 pixels; the rows
    // beside it give 3.46, so 7 pixels; the outermost give 0, a single pixel.
    float half = rx * std::sqrt(std::fmax(0.0f, 1.0f - a * a));
    for (int j = engine::Mathf::CeilToInt(-half); j <= engine::Mathf::FloorToInt(half); ++j) {
      int x = cx + j, y = cy + i;
      // A tear near the border is cut off at the texture's edge instead of writing outside it.
      if (x >= 0 && x < w && y >= 0 && y < h) rippedTexture->SetPixel(x, y, rippedColor);
    }
  }
  // Applied once after all the rows, not for each pixel.
  rippedTexture->Apply(false);
  CreateRippedSprite();
  UpdateMask();
}

void ClothBehaviour::CreateRippedSprite() {
  // The sprite is made on the first tear only. It uses rippedTexture itself, so later tears show
  // without a new sprite.
  if (rippedSprite || !rippedTexture || !spriteRenderer) return;
  // The old pivot is kept so that the cloth does not shift when its sprite is replaced.
  engine::Vec2 pivot{0.5f, 0.5f};
  if (spriteRenderer->sprite) pivot = spriteRenderer->sprite->normalizedPivot();
  rippedSprite = engine::Sprite::Create(
      rippedTexture, {0, 0, static_cast<float>(rippedTexture->width()), static_cast<float>(rippedTexture->height())},
      pivot, pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f);
  if (rippedSprite) Mask::ReplaceSprite(*spriteRenderer, rippedSprite);
}

void ClothBehaviour::UpdateMask() {
  if (!spriteMask || !physicalBehaviour || !physicalBehaviour->spriteRenderer) return;
  auto sprite = physicalBehaviour->spriteRenderer->sprite;
  // A mod's mask is rebuilt from the sprite, while other cloths only get the sprite set on the
  // mask's material.
  if (physicalBehaviour->isMod) spriteMask->ForceUpdateMask(sprite);
  else MaskUtility::SetSprite(spriteMask->GetMaterial().get(), sprite.get());
}

void ClothBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // A cloth marked wearFromOutside ignores touches and is put on only by a direct call to Wear.
  if (wearFromOutside || isWeared || !collision.collider) return;
  auto* wearable = collision.collider->GetComponent<WearableBehaviour>();
  // A touch needs a row for exactly this wearable, which is stricter than Wear, where an unlisted
  // wearable falls back to the first row.
  if (wearable && RowFor(wearable->id)) Wear(wearable, nullptr, wearChilds);
}

const ClothBehaviour::WearableObject* ClothBehaviour::RowFor(int32_t wearableId) const {
  for (const WearableObject& row : wearableObjects)
    if (row.id == wearableId) return &row;
  return nullptr;
}

// The enabled colliders count as the worn cloth, or all of them when none is enabled.
bool ClothBehaviour::FindWornColliders() {
  wornColliders.clear();
  // While the main collider is enabled it alone counts; the others are looked at only when it is
  // absent or switched off.
  if (_collider && _collider->enabled()) {
    wornColliders.push_back(_collider);
    return true;
  }
  std::vector<engine::Collider2D*> all = gameObject()->GetComponents<engine::Collider2D>();
  for (engine::Collider2D* c : all)
    if (c->enabled()) wornColliders.push_back(c);
  if (wornColliders.empty())
    for (engine::Collider2D* c : all) wornColliders.push_back(c);
  if (wornColliders.empty()) return false;
  // The first collider found becomes the main one for later calls.
  _collider = wornColliders.front();
  return true;
}

void ClothBehaviour::Rescale(const WearableBehaviour& wearable) {
  if (!wearable.changeScaleOnWear) return;
  engine::Transform* wearer = wearable.transform();
  if (wearable.scaleDependsOnMainScale) {
    engine::Vec3 local = wearer->localScale();
    float side = local.x > 0.0f ? 1.0f : -1.0f;
    // The cloth's starting width minus the wearer's width, plus the margin, is added on both axes.
    // A cloth 1.2 wide on an unparented wearer of scale 1 by 1 gets 0.2 plus the margin as k, so
    // both axes end at 1.2 plus the margin. The side factor gives the same size for a wearer
    // facing the other way.
    float k = startScale.x - side * wearer->lossyScale().x + WearableBehaviour::WEAR_DYNAMICSCALE_MARGIN;
    transform()->SetLocalScale({k + side * local.x, k + local.y, 0.0f});
  } else {
    transform()->SetLocalScale({wearable.clothScale.x, wearable.clothScale.y, 0.0f});
  }
}

// The worn colliders leave the wearer's body alone, and the body's feet do not stand on the cloth.
void ClothBehaviour::MarkOnBody(PhysicalBehaviour& wearer) {
  auto* part = wearer.GetComponent<LivingPart>();
  HumanoidBehaviour* body = part ? part->humanBeh.get() : nullptr;
  if (!body) return;
  for (auto& col : wornColliders)
    if (col) body->DisableCollision(col.get(), true);
  LivingBehaviour* main = body->mainLivingBehaviour.get();
  // The level is read from the body's main part, while the calls go to the LivingBehaviour of the
  // part wearing the cloth.
  if (isOxygenSafe && main && main->oxygen < kFullOxygen)
    if (auto* living = wearer.GetComponent<LivingBehaviour>()) {
      living->WasteOxygen(false);
      living->RecoverOxygen(true);
    }
  engine::Ref<engine::GameObject> self = gameObject();
  for (auto& foot : body->foots) {
    if (!foot) continue;
    auto& list = foot->collidedBlackList;
    // The check keeps the cloth from being listed twice for one foot.
    if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
  }
  // In this case Wear has already switched the colliders off, so there are no pairs to ignore and
  // nothing to add to the body's list.
  if (disableCollisionOnWear) return;
  // Has to run before IgnoreOnBody, which adds these same colliders to wearedClothesColliders;
  // afterwards each would be paired with itself.
  for (auto& col : wornColliders) {
    if (!col) continue;
    for (auto* list : {&body->wearedClothesColliders, &body->grabbedWeaponColliders})
      for (auto& other : *list)
        if (other) engine::Physics2D::IgnoreCollision(col.get(), other.get(), true);
  }
  IgnoreOnBody(*body);
}

// The new colliders join the body's clothes and spare its teammates.
void ClothBehaviour::IgnoreOnBody(HumanoidBehaviour& body) {
  for (auto& col : wornColliders) {
    if (!col) continue;
    body.wearedClothesColliders.push_back(col);
    if (body.berserkModBehaviour) body.berserkModBehaviour->SetTeammatesCollision(col.get(), true);
  }
}

// Returns false when the cloth cannot be put on: no active wearable, a kind already worn, or no
// collider. These checks come before the wearing state changes. A given rewriteOffset replaces the
// row's offset for the placement.
bool ClothBehaviour::Wear(WearableBehaviour* wearable, const engine::Vec2* rewriteOffset, bool wearChildsNow) {
  if (!wearable || !wearable->gameObject()->activeInHierarchy()) return false;
  bool fromMod = physicalBehaviour && physicalBehaviour->isMod;
  auto& ids = wearable->wearedClothesIDs;
  // A part wears one cloth of each clothID, but mods are exempt, so the same ID can stand in the
  // list more than once.
  if (!fromMod && std::find(ids.begin(), ids.end(), clothID) != ids.end()) return false;
  // Must come before the colliders are switched off below, because it chooses them by whether they
  // are enabled.
  if (!FindWornColliders()) return false;
  auto* wearer = wearable->GetComponent<PhysicalBehaviour>();
  isWeared = true;
  // Writes a whole new scale, so it comes before the facing check, which reads the scale and may
  // flip it.
  Rescale(*wearable);
  if (joint) engine::Object::Destroy(joint.get());
  if (disableCollisionOnWear) {
    for (auto& col : wornColliders)
      if (col) col->SetEnabled(false);
    if (_rigidbody) _rigidbody->SetSimulated(false);
  }
  if (dragTrigger) dragTrigger->SetEnabled(false);
  const WearableObject* row = RowFor(wearable->id);
  // An unlisted wearable uses the first row; with no rows at all the sprite stays and the offset
  // is zero.
  if (!row && !wearableObjects.empty()) row = &wearableObjects.front();
  engine::Transform* wearerTransform = wearable->transform();
  float wearerX = wearerTransform->localScale().x;
  float ownX = transform()->lossyScale().x;
  // Flips only when the signs differ: a wearer at -1 and a cloth at 1.2 flip, while a zero scale
  // on either side leaves the cloth as it is.
  if ((wearerX < 0.0f && ownX > 0.0f) || (wearerX > 0.0f && ownX < 0.0f)) Utility::FlipObject(transform());
  if (row && row->changedSprite && spriteRenderer) Mask::ReplaceSprite(*spriteRenderer, row->changedSprite);
  ids.push_back(clothID);
  wearedPhysicalBehaviour = wearer;
  wearedClothBehaviour = wearable;
  if (wearer && wearer->GetComponent<LivingBehaviour>()) {
    MarkOnBody(*wearer);
    if (isFireProof && wearer->fireDamage) {
      wearer->fireDamage->isCanBurning = false;
      if (wearer->fireDamage->isBurning) wearer->fireDamage->StopBurning();
    }
  }
  // The body is stopped and made kinematic so that it does not drift away while it is placed.
  // AttachAfterDelay makes it dynamic again for a jointed cloth.
  if (_rigidbody) {
    _rigidbody->SetAngularVelocity(0.0f);
    _rigidbody->SetVelocity({0.0f, 0.0f});
    _rigidbody->SetBodyType(engine::RigidbodyType2D::Kinematic);
  }
  // Keeps the world placement while changing parents, so the size fitted above survives; rotation
  // and position are then set anew relative to the wearer.
  transform()->SetParent(wearerTransform, true);
  if (physicalBehaviour) physicalBehaviour->parent = wearerTransform;
  transform()->SetLocalRotation(engine::Quaternion::identity());
  engine::Vec2 offset = rewriteOffset ? *rewriteOffset : (row ? row->offset : engine::Vec2{});
  transform()->SetLocalPosition({offset.x, offset.y, disableCollisionOnWear ? 0.0f : kJointedClothDepth});
  auto* wearerRenderer = wearable->GetComponent<engine::SpriteRenderer>();
  if (spriteRenderer && wearerRenderer) spriteRenderer->sortingOrder = wearerRenderer->sortingOrder + layerAddingValue;
  // The call holds references and tests both, since the cloth or the wearable may be destroyed
  // during the delay.
  if (wearChildsNow) engine::Tweens::DelayedCall(kDressChildrenDelay, [self = engine::Ref<ClothBehaviour>(this), w = engine::Ref<WearableBehaviour>(wearable)] {
    if (self && w) self->DressChildren(*w);
  }, true);
  if (wearer) wearer->wearedClothes.push_back(this);
  // With its physics off, the cloth simply follows as a child of the wearer. Otherwise it stays a
  // moving body and needs a joint to hold it.
  if (disableCollisionOnWear) {
    if (physicalBehaviour) physicalBehaviour->isResizeIgnored = true;
  } else {
    StartCoroutine(AttachAfterDelay(row ? row->offset : engine::Vec2{}));
  }
  // Runs after the cloth's own order was set, because the children are placed relative to it.
  if (spriteRenderer)
    for (size_t i = 0; i < childRenderers.size() && i < childLayerDifferences.size(); ++i)
      if (childRenderers[i]) childRenderers[i]->sortingOrder = spriteRenderer->sortingOrder + childLayerDifferences[i];
  if (isSharpnessProof && wearer && wearer->lumbagableBehaviour) wearer->lumbagableBehaviour->sharpnessProof = true;
  return true;
}

// Child parts that do not wear this kind yet get a copy of their own, without children.
void ClothBehaviour::DressChildren(WearableBehaviour& wearable) {
  engine::Vec3 at = transform()->position();
  for (auto& child : wearable.childs) {
    if (!child || !child->gameObject()->activeInHierarchy()) continue;
    auto& ids = child->wearedClothesIDs;
    // Tested when the delay is over, so a child that put on this kind in the meantime gets no
    // second one.
    if (std::find(ids.begin(), ids.end(), clothID) != ids.end()) continue;
    if (engine::GameObject* copy = Utility::CreateCloth(gameObject(), {at.x, at.y}, child.get(), false, true, true))
      wearedChild = copy;
  }
}

engine::Routine ClothBehaviour::AttachAfterDelay(engine::Vec2 anchor) {
  co_await engine::wait::Seconds(kJointDelay);
  // The wearer may have gone during the wait, and then there is nothing to attach to.
  if (!wearedPhysicalBehaviour) co_return;
  auto* fixed = gameObject()->AddComponent<engine::FixedJoint2D>();
  // Turned off before the anchor is set, so that the given offset is used and not one worked out
  // by the joint.
  fixed->SetAutoConfigureConnectedAnchor(false);
  fixed->SetConnectedAnchor(anchor);
  fixed->SetDampingRatio(1.0f);
  fixed->SetFrequency(0.0f);
  fixed->SetConnectedBody(wearedPhysicalBehaviour->GetComponent<engine::Rigidbody2D>());
  // Comes last, so the body moves freely again only once the joint holds it.
  if (_rigidbody) _rigidbody->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

// A worn cloth takes its marks off the wearer when it goes.
void ClothBehaviour::OnDestroy() {
  if (!isWeared) return;
  PhysicalBehaviour* wearer = wearedPhysicalBehaviour.get();
  // The wearer or its body may already be gone. Otherwise this cloth's colliders leave the body's
  // list, so that clothes put on later are not paired with them.
  if (auto* part = wearer ? wearer->GetComponent<LivingPart>() : nullptr; part && part->humanBeh) {
    auto& list = part->humanBeh->wearedClothesColliders;
    for (auto& col : wornColliders)
      if (auto it = std::find(list.begin(), list.end(), col); it != list.end()) list.erase(it);
  }
  if (wearedClothBehaviour) {
    auto& ids = wearedClothBehaviour->wearedClothesIDs;
    // Erases a single entry, so a second mod cloth with the same ID keeps its own.
    if (auto it = std::find(ids.begin(), ids.end(), clothID); it != ids.end()) ids.erase(it);
  }
  if (wearedChild) engine::Object::Destroy(wearedChild.get());
  // What follows lives on the wearer itself; the ID and the child's copy above are handled even
  // when it no longer exists.
  if (!wearer) return;
  auto& clothes = wearer->wearedClothes;
  if (auto it = std::find(clothes.begin(), clothes.end(), this); it != clothes.end()) clothes.erase(it);
  if (isSharpnessProof && wearer->lumbagableBehaviour) wearer->lumbagableBehaviour->sharpnessProof = false;
}

}  // namespace game
