/*
 * Keeps the gizmo on its target by copying the target's position on each update; it starts hidden
 * and SetTarget shows it.
 */
#include "game/editors/MoveToolManager.h"

#include "engine/object/Runtime.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { MoveToolManager::Instance = nullptr; }, true);
}  // namespace

void MoveToolManager::Awake() {
  Instance = this;
  gameObject()->SetActive(false);
}

void MoveToolManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MoveToolManager::Update() {
  if (target) transform()->SetPosition(target->position());
}

void MoveToolManager::SetTarget(engine::Transform* newTarget) {
  target = newTarget;
  // Placed at once so the gizmo does not appear at its old spot before the next Update.
  if (target) transform()->SetPosition(target->position());
  gameObject()->SetActive(true);
}

void MoveToolManager::Hide() {
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

}  // namespace game
