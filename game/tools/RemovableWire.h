#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "game/tools/WireDeleter.h"

namespace game {

// Gives a cable or rope its removal handle and keeps the handle on the line: at the
// middle of a straight line, on the middle vertex of a curve, or at a chosen point.
class RemovableWire : public engine::Behaviour {
 public:
  bool straight = true;
  bool alignToTransform = false;
  engine::Ref<engine::Transform> transformToAlign;
  engine::Ref<engine::GameObject> deleterPrefab;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<WireDeleter> createdDeleter;
  // A handle placed in the template; it is detached so it stays put in the world.
  engine::Ref<WireDeleter> preInitializedDeleter;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void InitializeDeleter();
  void SubInitializeDeleter();
};

}  // namespace game
