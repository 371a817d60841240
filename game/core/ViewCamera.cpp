#include "game/core/ViewCamera.h"

namespace game {

void ViewCamera::StopFollowing() {
  if (StopHook hook = StopFollowingHook()) {
    hook();
    return;
  }
  if (active) active->SetFollow(nullptr, false);
  else isFollowing = false;
}

// A function-local static, so a hook set from another file's start-up finds it ready.
ViewCamera::StopHook& ViewCamera::StopFollowingHook() {
  static StopHook hook = nullptr;
  return hook;
}

}  // namespace game
