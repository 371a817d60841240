#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class UIButtonsContent;

// One on-screen game button: shrinks while pressed, and can be dragged off its page's
// grid to a free place (docked), where it stays tied to its page.
class UIGameButtonBehaviour : public engine::Behaviour,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
 public:
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> frameImage;
  engine::Ref<UIButtonsContent> content;
  float pressedScale = 0.85f;
  // The free area docked buttons move into.
  engine::Ref<engine::RectTransform> movedContent;
  engine::Ref<engine::Button> button;
  bool isPressed = false;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::RectTransform> parentRect;
  engine::Vec2 dragOffset;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;

  bool IsDocked() const;
  engine::Vec2 DockedAnchoredPosition() const;

  void TurnScale();
  void Dock();
  void DockAt(engine::Vec2 anchoredPosition);

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  bool IsUnderMovedContent() const;
  bool PointerInParent(const engine::PointerEventData& e, engine::Vec2& local) const;
};

}  // namespace game
