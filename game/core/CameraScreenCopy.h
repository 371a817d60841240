#pragma once
#include <optional>
#include <vector>

#include "engine/object/Object.h"

namespace game {

class ScreenCopyUser;

// Switches the main camera between the pipeline's renderer 0 and renderer 1, which also
// draws a copy of the screen for distortion effects: renderer 1 only while some effect
// that needs it is active, and only when the pipeline has it.
class CameraScreenCopy {
 public:
  static constexpr int kDefaultRenderer = 0;
  static constexpr int kScreenCopyRenderer = 1;

  static inline std::vector<engine::Ref<ScreenCopyUser>> Users;
  static inline bool initialised = false;
  // The renderer index last given to the camera, -1 for none.
  static inline int appliedIndex = -1;
  static inline std::optional<bool> screenCopyAvailable;

  static bool IsActive() { return UserCount() > 0; }
  static int UserCount() { return static_cast<int>(Users.size()); }

  // The load-time hook, once per start.
  static void Initialise();
  static void Acquire(ScreenCopyUser* user);
  static void Release(ScreenCopyUser* user);
  static void Refresh() { Apply(true); }
  static bool IsScreenCopyAvailable();
  static void Apply(bool force);

  static void ResetForTests();
};

}  // namespace game
