/*
 * Moves a button from its page into the free area and keeps it under the pointer while it is
 * dragged. Awake caches the rectangles, and Dock later points parentRect at the free area, so the
 * drag handlers convert the pointer in the space the button really sits in. One offset taken when
 * the drag begins links OnBeginDrag to OnDrag.
 */
#include "game/core/UIGameButtonBehaviour.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/UIButtonsContent.h"
#include "game/core/UIButtonsManager.h"

namespace game {

void UIGameButtonBehaviour::Reflect(engine::ComponentType& t) { t.Op("TurnScale", &UIGameButtonBehaviour::TurnScale); }

void UIGameButtonBehaviour::Awake() {
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
  if (rectTransform) parentRect = rectTransform->parentRectTransform();
}

bool UIGameButtonBehaviour::IsDocked() const {
  if (!content) return false;
  const auto& docked = content->dockedButtons;
  return std::find(docked.begin(), docked.end(), engine::Ref<UIGameButtonBehaviour>(const_cast<UIGameButtonBehaviour*>(this))) != docked.end();
}

engine::Vec2 UIGameButtonBehaviour::DockedAnchoredPosition() const {
  return rectTransform ? rectTransform->anchoredPosition() : engine::Vec2{};
}

void UIGameButtonBehaviour::TurnScale() {
  // A toggle, so calls must come in pairs: with pressedScale 0.85 the first gives 0.85 and the
  // second 1.
  isPressed = !isPressed;
  float s = isPressed ? pressedScale : 1.0f;
  transform()->SetLocalScale({s, s, 0.0f});
}

bool UIGameButtonBehaviour::IsUnderMovedContent() const {
  return movedContent && transform()->parent() == movedContent->transform();
}

// The button keeps its place on screen: the anchors move to the free area's pivot and the
// position is put back where it was.
void UIGameButtonBehaviour::Dock() {
  if (!movedContent || !rectTransform) return;
  engine::Vec3 world = transform()->position();
  transform()->SetParent(movedContent->transform(), true);
  parentRect = movedContent;
  engine::Vec2 pivot = movedContent->pivot();
  rectTransform->SetAnchors(pivot, pivot);
  transform()->SetPosition(world);
  if (UIButtonsManager::Instance) UIButtonsManager::Instance->DetachButtonFromContent(this);
}

void UIGameButtonBehaviour::DockAt(engine::Vec2 anchoredPosition) {
  // Dock changes the anchors, and an anchored position is measured from them, so it must run
  // before the position is set.
  if (!IsUnderMovedContent()) Dock();
  if (rectTransform) rectTransform->SetAnchoredPosition(anchoredPosition);
}

bool UIGameButtonBehaviour::PointerInParent(const engine::PointerEventData& e, engine::Vec2& local) const {
  return parentRect &&
         engine::RectTransform::ScreenPointToLocalPointInRectangle(parentRect.get(), e.position, e.pressEventCamera, local);
}

void UIGameButtonBehaviour::OnBeginDrag(engine::PointerEventData& e) {
  // Docking first makes the offset valid in the free area: button (100, 40) and pointer (90, 50)
  // give (10, -10), so a pointer at (120, 50) later puts the button at (130, 40).
  if (!IsUnderMovedContent()) Dock();
  engine::Vec2 local;
  if (rectTransform && PointerInParent(e, local)) dragOffset = rectTransform->anchoredPosition() - local;
  if (button) button->SetInteractable(false);
}

void UIGameButtonBehaviour::OnDrag(engine::PointerEventData& e) {
  engine::Vec2 local;
  if (rectTransform && PointerInParent(e, local)) rectTransform->SetAnchoredPosition(local + dragOffset);
}

void UIGameButtonBehaviour::OnEndDrag(engine::PointerEventData&) {
  if (button) button->SetInteractable(true);
}

}  // namespace game
