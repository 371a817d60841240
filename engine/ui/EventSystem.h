#pragma once
#include <map>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Routes the pointer to the UI: each frame it casts the mouse and every real finger
// into the canvases and sends enter/exit, down/up/click, begin-drag/drag/end-drag,
// drop and scroll to the handlers found up the parent chain of what was hit. Touches
// that the mouse emulation made are not routed again: the mouse itself is.
// It runs before other behaviours' Update, so "is the pointer over the UI" answers
// for this frame's pointer.
class EventSystem : public Behaviour {
 public:
  static constexpr const char* kTypeName = "EventSystem";
  static constexpr int kMousePointerId = -1;
  int pixelDragThreshold = 10;
  // Screen pixels of scrolling per wheel notch handed to scroll handlers.
  float scrollPixelsPerNotch = 1.0f;

  static void Reflect(ComponentType& t);
  static EventSystem* current();
  // Makes an "EventSystem" object when the scene has none.
  static EventSystem* EnsureExists();

  // Every raycast-target graphic under the point, topmost first: overlay canvases
  // over camera ones, then higher sorting order, then later drawn.
  static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
  // Whether the pointer (the mouse by default, or a finger id) was over a UI graphic
  // when this frame's events were processed.
  bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go);

  // The data kept for a pointer, null when it is not known.
  const PointerEventData* pointerData(int pointerId) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Processes the frame's input now (tests and hosts without a frame loop).
  void Process();

 private:
  PointerEventData& Data(int id);
  void ProcessMouse();
  void ProcessTouches();
  void Cast(PointerEventData& data);
  void Press(PointerEventData& data);
  void Release(PointerEventData& data);
  void Move(PointerEventData& data);
  void Drag(PointerEventData& data);
  void Scroll(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);

  std::map<int, PointerEventData> pointers_;
  Ref<GameObject> selected_;
  int64_t processedFrame_ = -1;
};

}  // namespace engine
