#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/scene/WorkshopWindow.h"

namespace game {

class WorkshopManager;

// Owns the workshop window for the whole run: it survives scene loads, so the menu and
// every sandbox scene share one window with its card cache and counters.
class WorkshopStateManager : public engine::Behaviour, public WorkshopWindow {
 public:
  static inline WorkshopStateManager* Instance = nullptr;
  static inline bool isLoaded = false;

  engine::Ref<engine::GameObject> workshopObject;
  engine::Ref<WorkshopManager> workshopManager;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void OnDestroy() override;
  void SetWorkshopActive(bool value) override;
};

}  // namespace game
