#pragma once
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BodySelection.h"

namespace game {

class PhysicalBehaviour;
class Resizer;

// The selection and the rectangle that makes it: a finger held still on empty world
// opens a screen rectangle that follows it, and every selectable body whose position
// falls inside joins the selection, tinted. It also latches a press that began on the
// interface, so every tool treats the whole press as an interface press.
class SelectingManager : public engine::Behaviour, public BodySelection {
 public:
  // Before every tool: the interface latch of a press must be set when they look.
  static constexpr int kExecutionOrder = -600;
  static constexpr double kHoldSeconds = 0.35;  // real time
  static constexpr float kStillPixels = 12.0f;

  // The green is 50 on purpose: the tint glows.
  engine::Color selectedColor{0.5f, 50.0f, 0.5f, 1.0f};
  engine::Ref<engine::RectTransform> selectRect;
  // Its event camera tests the rectangle (none for an overlay canvas).
  engine::Ref<engine::Canvas> graphicRaycaster;

  static inline SelectingManager* instance = nullptr;
  std::vector<engine::Ref<PhysicalBehaviour>> _selectedObjects;
  // Cleared by the tools that own the pointer for a while (slicing, resizing, photo mode).
  static inline bool canWork = true;
  engine::Ref<engine::Camera> cam;
  bool isSelecting = false;
  engine::Ref<Resizer> resizer;
  engine::Vec3 startMousePosition;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void ClearSelecting();
  static void RestoreColor(PhysicalBehaviour* unit);
  static bool IsSelected(const PhysicalBehaviour* body);

  void StartSelecting();
  void Select();
  void EndSelecting();
  engine::Routine SelectingTimer();

 private:
  void Release();
  void Press();
  engine::Camera* Camera();
  engine::Camera* EventCamera() const;
  engine::Vec2 LocalInParent(engine::Vec2 screen) const;
  void PlaceRectangle(engine::Vec2 screen);
  void SelectInside();

  engine::Coroutine holdTimer_;
  bool timerRunning_ = false;
};

}  // namespace game
