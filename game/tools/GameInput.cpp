#include "game/tools/GameInput.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {
const engine::Touch* FirstTouch() {
  const auto& touches = engine::Input::touches();
  return touches.empty() ? nullptr : &touches.front();
}

bool Lifted(const engine::Touch& t) {
  return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
}
}  // namespace

// Two fingers that land in the same frame start a pinch (the mouse wheel lands its two
// at once too), never a press: a press would pan the view or count towards a context click.
bool GameInput::Down() {
  if (engine::Input::GetMouseButtonDown(0)) return true;
  const engine::Touch* first = FirstTouch();
  if (!first || first->phase != engine::TouchPhase::Began) return false;
  for (const engine::Touch& t : engine::Input::touches())
    if (&t != first && t.phase == engine::TouchPhase::Began) return false;
  return true;
}

bool GameInput::Hold() {
  if (engine::Input::GetMouseButton(0)) return true;
  for (const engine::Touch& t : engine::Input::touches())
    if (!Lifted(t)) return true;
  return false;
}

// The button is up once the last finger lifts; a finger that stays keeps it held.
bool GameInput::Up() {
  if (engine::Input::GetMouseButtonUp(0)) return true;
  bool anyLifted = false;
  for (const engine::Touch& t : engine::Input::touches()) {
    if (!Lifted(t)) return false;
    anyLifted = true;
  }
  return anyLifted;
}

engine::Vec2 GameInput::ScreenPosition() {
  const engine::Touch* first = FirstTouch();
  return first ? first->position : engine::Input::mousePosition();
}

engine::Vec3 GameInput::WorldPosition() {
  engine::Camera* camera = CameraMovement::mainCamera.get();
  if (!camera) camera = engine::Camera::main();
  engine::Vec2 screen = ScreenPosition();
  if (!camera) return {screen.x, screen.y, 0.0f};
  return camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
}

engine::Touch GameInput::GetFirstTouch() {
  const engine::Touch* first = FirstTouch();
  return first ? *first : engine::Touch{};
}

}  // namespace game
