#pragma once
#include <array>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "game/editors/EditorPointer.h"

namespace game {

// The map editor's frame of where the map's camera starts: the view at the start zoom,
// the view at the largest zoom, a label on each, and a zone the size of the start view
// that the player drags to set the start position.
class CameraVisualizer : public engine::Behaviour, public EditorPointerTarget {
 public:
  using Corners = std::array<engine::Vec3, 5>;

  engine::Ref<engine::BoxCollider2D> clickCollider;
  bool isDragging = false;
  engine::Vec3 startMovingOffset;
  engine::Ref<engine::LineRenderer> currentZoomLineRenderer;
  engine::Ref<engine::LineRenderer> maxZoomLineRenderer;
  float maxZoomOffsetX = 21.8f;
  float maxZoomOffsetY = 1.5f;
  Corners currentZoomCorners{};
  Corners maxZoomCorners{};
  engine::Ref<engine::Transform> startZoomLabel;
  engine::Ref<engine::Transform> maxZoomLabel;

  void Start() override;

  void UpdateClickZone();
  void UpdateBounds();
  // Upper-left, upper-right, lower-right, lower-left, upper-left again.
  void CalculateCorners(engine::Vec3 center, float startZoom, float maxZoom, Corners& startCorners,
                        Corners& maxCorners) const;
  static void UpdateLabelPosition(engine::Transform* labelObject, engine::Vec3 position);

  void OnPointerPress(engine::Vec3 pointer) override;
  int PointerPriority() const override { return -1; }
  void OnPointerDrag(engine::Vec3 pointer) override;
  void OnPointerRelease() override;

 private:
  static float Aspect();
  static void Draw(engine::LineRenderer* line, const Corners& corners);
};

}  // namespace game
