/*
 * Keeps a polygon collider, its drag handles, its edge markers and its outline in agreement. The
 * collider's point list is the source: handles refer to it by index, while markers and outline are
 * worked out from it. When a press lands on a marker, a point is inserted, later handles are
 * renumbered, a handle is made for it and the markers are rebuilt. New markers are not yet placed
 * on their edges, so UpdateLineRendererAndIndicators has to follow CreateIndicators.
 */
#include "game/editors/PolygonColliderEditor.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/Templates.h"
#include "game/core/Utility.h"
#include "game/editors/PolygonHandle.h"

namespace game {

void PolygonColliderEditor::Awake() {
  if (!isInitalized) InitializePolygonCollider();
  UpdateLineRendererAndIndicators();
}

// A new polygon takes its points from the template's first four handles.
void PolygonColliderEditor::InitializePolygonCollider() {
  if (polygonCollider) {
    std::vector<engine::Vec2> points;
    for (size_t i = 0; i < handles.size() && i < 4; ++i)
      if (handles[i]) points.push_back({handles[i]->localPosition().x, handles[i]->localPosition().y});
    // With fewer than three usable handles there is no polygon, so the collider keeps the points
    // it has.
    if (points.size() >= 3) polygonCollider->SetPoints(points);
  }
  CreateIndicators();
  isInitalized = true;
}

void PolygonColliderEditor::CreateIndicators() {
  for (auto& indicator : indicators)
    if (indicator) DestroyImmediate(indicator.get());
  indicators.clear();
  if (!polygonCollider || !indicatorTemplate) return;
  for (size_t i = 0; i < polygonCollider->points().size(); ++i) {
    engine::GameObject* indicator = engine::Instantiate(indicatorTemplate.get(), transform(), false);
    indicator->SetActive(true);
    indicators.push_back(indicator);
  }
}

void PolygonColliderEditor::UpdateLineRendererAndIndicators() {
  if (!polygonCollider) return;
  const std::vector<engine::Vec2>& points = polygonCollider->points();
  size_t n = points.size();
  std::vector<engine::Vec3> world;
  for (engine::Vec2 p : points) world.push_back(transform()->TransformPoint({p.x, p.y, 0}));
  if (lineRenderer && n > 0) {
    // One position more than there are points, so the line returns to its start: four points need
    // five positions.
    lineRenderer->SetPositionCount(static_cast<int>(n + 1));
    for (size_t i = 0; i < n; ++i) lineRenderer->SetPosition(static_cast<int>(i), world[i]);
    lineRenderer->SetPosition(static_cast<int>(n), world[0]);
  }
  for (size_t i = 0; i < indicators.size() && i < n; ++i) {
    if (!indicators[i]) continue;
    // Marker i sits on the edge from point i to the next; with four points, marker 3 wraps round
    // to lie between points 3 and 0.
    engine::Vec3 middle = (world[i] + world[(i + 1) % n]) * 0.5f;
    indicators[i]->transform()->SetPosition({middle.x, middle.y, 0});
  }
}

void PolygonColliderEditor::UpdateLineRenderer() {
  if (!polygonCollider || !lineRenderer) return;
  const std::vector<engine::Vec2>& points = polygonCollider->points();
  if (points.empty()) return;
  // Refreshes the count and the closing position alone; the positions before it are not written
  // here.
  lineRenderer->SetPositionCount(static_cast<int>(points.size() + 1));
  lineRenderer->SetPosition(static_cast<int>(points.size()),
                            transform()->TransformPoint({points[0].x, points[0].y, 0}));
}

void PolygonColliderEditor::Update() {
  if (!engine::Input::GetMouseButtonDown(0) || Utility::IsPointerOverUIObject()) return;
  engine::Vec3 pointer = Utility::mousePosition();
  for (size_t i = 0; i < indicators.size(); ++i) {
    if (!indicators[i] || !indicators[i]->activeInHierarchy()) continue;
    engine::Vec3 at = indicators[i]->transform()->position();
    if (engine::Vec2{at.x - pointer.x, at.y - pointer.y}.magnitude() <= kIndicatorReach) {
      AddNewPoint(static_cast<int>(i), pointer);
      // Leaves the loop at once, because AddNewPoint has just replaced the markers being looped
      // over.
      return;
    }
  }
}

void PolygonColliderEditor::AddNewPoint(int index, engine::Vec3 newPointPosition) {
  if (!polygonCollider) return;
  std::vector<engine::Vec2> points = polygonCollider->points();
  engine::Vec3 local = transform()->InverseTransformPoint(newPointPosition);
  // The point goes after the edge's first end: marker 1 of four points inserts at 2, and marker 3
  // inserts at 4, the end of the list.
  int at = std::clamp(index + 1, 0, static_cast<int>(points.size()));
  points.insert(points.begin() + at, engine::Vec2{local.x, local.y});
  polygonCollider->SetPoints(points);
  // Must come before the new handle exists, or that handle would be shifted as well. For an insert
  // at 2, handles 2 and 3 become 3 and 4.
  ReassignIndices(at);
  if (engine::Transform* handle = CreateHandleForPoint(at))
    if (auto* dragged = handle->gameObject()->GetComponent<PolygonHandle>()) dragged->StartDragging();
  CreateIndicators();
  UpdateLineRendererAndIndicators();
}

void PolygonColliderEditor::ReassignIndices(int startIndex) {
  for (auto& handle : handles) {
    if (!handle) continue;
    auto* point = handle->gameObject()->GetComponent<PolygonHandle>();
    if (point && point->pointIndex >= startIndex) ++point->pointIndex;
  }
}

engine::Transform* PolygonColliderEditor::CreateHandleForPoint(int pointIndex) {
  if (!pointHandleTemplate || !polygonCollider) return nullptr;
  const std::vector<engine::Vec2>& points = polygonCollider->points();
  if (pointIndex < 0 || pointIndex >= static_cast<int>(points.size())) return nullptr;
  engine::Vec3 at = transform()->TransformPoint({points[pointIndex].x, points[pointIndex].y, 0});
  engine::GameObject* object = engine::Instantiate(pointHandleTemplate.get(), at, engine::Quaternion::identity());
  // New handles go at the end whatever their point, so pointIndex, not the place in this list,
  // ties a handle to its point.
  handles.push_back(object->transform());
  object->SetActive(true);
  object->transform()->SetParent(transform(), true);
  if (auto* handle = object->GetComponent<PolygonHandle>()) {
    handle->polygonEditor = this;
    handle->polygonCollider = polygonCollider;
    handle->pointIndex = pointIndex;
  }
  return object->transform();
}

void PolygonColliderEditor::AlignWithExistingCollider() {
  // Old handles and markers go first, since their number may not match the new points.
  for (auto& handle : handles)
    if (handle) DestroyImmediate(handle->gameObject());
  handles.clear();
  for (auto& indicator : indicators)
    if (indicator) DestroyImmediate(indicator.get());
  indicators.clear();
  if (!polygonCollider) return;
  for (size_t i = 0; i < polygonCollider->points().size(); ++i) CreateHandleForPoint(static_cast<int>(i));
  CreateIndicators();
  UpdateLineRendererAndIndicators();
}

}  // namespace game
