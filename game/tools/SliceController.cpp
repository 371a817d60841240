/*
 * Cuts bodies along a stroke drawn with the pointer. Update feeds Press, Hold and Release; Hold
 * arms the stroke after a short rest, and Release runs SliceAll and then shows or animates the
 * line. SliceAll gathers the bodies first and passes them to SliceSingle, which clones a body,
 * erases opposite sides of the two textures, drops a piece with too little left, rebuilds
 * colliders and adds wounds, particles and a push. A piece needs its own readable texture copy
 * before the mask step, and the collider step relies on the erased pixels that the mask recorded.
 */
#include "game/tools/SliceController.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "game/core/AffectedTexture.h"
#include "game/core/AudioManager.h"
#include "game/core/ItemAPI.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/EntityConnection.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/Bone.h"
#include "game/living/WoundBehaviour.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/DragTool.h"
#include "game/tools/GameInput.h"
#include "game/tools/SelectingManager.h"
#include "game/tools/ToolsManager.h"

namespace game {

namespace {
// The statics outlive a reset, so pointers to a destroyed controller are dropped here.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  SliceController::Instance = nullptr;
  SliceController::active = nullptr;
}, true);

constexpr size_t kEdgeListCapacity = 128;

engine::Vec2 Planar(engine::Vec3 v) { return {v.x, v.y}; }

WoundBehaviour* WoundPainter(PhysicalBehaviour* body) {
  if (!body || !body->living) return nullptr;
  return body->living->woundBehaviour.get();
}

// The erased list is saved and replayed in order; the set beside it keeps the "once
// each" test from walking the list for every pixel.
class ErasureRecord {
 public:
  // Pixels from earlier cuts are loaded first, so a later cut does not record them again. Sorting
  // makes the binary search in Add valid.
  explicit ErasureRecord(AffectedTexture* record) : record_(record) {
    if (record_)
      for (engine::Vec2Int p : record_->pixels) seen_.push_back(Key(p));
    std::sort(seen_.begin(), seen_.end());
  }
  // True means the pixel is new; the mask step hands it to the wound painter just then. Without a
  // record it returns false and nothing is stored or painted.
  bool Add(engine::Vec2Int p) {
    if (!record_) return false;
    uint64_t key = Key(p);
    auto it = std::lower_bound(seen_.begin(), seen_.end(), key);
    if (it != seen_.end() && *it == key) return false;
    seen_.insert(it, key);
    record_->pixels.push_back(p);
    ++record_->removedPixels;
    return true;
  }

 private:
  static uint64_t Key(engine::Vec2Int p) {
    // x fills the upper 32 bits and y the lower, so (3, 5) becomes 3 * 2^32 + 5. The step through
    // uint32_t stops a negative y from spreading its sign bits over x.
    return (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.y);
  }
  AffectedTexture* record_;
  std::vector<uint64_t> seen_;
};

engine::Vec2 PointerWorld() { return Planar(Utility::mousePosition()); }
}  // namespace

void SliceController::Reflect(engine::ComponentType& t) {
  t.Op("CancelCutTweens", &SliceController::CancelCutTweens);
}

void SliceController::Awake() {
  Instance = this;
  active = this;
  _overlapBuf.reserve(kQueryBuffer);
  _uniqueBuf.reserve(kQueryBuffer);
  if (lineRenderer) {
    lineRenderer->SetPositionCount(0);
    lineRenderer->SetEnabled(true);
  }
  // The tool starts switched off; its Update begins once the object is activated.
  gameObject()->SetActive(false);
}

void SliceController::OnDisable() { CancelCutTweens(); }

void SliceController::OnDestroy() {
  CancelCutTweens();
  if (Instance == this) Instance = nullptr;
  if (active == this) active = nullptr;
}

// ---- The stroke

void SliceController::Update() {
  if (GameInput::Down()) {
    if (!Utility::IsPointerOverUIObject()) Press();
  } else if (GameInput::Hold()) {
    Hold();
  } else if (GameInput::Up()) {
    Release();
  }
  if (!_dragging && !_playingCutAnim && lineRenderer && lineRenderer->positionCount() > 0 &&
      engine::Time::time() >= _lineHideAt)
    ClearLine();
}

void SliceController::Press() {
  _armed = false;
  _dragging = false;
  _pressPosWorld = PointerWorld();
  _pressTime = engine::Time::realtimeSinceStartup();
  // Stops a selection rectangle from opening under the stroke; Release sets it back.
  SelectingManager::canWork = false;
}

// The finger has to rest a moment before a stroke starts, anywhere during the hold, so
// that a quick drag stays a drag of the move tool.
void SliceController::Hold() {
  engine::Vec2 b = PointerWorld();
  if (_armed) {
    if (_dragging) {
      _p1 = b;
      DrawLine(_p0, b);
    }
    return;
  }
  float now = engine::Time::realtimeSinceStartup();
  float moved = (b - _pressPosWorld).sqrMagnitude();
  // Compared squared to spare a root: with holdMaxMove 0.2 the limit is 0.04, and a move of 0.3
  // gives 0.09 and restarts the rest from there.
  float limit = holdMaxMove * holdMaxMove;
  if (now - _pressTime >= holdToArmSlice && moved <= limit) {
    if (Utility::IsPointerOverUIObject()) return;
    // The stroke starts where the pointer came to rest, not where it is when the time runs out.
    _p0 = _pressPosWorld;
    _p1 = b;
    _armed = true;
    _dragging = true;
    DrawLine(_p0, b);
    SetToolsFree(false);
    engine::Vec2 screen = GameInput::ScreenPosition();
    if (ToolsManager::Instance) ToolsManager::Instance->ShowCirclePop(screen.x, screen.y);
  } else if (moved > limit) {
    _pressPosWorld = b;
    _pressTime = now;
  }
}

void SliceController::Release() {
  if (_dragging) {
    _dragging = false;
    _armed = false;
    _p1 = PointerWorld();
    SliceAll(_p0, _p1);
    if (animateCut) {
      if (_playingCutAnim) _cutTween.Kill();
      _cutFadeTween.Kill();
      StartCutAnim(_p0, _p1);
    } else {
      _lineHideAt = engine::Time::time() + lineLifeTime;
    }
  } else {
    ClearLine();
  }
  // Runs for a press that never armed too, so no lock outlasts the pointer's release.
  SetToolsFree(true);
  SelectingManager::canWork = true;
  if (ToolsManager::Instance) ToolsManager::Instance->CancelCirclePop();
}

// While a stroke is drawn no drag may start under it and the view stays put.
void SliceController::SetToolsFree(bool free) {
  if (DragTool::Instance) DragTool::Instance->canDrag = free;
  CameraMovement::isMovementBlocked = !free;
}

// ---- The line and its animation

void SliceController::ClearLine() {
  if (lineRenderer) lineRenderer->SetPositionCount(0);
}

void SliceController::DrawLine(engine::Vec2 a, engine::Vec2 b) {
  if (!lineRenderer) return;
  lineRenderer->SetPositionCount(2);
  lineRenderer->SetPosition(0, {a.x, a.y, 0.0f});
  lineRenderer->SetPosition(1, {b.x, b.y, 0.0f});
}

void SliceController::UpdateCutLine(engine::Vec2 tail, engine::Vec2 head) {
  if (!lineRenderer) return;
  if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
  lineRenderer->SetPosition(0, {tail.x, tail.y, 0.0f});
  lineRenderer->SetPosition(1, {head.x, head.y, 0.0f});
}

// A short bright head runs along the stroke, then the tail catches up with it.
void SliceController::StartCutAnim(engine::Vec2 a, engine::Vec2 b) {
  float len = (b - a).magnitude();
  // A stroke without length has no direction, and len could not be divided by, so no tween starts
  // and Update hides the line.
  if (len <= 1e-5f) {
    _playingCutAnim = false;
    return;
  }
  engine::Vec2 dir = (b - a) / len;
  // For a stroke of 4 and a fraction of 0.25 the head is 1 long: at t = 0.5 it spans 1 to 2, and
  // at t = 0.1 the tail is held at 0 with the front at 0.4.
  float headLen = std::max(0.01f, len * engine::Mathf::Clamp(headLengthNormalized, 0.0f, 1.0f));
  _playingCutAnim = true;
  if (lineRenderer) lineRenderer->SetPositionCount(2);
  _lastTail = a;
  // The callbacks hold this reference and test it, because the controller can be destroyed while a
  // tween is pending.
  engine::Ref<SliceController> self = this;
  _cutTween = engine::Tweens::Custom(std::max(1e-4f, cutAnimDuration), this, [self, a, dir, len, headLen] {
    return std::function<void(float)>([self, a, dir, len, headLen](float t) {
      if (!self) return;
      engine::Vec2 head = a + dir * (len * t);
      engine::Vec2 tail = a + dir * std::max(0.0f, len * t - headLen);
      self->_lastTail = tail;
      self->UpdateCutLine(tail, head);
    });
  });
  _cutTween.SetEase(cutAnimEase).SetUpdate(engine::UpdateKind::Unscaled).OnComplete([self, b] {
    if (!self) return;
    self->UpdateCutLine(self->_lastTail, b);
    // The fade starts from the last tail drawn, so there is no jump: with the tail at 3 and the
    // end at 4, k = 0.5 puts it at 3.5.
    engine::Vec2 from = self->_lastTail;
    self->_cutFadeTween = engine::Tweens::Custom(std::max(0.0f, self->cutAnimFadeTime), self.get(), [self, from, b] {
      return std::function<void(float)>([self, from, b](float k) {
        if (!self) return;
        k = engine::Mathf::Clamp(k, 0.0f, 1.0f);
        self->UpdateCutLine(from + (b - from) * k, b);
      });
    });
    self->_cutFadeTween.SetEase(engine::EaseType::Linear).SetUpdate(engine::UpdateKind::Unscaled).OnComplete([self] {
      if (!self) return;
      self->ClearLine();
      self->_playingCutAnim = false;
      self->_cutFadeTween = {};
    });
  });
}

// The flag and the line are reset here by hand, because the fade's completion step, which normally
// does it, may not run.
void SliceController::CancelCutTweens() {
  _cutTween.Kill();
  _cutFadeTween.Kill();
  _cutTween = {};
  _cutFadeTween = {};
  _playingCutAnim = false;
  ClearLine();
}

// ---- The cut

void SliceController::SliceAll(engine::Vec2 a, engine::Vec2 b) {
  _uniqueBuf.clear();
  if (sliceSound) AudioManager::PlayOnManager(sliceSound);
  float length = (b - a).magnitude();
  if (length < minDragDistance) return;
  CollectBodies(a, b);
  // A cut can destroy or clone bodies; the list holds what was found before any of it.
  std::vector<engine::Ref<PhysicalBehaviour>> bodies(_uniqueBuf.begin(), _uniqueBuf.end());
  // The shared buffer is emptied before cutting, so it keeps no pointer to a body that a cut
  // destroys.
  _uniqueBuf.clear();
  for (auto& body : bodies)
    if (body) SliceSingle(body.get(), a, b);
}

void SliceController::CollectBodies(engine::Vec2 a, engine::Vec2 b) {
  engine::Vec2 d = (b - a).normalized();
  float length = (b - a).magnitude();
  engine::Vec2 centre = (a + b) * 0.5f;
  // The box lies along the stroke: from (0, 0) to (3, 4) it is 5 long plus the padding at both
  // ends, centred on (1.5, 2) and turned by about 53 degrees.
  engine::Vec2 size{length + 2.0f * hitboxLengthPadding, hitboxWidth};
  float angle = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg;
  engine::ContactFilter2D filter;
  filter.SetLayerMask(sliceMask);
  _overlapBuf.resize(kQueryBuffer);
  int found = engine::Physics2D::OverlapBox(centre, size, angle, filter, _overlapBuf);
  for (int i = 0; i < found; ++i) AddSliceable(_overlapBuf[static_cast<size_t>(i)]);
  // A full buffer may have left colliders out.
  if (found >= static_cast<int>(kQueryBuffer))
    for (engine::Collider2D* collider : engine::Physics2D::OverlapBoxAll(centre, size, angle, sliceMask))
      AddSliceable(collider);
}

void SliceController::AddSliceable(engine::Collider2D* collider) {
  if (engine::IsNull(collider) || collider->isTrigger()) return;
  auto* body = collider->GetComponentInParent<PhysicalBehaviour>();
  if (engine::IsNull(body) || !body->spriteRenderer || !body->affectedBySlice) return;
  // A body with several colliders, or one found again by the second query, is cut once.
  if (std::find(_uniqueBuf.begin(), _uniqueBuf.end(), body) == _uniqueBuf.end()) _uniqueBuf.push_back(body);
}

void SliceController::SliceSingle(PhysicalBehaviour* body, engine::Vec2 a, engine::Vec2 b) {
  if (engine::IsNull(body)) return;
  engine::Vec2 d = (b - a).normalized();
  // The direction turned a quarter clockwise: a stroke to the right, (1, 0), gives (0, -1). In the
  // calls below, keeping above means keeping the side this normal points to.
  engine::Vec2 n{d.y, -d.x};
  if (auto* bomb = body->GetComponent<BombBehaviour>()) {
    bomb->Explosive();
    return;
  }
  EnsureEditableSprite(body);
  // Without a readable texture there is nothing to erase, so the body stays in one piece and no
  // clone exists yet.
  if (!body->spriteRenderer || !body->spriteRenderer->sprite || !body->spriteRenderer->sprite->texture() ||
      !body->spriteRenderer->sprite->texture()->isReadable())
    return;

  engine::Transform* tr = body->transform();
  engine::GameObject* cloneObject = engine::Instantiate(body->gameObject(), tr->position(), tr->rotation(), tr->parent());
  auto* clone = cloneObject->GetComponent<PhysicalBehaviour>();
  if (clone)
    for (auto& cloth : clone->wearedClothes)
      if (cloth) engine::Object::Destroy(cloth->gameObject());
  if (!clone || !clone->spriteRenderer) {
    engine::Object::Destroy(cloneObject);
    return;
  }
  clone->itemID = -1;

  bool living = static_cast<bool>(body->living);
  // A plain body loses its breakable joints; a living one keeps its joints unless its
  // EntityConnection asks for the connected ones to go.
  if (removeFiniteJointsOnOriginal) {
    if (!living) {
      RemoveFiniteJoints(body, false);
    } else if (auto* connection = body->GetComponent<EntityConnection>(); connection && connection->destroyJointsOnSlice) {
      for (auto& joint : connection->connectedJoints)
        if (joint) engine::Object::Destroy(joint.get());
    }
  }
  if (removeFiniteJointsOnClones) RemoveFiniteJoints(clone, true);
  // The clone needs a texture of its own: the two masks erase opposite sides, and on a shared
  // texture little more than the dead band would remain.
  EnsureEditableSprite(clone);

  std::vector<engine::Vec2Int> bodyEdge, cloneEdge;
  if (paintWoundsAlongCut) {
    bodyEdge.reserve(kEdgeListCapacity);
    cloneEdge.reserve(kEdgeListCapacity);
  }
  // The flag is inverted for the clone, so an opaque pixel outside the dead band ends up in
  // exactly one piece.
  bool bodyKeepsAbove = !keepLowerOnOriginal;
  int bodyKept = ApplyMaskHalfPlane(body, *body->spriteRenderer, a, n, bodyKeepsAbove, deadBand, &bodyEdge,
                                    paintWoundsAlongCut);
  int cloneKept = ApplyMaskHalfPlane(clone, *clone->spriteRenderer, a, n, !bodyKeepsAbove, deadBand, &cloneEdge,
                                     paintWoundsAlongCut);

  // Culling can destroy a piece, so the later steps go through these references and test them.
  engine::Ref<PhysicalBehaviour> bodyRef = body, cloneRef = clone;
  // A living piece is switched off and not destroyed, as is one that asks for it with
  // disableInsteadDestroy.
  bool bodyCulled = CullIfEmpty(body, bodyKept, body->disableInsteadDestroy || living);
  if (!bodyCulled) RebuildCollider(body, body);
  bool cloneCulled = CullIfEmpty(clone, cloneKept, clone->disableInsteadDestroy || living);
  if (!cloneCulled) RebuildCollider(clone, body);

  for (PhysicalBehaviour* piece : {bodyRef.get(), cloneRef.get()}) {
    if (engine::IsNull(piece) || !piece->living || !piece->living->woundBehaviour || !piece->spriteRenderer ||
        !piece->spriteRenderer->sprite)
      continue;
    piece->living->woundBehaviour->woundedTexture = piece->spriteRenderer->sprite->texture();
  }
  if (paintWoundsAlongCut) {
    if (bodyRef && bodyRef->living) PaintEdgeWoundsFromPixels(bodyRef.get(), *bodyRef->spriteRenderer, bodyEdge);
    if (cloneRef && cloneRef->living) PaintEdgeWoundsFromPixels(cloneRef.get(), *cloneRef->spriteRenderer, cloneEdge);
  }
  if (spawnCutParticle) {
    if (bodyRef && bodyRef->living) SpawnCutParticle(bodyRef.get(), *bodyRef->spriteRenderer, a, b, n, bodyKeepsAbove);
    if (cloneRef && cloneRef->living)
      SpawnCutParticle(cloneRef.get(), *cloneRef->spriteRenderer, a, b, n, !bodyKeepsAbove);
  }
  if (!bodyCulled && !cloneCulled) PushApart(bodyRef.get(), cloneRef.get(), n, separationImpulse);
}

bool SliceController::CullIfEmpty(PhysicalBehaviour* piece, int kept, bool deactivate) {
  if (!destroyIfEmpty || !ShouldCullPiece(piece, *piece->spriteRenderer, kept)) return false;
  if (deactivate) piece->gameObject()->SetActive(false);
  else engine::Object::Destroy(piece->gameObject());
  return true;
}

// The collider follows the new outline; a cut limb stops colliding with its own body.
void SliceController::RebuildCollider(PhysicalBehaviour* piece, PhysicalBehaviour* cutBody) {
  AffectedTexture* record = piece->affectedTexture.get();
  // removedPixels counts all recorded cuts of this piece, so several small ones can add up to a
  // rebuild.
  if (!record || record->removedPixels < minPixelsForColliderUpdate) return;
  engine::PolygonCollider2D* collider = ItemAPI::GenerateCollision(piece->gameObject(), false);
  record->affectedCollider = true;
  if (!collider || !cutBody->living) return;
  HumanoidBehaviour* humanoid = cutBody->living->Body();
  if (!humanoid) return;
  // The clone is not a part of the humanoid; for the original, bodyParts and bodyPartsBeh run in
  // parallel, so the part's index finds the collider entry to replace.
  if (piece == cutBody) {
    LivingPart* part = piece->living->livingPart.get();
    auto at = std::find(humanoid->bodyPartsBeh.begin(), humanoid->bodyPartsBeh.end(), part);
    size_t index = static_cast<size_t>(at - humanoid->bodyPartsBeh.begin());
    if (part && at != humanoid->bodyPartsBeh.end() && index < humanoid->bodyParts.size())
      humanoid->bodyParts[index] = collider;
  }
  humanoid->DisableCollision(collider, true);
}

void SliceController::EnsureEditableSprite(PhysicalBehaviour* body) {
  if (!body->affectedTexture) {
    body->affectedTexture = body->gameObject()->AddComponent<AffectedTexture>();
    body->affectedTexture->physicalBehaviour = body;
  }
  if (LivingBehaviour* living = body->living.get()) {
    if (WoundBehaviour* painter = living->woundBehaviour.get()) {
      painter->CreateTextures();
      painter->CreateSprite();
    }
    living->Damage(living->health, true, true, false, 1.0f);
    if (WoundBehaviour* painter = living->woundBehaviour.get(); painter && painter->bone)
      painter->bone->gameObject()->SetActive(false);
  }
  engine::SpriteRenderer* renderer = body->spriteRenderer.get();
  // Keyed by renderer, so a piece cut again keeps its copy while a clone, with a renderer of its
  // own, gets a new one. The mark is set before the checks below, so an unreadable texture is
  // logged once and not tried again.
  if (!renderer || _processed.contains(renderer->GetInstanceID())) return;
  _processed[renderer->GetInstanceID()] = true;
  if (!renderer->sprite || !renderer->sprite->texture()) return;
  engine::Texture2D& texture = *renderer->sprite->texture();
  if (!texture.isReadable()) {
    engine::Log::Error("Texture " + texture.name + " is not readable");
    return;
  }
  std::shared_ptr<engine::Texture2D> copy = Utility::CopyTextureWithSprite(renderer);
  if (!copy) return;
  body->affectedTexture->isTextureCopied = true;
  // Pixels transparent from the start are counted here, so that ShouldCullPiece can leave them out
  // of the total.
  int transparent = 0;
  for (engine::Color32 c : copy->GetPixels32()) transparent += c.a == 0 ? 1 : 0;
  body->affectedTexture->initialTransparentCount = transparent;
}

// On the original, a joint with infinite force and torque limits is kept; a clone loses all its
// joints, since it would otherwise stay tied to whatever the body was joined to.
void SliceController::RemoveFiniteJoints(PhysicalBehaviour* body, bool isClone) {
  for (engine::Joint2D* joint : body->GetComponents<engine::Joint2D>())
    if (isClone || std::isfinite(joint->breakForce()) || std::isfinite(joint->breakTorque()))
      engine::Object::Destroy(joint);
}

bool SliceController::ShouldCullPiece(PhysicalBehaviour* body, const engine::SpriteRenderer& renderer,
                                      int opaqueLeft) const {
  if (opaqueLeft <= 0 || opaqueLeft < minOpaquePixelsToKeep) return true;
  // A sprite of 40 by 20 with 300 pixels transparent from the start has a total of 500; 20 left is
  // 0.04, so the threshold is a fraction of 1 and not a percentage.
  int total = 0;
  if (renderer.sprite) {
    engine::Rect r = renderer.sprite->rect();
    total = static_cast<int>(r.width) * static_cast<int>(r.height);
  }
  if (body->affectedTexture) total -= body->affectedTexture->initialTransparentCount;
  if (total < 2) total = 1;
  return static_cast<float>(opaqueLeft) / static_cast<float>(total) < minOpaquePercentToKeep;
}

void SliceController::PushApart(PhysicalBehaviour* a, PhysicalBehaviour* b, engine::Vec2 normal,
                                float baseImpulse) const {
  if (baseImpulse <= 0.0f) return;
  engine::Vec2 u = normal.normalized();
  auto push = [&](PhysicalBehaviour* piece, float sign) {
    if (engine::IsNull(piece) || !piece->rb) return;
    // Lighter pieces get a weaker push: mass 2 against a full mass of 4 gives weight 0.5, and with
    // minImpulseScale 0.2 the scale is 0.2 + 0.8 * 0.5 = 0.6.
    float weight = engine::Mathf::Clamp(piece->rb->mass() / std::max(lightMassForFullImpulse, 1e-6f), 0.0f, 1.0f);
    float scale = minImpulseScale + (1.0f - minImpulseScale) * weight;
    piece->rb->AddForce(u * (sign * baseImpulse * scale), engine::ForceMode2D::Impulse);
  };
  push(a, -1.0f);
  push(b, 1.0f);
}

engine::Vec2 SliceController::ClosestPointOnSegment(engine::Vec2 a, engine::Vec2 b, engine::Vec2 p) {
  engine::Vec2 ab = b - a;
  float lengthSq = ab.sqrMagnitude();
  if (lengthSq <= 1e-6f) return a;
  // For a = (0, 0), b = (4, 0) and p = (5, 3), 20 / 16 = 1.25 is clamped to 1 and gives b, the
  // nearer end.
  float t = engine::Mathf::Clamp(engine::Vec2::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
  return a + ab * t;
}

// The blood starts just inside the piece, off the cut line.
void SliceController::SpawnCutParticle(PhysicalBehaviour* piece, const engine::SpriteRenderer& renderer,
                                       engine::Vec2 a, engine::Vec2 b, engine::Vec2 normal, bool keepAbove) {
  if (currentParticlesAmount >= static_cast<float>(maxParticles) || !piece->living || !piece->living->woundBehaviour)
    return;
  engine::Vec3 centre = renderer.bounds().center;
  engine::Vec2 q = ClosestPointOnSegment(a, b, {centre.x, centre.y});
  // The largest of the three, so the start point is no nearer to the line than the edge of the
  // dead band that both pieces keep.
  float offset = std::max({deadBand, woundInsideOffset, cutParticleInsideOffset});
  float side = keepAbove ? 1.0f : -1.0f;
  engine::Vec2 u = normal.normalized();
  engine::Vec2 at = q + u * (side * offset);
  piece->living->woundBehaviour->CreateParticle({at.x, at.y, 0.0f}, u * side, 0.0f);
  piece->living->SpawnHitParticle(at, engine::Quaternion::identity());
  currentParticlesAmount += 1.0f;
  engine::Ref<SliceController> self = this;
  engine::Tweens::DelayedCall(kParticleLifetime, [self] {
    if (self) self->currentParticlesAmount -= 1.0f;
  });
}

// ---- The pixels

SliceController::PixelGrid SliceController::PrepareWalk(const engine::SpriteRenderer& renderer) {
  const engine::Sprite& sprite = *renderer.sprite;
  float ppu = sprite.pixelsPerUnit();
  engine::Vec2 pivot = sprite.pivot();
  const engine::Transform* t = renderer.transform();
  // World position of the sprite's lower-left corner and the world step for one pixel in each
  // direction. At 100 pixels per unit with pivot (50, 50), unrotated and at scale 1, the corner is
  // 0.5 left of and below the transform, and a step is 0.01.
  return {Planar(t->TransformPoint({-pivot.x / ppu, -pivot.y / ppu, 0.0f})),
          Planar(t->TransformVector({1.0f / ppu, 0.0f, 0.0f})), Planar(t->TransformVector({0.0f, 1.0f / ppu, 0.0f}))};
}

engine::Vec2 SliceController::PixelCenterToWorld(const engine::SpriteRenderer& renderer, engine::Vec2Int pixel) {
  const engine::Sprite& sprite = *renderer.sprite;
  float ppu = sprite.pixelsPerUnit();
  engine::Vec2 pivot = sprite.pivot();
  return Planar(renderer.transform()->TransformPoint({(static_cast<float>(pixel.x) - pivot.x + 0.5f) / ppu,
                                                      (static_cast<float>(pixel.y) - pivot.y + 0.5f) / ppu, 0.0f}));
}

// Returns the number of opaque pixels left. A sprite that cannot be read returns 0, which
// CullIfEmpty treats as an empty piece.
int SliceController::ApplyMaskHalfPlane(PhysicalBehaviour* body, engine::SpriteRenderer& renderer,
                                        engine::Vec2 linePoint, engine::Vec2 normalUp, bool keepAbove, float band,
                                        std::vector<engine::Vec2Int>* keptEdgePixels, bool buildEdges) {
  if (!renderer.sprite || !renderer.sprite->texture()) return 0;
  const engine::Sprite& sprite = *renderer.sprite;
  engine::Texture2D& texture = *sprite.texture();
  engine::Rect r = sprite.rect();
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  if (h < 1 || w < 1) return 0;
  // The area is given in texture coordinates; the x and y used from here on, and recorded, count
  // from the sprite's own corner.
  engine::RectInt area{static_cast<int>(r.x), static_cast<int>(r.y), w, h};
  std::vector<engine::Color32> colors = texture.GetPixels32(area);
  if (colors.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return 0;
  PixelGrid grid = PrepareWalk(renderer);
  std::vector<char> keep(colors.size(), 0), remove(colors.size(), 0);

  int kept = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      // Pixels already transparent are neither kept nor removed, so earlier cuts do not add to the
      // count or form a new edge.
      if (colors[i].a == 0) continue;
      engine::Vec2 corner = grid.base + grid.stepX * static_cast<float>(x) + grid.stepY * static_cast<float>(y);
      float d = engine::Vec2::Dot(normalUp, corner - linePoint);
      // d is the signed distance along the normal. With a band of 0.02, d = 0.01 stays in both
      // pieces; d = 0.5 stays where keepAbove is true, d = -0.5 in the other. Without a band, a
      // pixel exactly on the line goes to the piece with keepAbove false.
      bool stays = (band > 0.0f && std::abs(d) <= band) || ((d <= 0.0f) != keepAbove);
      keep[i] = stays;
      remove[i] = !stays;
      if (stays) ++kept;
    }

  ErasureRecord record(body ? body->affectedTexture.get() : nullptr);
  WoundBehaviour* painter = WoundPainter(body);
  bool changed = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      if (!remove[i] || colors[i].a == 0) continue;
      colors[i].a = 0;
      changed = true;
      if (record.Add({x, y}) && painter) painter->AddPaintedPixel({x, y});
    }
  // The texture is written back and applied once for the whole cut, and not at all if nothing was
  // erased.
  if (changed) {
    (void)texture.SetPixels32(area, colors);
    (void)texture.Apply();
  }

  if (keptEdgePixels && buildEdges) {
    // A neighbour outside the sprite is not a removed one, so the picture's own border gets no
    // wounds; the edge is where a kept pixel touches one erased in this pass.
    auto removed = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < w && y < h && remove[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (keep[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] &&
            (removed(x - 1, y) || removed(x + 1, y) || removed(x, y - 1) || removed(x, y + 1)))
          keptEdgePixels->push_back({x, y});
  }
  return kept;
}

void SliceController::PaintEdgeWoundsFromPixels(PhysicalBehaviour* body, engine::SpriteRenderer& renderer,
                                                const std::vector<engine::Vec2Int>& edge) {
  WoundBehaviour* painter = WoundPainter(body);
  if (edge.empty() || !painter || !Instance || Instance->woundRadiusPx.empty() || !renderer.sprite) return;
  const std::vector<engine::Vec2Int>& radii = Instance->woundRadiusPx;
  // Spreads the wounds along the edge: if kEdgeWounds were 10, an edge of 95 pixels would step by
  // 9 and get 11 wounds. Short edges step by 1.
  size_t step = std::max<size_t>(edge.size() / kEdgeWounds, 1);
  engine::Rect r = renderer.sprite->rect();
  // No wound radius exceeds a third of the sprite's shorter side, so 30 by 12 allows 4; the floor
  // of 1 serves tiny sprites.
  int cap = std::max(std::min(static_cast<int>(r.width), static_cast<int>(r.height)) / 3, 1);
  for (size_t i = 0; i < edge.size(); i += step) {
    engine::Vec2Int pick = radii[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(radii.size())))];
    engine::Vec2 radius{static_cast<float>(std::min(pick.x, cap)), static_cast<float>(std::min(pick.y, cap))};
    painter->CreateWound(PixelCenterToWorld(renderer, edge[i]), radius, WoundType::Wound, false, nullptr,
                         kEdgeWoundSpread, kEdgeWoundCriticalAlphaLost, 1.0f);
  }
}

}  // namespace game
