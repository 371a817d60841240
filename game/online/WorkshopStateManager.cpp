/*
 * Keeps the first instance alive across scene loads as the shared access point to the workshop
 * window, and passes requests to open or close it on.
 */
#include "game/online/WorkshopStateManager.h"

#include "engine/object/Scene.h"
#include "game/online/WorkshopManager.h"

namespace game {

void WorkshopStateManager::Reflect(engine::ComponentType& t) {
  t.Op("SetWorkshopActive", &WorkshopStateManager::SetWorkshopActive);
}

void WorkshopStateManager::Awake() {
  if (isLoaded) {
    // A later copy removes itself before taking Instance, so its OnDestroy leaves the shared
    // pointers of the first one alone.
    Destroy(gameObject());
    return;
  }
  Instance = this;
  WorkshopWindow::active = this;
  isLoaded = true;
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void WorkshopStateManager::OnDestroy() {
  if (WorkshopWindow::active == this) WorkshopWindow::active = nullptr;
  if (Instance != this) return;
  Instance = nullptr;
  // A fresh engine (a new run in tests) may make the owner again.
  isLoaded = false;
}

void WorkshopStateManager::SetWorkshopActive(bool value) {
  if (value) {
    if (workshopObject) workshopObject->SetActive(true);
  } else if (workshopManager) {
    workshopManager->CloseWorkshop();
  }
}

}  // namespace game
