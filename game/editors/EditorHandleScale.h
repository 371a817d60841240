#pragma once

namespace game {

// The scale that keeps an editor handle the same size on screen at any zoom: the main
// camera's orthographic size over the camera controller's starting one, times `factor`,
// clamped. 1 when there is no camera or controller yet.
float EditorHandleScale(float factor, float smallest, float largest);

}  // namespace game
