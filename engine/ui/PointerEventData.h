#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Object.h"

namespace engine {

class Camera;
class GameObject;
class Graphic;

// One hit of a UI ray cast, topmost first in a list.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  int sortingOrder = 0;
  int depth = 0;  // draw order within the canvas, higher on top
  bool overlay = true;
  Vec2 screenPosition;
  bool isValid() const { return gameObject.get() != nullptr; }
};

enum class PointerButton { Left, Right, Middle };

// The state of one pointer (the mouse, id -1, or a finger by its id) as handlers see it.
struct PointerEventData {
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vec2 position;
  Vec2 delta;
  Vec2 pressPosition;
  Vec2 scrollDelta;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
  Ref<GameObject> rawPointerPress;  // the object hit at the press
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;
  std::vector<Ref<GameObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0.0f;
  bool used = false;

  // The camera of the canvas that was hit, for screen-to-local conversions.
  Camera* pressEventCamera = nullptr;
  Camera* enterEventCamera = nullptr;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  void Use() { used = true; }
};

}  // namespace engine
