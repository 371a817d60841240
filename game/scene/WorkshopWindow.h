#pragma once

namespace game {

// Opens the workshop window from the spawn menu and the main menu. The window's owner
// (WorkshopStateManager, game/online) lies above both: it derives from this class and
// sets `active` in Awake and clears it in OnDestroy.
class WorkshopWindow {
 public:
  static inline WorkshopWindow* active = nullptr;

  virtual ~WorkshopWindow() = default;
  virtual void SetWorkshopActive(bool value) = 0;
};

}  // namespace game
