#pragma once
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"


namespace game {

// One tiled sprite stretched over the view and moved with a parallax factor, snapped by
// whole tiles so the pattern never shows an edge.
class InfiniteTiledBackground : public engine::Behaviour {
 public:
  float strengthX = 0.5f;  // 1: fixed to the view, 0: fixed to the world
  float strengthY = 0.5f;
  int marginTiles = 2;
  bool fitHeight = false;

  engine::Ref<engine::SpriteRenderer> sr;
  engine::Ref<engine::Camera> cam;
  engine::Vec3 startPos;
  engine::Vec3 startCamPos;
  float tileWidth = 0, tileHeight = 0;

  void ResizeToViewport();

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
