#pragma once
#include <array>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"

namespace game {

// The older item-editor polygon: four fixed corner buttons whose places are its points.
class PolygonEditor : public engine::Behaviour {
 public:
  engine::Ref<engine::PolygonCollider2D> polygonCollider;
  std::array<engine::Ref<engine::Transform>, 4> buttons;
  engine::Ref<engine::LineRenderer> lr;

  void Start() override;
  void Update() override;
};

}  // namespace game
