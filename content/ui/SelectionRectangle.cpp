/*
 * Builds a hidden, see-through rectangle with four edge strips on its own canvas, then hands the
 * rectangle and canvas to the selecting manager. The images ignore raycasts, so the frame never
 * takes a press.
 */
#include "content/ui/SelectionRectangle.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/tools/SelectingManager.h"

using namespace engine;

namespace content {

namespace {
const Color kFill{0.35f, 0.9f, 0.45f, 0.18f};
const Color kEdge{0.35f, 0.9f, 0.45f, 0.85f};
constexpr float kEdgeWidth = 2;
// Above the world and the tool bar's canvas, below dialogues.
constexpr int kCanvasOrder = 40;

// The anchors span one side of the frame, so the strip follows its size. The pivot equals
// anchorMin, which makes the thickness grow inwards: the top edge, {0, 1} to {1, 1} with size {0,
// 2}, is as wide as the frame and hangs 2 units down from its top.
void Edge(Transform* frame, Vec2 anchorMin, Vec2 anchorMax, Vec2 size) {
  auto* rt = GameObject::Create("Edge", frame)->AddComponent<RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot({anchorMin.x, anchorMin.y});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition({0, 0});
  auto* line = rt->gameObject()->AddComponent<Image>();
  line->color = kEdge;
  line->raycastTarget = false;
}
}  // namespace

void BuildSelectionRectangle(game::SelectingManager& selecting) {
  Canvas* canvas = Canvas::Create("Selection Canvas", RenderMode::ScreenSpaceOverlay, kCanvasOrder);
  canvas->UpdateRootRect();
  auto* rect = GameObject::Create("Selection Rectangle", canvas->transform())->AddComponent<RectTransform>();
  auto* fill = rect->gameObject()->AddComponent<Image>();
  fill->color = kFill;
  fill->raycastTarget = false;
  Edge(rect->transform(), {0, 0}, {1, 0}, {0, kEdgeWidth});
  Edge(rect->transform(), {0, 1}, {1, 1}, {0, kEdgeWidth});
  Edge(rect->transform(), {0, 0}, {0, 1}, {kEdgeWidth, 0});
  Edge(rect->transform(), {1, 0}, {1, 1}, {kEdgeWidth, 0});
  rect->gameObject()->SetActive(false);
  selecting.selectRect = rect;
  selecting.graphicRaycaster = canvas;
}

}  // namespace content
