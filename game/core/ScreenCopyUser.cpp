/*
 * Holds a claim on the camera's screen copy from enable to disable.
 */
#include "game/core/ScreenCopyUser.h"

#include "game/core/CameraScreenCopy.h"

namespace game {

void ScreenCopyUser::OnEnable() { CameraScreenCopy::Acquire(this); }
void ScreenCopyUser::OnDisable() { CameraScreenCopy::Release(this); }

}  // namespace game
