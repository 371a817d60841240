#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/LineRenderer.h"

namespace game {

// Draws the outline of a hand-made circle (or box) collider every frame, keeps how far a
// circle was moved from where it was made, and places its handles on it.
class DrawCollider : public engine::Behaviour {
 public:
  bool box = false;
  bool circle = true;
  // For a circle: its displacement from where it was created.
  engine::Vec2 offset;
  float ThetaScale = 0.01f;
  float radius = 3.0f;
  int Size = 0;
  engine::Ref<engine::LineRenderer> LineDrawer;
  float Theta = 0.0f;
  engine::Ref<engine::BoxCollider2D> boxCol;
  std::vector<engine::Ref<engine::Transform>> points;

  void Start() override;
  void Update() override;

  void SetOffset(engine::Vec2 value);
  void SetBoxPoints();
  void SetCirclePoints();

 private:
  void DrawCircle();
  void DrawBox();
};

}  // namespace game
