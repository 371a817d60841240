#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "game/items/weapons/BodySlicer.h"

namespace game {

class PhysicalBehaviour;

// The slice tool. The finger rests a moment to arm it, draws a straight stroke, and on
// release every sliceable body the stroke crosses is cut in two along its line: the body
// is cloned and each copy erases its sprite's pixels on one side. Pieces left nearly
// empty go away, colliders follow the new outlines, living parts die and bleed along the
// cut, and the pieces are pushed apart. A body with a bomb explodes instead.
class SliceController : public engine::Behaviour, public BodySlicer {
 public:
  // About this many wounds are painted along one cut edge.
  static constexpr int kEdgeWounds = 250;
  static constexpr float kEdgeWoundSpread = 0.2f;
  static constexpr float kEdgeWoundCriticalAlphaLost = 0.55f;
  static constexpr size_t kQueryBuffer = 256;
  static constexpr float kParticleLifetime = 0.05f;

  static inline SliceController* Instance = nullptr;

  float holdToArmSlice = 0.08f;
  float holdMaxMove = 0.05f;
  engine::AudioClip::Ptr sliceSound;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::LineRenderer> lineRenderer;
  float minDragDistance = 0.06f;
  float lineLifeTime = 0.12f;
  int32_t sliceMask = engine::Physics2D::AllLayers;
  float hitboxWidth = 0.22f;
  float hitboxLengthPadding = 0.2f;
  // With it the cut body keeps the side below the line and the clone the side above.
  bool keepLowerOnOriginal = true;
  // Half-width of the strip along the line that both pieces keep.
  float deadBand = 0.0f;
  float separationImpulse = 0.6f;
  int maxParticles = 10;
  bool spawnCutParticle = true;
  float cutParticleInsideOffset = 0.015f;
  float currentParticlesAmount = 0.0f;
  bool animateCut = true;
  float cutAnimDuration = 0.06f;
  float headLengthNormalized = 0.12f;
  float cutAnimFadeTime = 0.04f;
  engine::EaseType cutAnimEase = engine::EaseType::Linear;
  bool destroyIfEmpty = true;
  int minOpaquePixelsToKeep = 12;
  // Of the opaque pixels the sprite had before any cut.
  float minOpaquePercentToKeep = 0.004f;
  float lightMassForFullImpulse = 1.0f;
  float minImpulseScale = 0.25f;
  int minPixelsForColliderUpdate = 1;
  bool paintWoundsAlongCut = true;
  // Wound sizes in pixels, one picked at random per edge wound.
  std::vector<engine::Vec2Int> woundRadiusPx;
  float woundInsideOffset = 0.01f;
  bool removeFiniteJointsOnClones = true;
  bool removeFiniteJointsOnOriginal = false;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Cuts every sliceable body that the stroke from a to b crosses.
  void SliceAll(engine::Vec2 a, engine::Vec2 b);
  void SliceSingle(PhysicalBehaviour* body, engine::Vec2 a, engine::Vec2 b) override;
  // Gives the body's renderer its own readable copy of its sprite, once per renderer; a
  // living part dies and shows its painted sprite.
  void EnsureEditableSprite(PhysicalBehaviour* body);
  // Every joint of a clone goes; of the cut body only the breakable ones.
  static void RemoveFiniteJoints(PhysicalBehaviour* body, bool isClone);
  bool ShouldCullPiece(PhysicalBehaviour* body, const engine::SpriteRenderer& renderer, int opaqueLeft) const;
  void PushApart(PhysicalBehaviour* a, PhysicalBehaviour* b, engine::Vec2 normal, float baseImpulse) const;
  void SpawnCutParticle(PhysicalBehaviour* piece, const engine::SpriteRenderer& renderer, engine::Vec2 a,
                        engine::Vec2 b, engine::Vec2 normal, bool keepAbove);
  static engine::Vec2 ClosestPointOnSegment(engine::Vec2 a, engine::Vec2 b, engine::Vec2 p);

  void DrawLine(engine::Vec2 a, engine::Vec2 b);
  void UpdateCutLine(engine::Vec2 tail, engine::Vec2 head);
  void StartCutAnim(engine::Vec2 a, engine::Vec2 b);
  void CancelCutTweens();

  struct PixelGrid {
    engine::Vec2 base, stepX, stepY;
  };
  // The world placement of the sprite's pixel grid: pixel (x, y)'s lower-left corner is
  // base + x stepX + y stepY.
  static PixelGrid PrepareWalk(const engine::SpriteRenderer& renderer);
  static engine::Vec2 PixelCenterToWorld(const engine::SpriteRenderer& renderer, engine::Vec2Int pixel);
  // Erases the opaque pixels on the far side of the line through linePoint (normalUp
  // points to the side that stays when keepAbove); a band around the line stays on both
  // sides. Returns how many opaque pixels stay.
  static int ApplyMaskHalfPlane(PhysicalBehaviour* body, engine::SpriteRenderer& renderer, engine::Vec2 linePoint,
                                engine::Vec2 normalUp, bool keepAbove, float band,
                                std::vector<engine::Vec2Int>* keptEdgePixels, bool buildEdges);
  static void PaintEdgeWoundsFromPixels(PhysicalBehaviour* body, engine::SpriteRenderer& renderer,
                                        const std::vector<engine::Vec2Int>& edge);

  bool isDragging() const { return _dragging; }
  bool isArmed() const { return _armed; }
  bool isPlayingCutAnim() const { return _playingCutAnim; }

 private:
  void Press();
  void Hold();
  void Release();
  void ClearLine();
  void SetToolsFree(bool free);
  void CollectBodies(engine::Vec2 a, engine::Vec2 b);
  void AddSliceable(engine::Collider2D* collider);
  // Deactivates or destroys a piece left nearly empty; false when it stays.
  bool CullIfEmpty(PhysicalBehaviour* piece, int kept, bool deactivate);
  void RebuildCollider(PhysicalBehaviour* piece, PhysicalBehaviour* cutBody);

  bool _dragging = false;
  engine::Vec2 _p0, _p1;
  float _lineHideAt = 0.0f;
  bool _playingCutAnim = false;
  engine::TweenHandle _cutTween, _cutFadeTween;
  engine::Vec2 _lastTail;
  engine::Vec2 _pressPosWorld;
  float _pressTime = 0.0f;
  bool _armed = false;

  static inline std::vector<engine::Collider2D*> _overlapBuf;
  static inline std::vector<PhysicalBehaviour*> _uniqueBuf;
  // Renderers already given their own texture, or found unreadable; kept for the run.
  static inline std::unordered_map<engine::InstanceId, bool> _processed;
};

}  // namespace game
