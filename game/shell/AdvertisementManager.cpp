#include "game/shell/AdvertisementManager.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

namespace game {

void AdvertisementManager::Awake() {
  if (Instance && Instance != this) {
    Destroy(this);
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void AdvertisementManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AdvertisementManager::CheckTarget() {}

}  // namespace game
