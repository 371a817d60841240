/*
 * Shows two camera views as rectangles around this object's position and lets the pointer drag
 * them. UpdateBounds is the hub: it reads both zooms from the map editor, computes the corners,
 * feeds the line renderers, places the labels and, outside a drag, rebuilds the click zone. A
 * press stores the grab offset, drag steps move the object and call UpdateBounds again, and the
 * release unblocks camera movement. Without a map editor both zooms count as 0.
 */
#include "game/editors/CameraVisualizer.h"

#include "engine/base/Strings.h"
#include "engine/render/Camera.h"
#include "game/editors/MapEditor.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {
constexpr float kLabelRise = 0.5f;
}  // namespace

float CameraVisualizer::Aspect() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->aspect() : 1.0f;
}

void CameraVisualizer::Start() {
  for (engine::LineRenderer* line : {currentZoomLineRenderer.get(), maxZoomLineRenderer.get()})
    if (line) {
      line->SetPositionCount(5);
      line->loop = true;
    }
  // Draw gives the points in world space, so the larger frame still follows UpdateBounds after
  // leaving this object.
  if (maxZoomLineRenderer) maxZoomLineRenderer->transform()->SetParent(nullptr, true);
  UpdateClickZone();
  UpdateBounds();
}

// The old zone is destroyed at once, before its replacement is added. Zoom is half the view's
// height: zoom 5 at aspect 1.5 gives a zone 15 wide and 10 high.
void CameraVisualizer::UpdateClickZone() {
  if (clickCollider) DestroyImmediate(clickCollider.get());
  float zoom = MapEditor::Instance ? MapEditor::Instance->GetStartZoom() : 0.0f;
  auto* zone = gameObject()->AddComponent<engine::BoxCollider2D>();
  zone->SetIsTrigger(true);
  zone->SetSize({2 * zoom * Aspect(), 2 * zoom});
  clickCollider = zone;
}

void CameraVisualizer::CalculateCorners(engine::Vec3 center, float startZoom, float maxZoom, Corners& startCorners,
                                        Corners& maxCorners) const {
  float a = Aspect();
  auto rectangle = [&](float zoom, engine::Vec3 shift, Corners& out) {
    float w = zoom * a, h = zoom;
    out = {{{center.x - w, center.y + h, center.z},
            {center.x + w, center.y + h, center.z},
            {center.x + w, center.y - h, center.z},
            {center.x - w, center.y - h, center.z},
            {center.x - w, center.y + h, center.z}}};
    for (auto& corner : out) corner = corner + shift;
  };
  rectangle(startZoom, {}, startCorners);
  // Only this rectangle is shifted. With centre 0,0, zoom 10, aspect 1.5 and the default offsets,
  // its first corner goes from -15,10 to 6.8,11.5.
  rectangle(maxZoom, {maxZoomOffsetX, maxZoomOffsetY, 0}, maxCorners);
}

void CameraVisualizer::Draw(engine::LineRenderer* line, const Corners& corners) {
  if (!line) return;
  line->useWorldSpace = true;
  line->SetPositionCount(5);
  line->SetPositions(corners);
}

void CameraVisualizer::UpdateLabelPosition(engine::Transform* labelObject, engine::Vec3 position) {
  if (labelObject) labelObject->SetPosition(position);
}

void CameraVisualizer::UpdateBounds() {
  MapEditor* editor = MapEditor::Instance;
  float startZoom = editor ? editor->GetStartZoom() : 0.0f;
  float maxZoom = editor ? editor->GetMaxZoom() : 0.0f;
  engine::Vec3 center = transform()->position();
  CalculateCorners(center, startZoom, maxZoom, currentZoomCorners, maxZoomCorners);
  Draw(currentZoomLineRenderer.get(), currentZoomCorners);
  Draw(maxZoomLineRenderer.get(), maxZoomCorners);
  engine::Vec3 startTop = (currentZoomCorners[0] + currentZoomCorners[1]) * 0.5f;
  UpdateLabelPosition(startZoomLabel.get(), {startTop.x, startTop.y + kLabelRise, startTop.z});
  // The largest view's label stands over the unshifted rectangle.
  UpdateLabelPosition(maxZoomLabel.get(), {center.x, center.y + maxZoom + kLabelRise, center.z});
  // The zone sits on the dragged object and moves with it; a rebuild here would destroy the
  // pressed collider mid-drag.
  if (!isDragging) UpdateClickZone();
}

void CameraVisualizer::OnPointerPress(engine::Vec3 pointer) {
  isDragging = true;
  // Keeps the grabbed spot under the pointer: a frame at x 4 pressed at x 3 stores 1, so a drag to
  // x 5 puts it at 6.
  startMovingOffset = transform()->position() - pointer;
  CameraMovement::isMovementBlocked = true;
}

void CameraVisualizer::OnPointerDrag(engine::Vec3 pointer) {
  if (!isDragging) return;
  transform()->SetPosition(pointer + startMovingOffset);
  engine::Vec3 at = transform()->position();
  if (MapEditor* editor = MapEditor::Instance) {
    if (editor->cameraPositionXInput) editor->cameraPositionXInput->SetTextWithoutNotify(engine::Strings::FormatGeneral(at.x));
    if (editor->cameraPositionYInput) editor->cameraPositionYInput->SetTextWithoutNotify(engine::Strings::FormatGeneral(at.y));
  }
  UpdateBounds();
}

void CameraVisualizer::OnPointerRelease() {
  isDragging = false;
  CameraMovement::isMovementBlocked = false;
}

}  // namespace game
