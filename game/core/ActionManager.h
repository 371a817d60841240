#pragma once
#include <functional>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "game/core/ContraptionData.h"
#include "game/core/MapPropData.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

class Pin;
class WireBehaviour;

// What play put into the world of one game scene, the undo order, and clearing it all.
// Entries may name objects destroyed since; every reader treats those as absent.
class ActionManager : public engine::Behaviour {
 public:
  using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

  ObjectList createdObjects;
  ObjectList createdDebris;
  ObjectList createdLiving;
  std::vector<engine::Ref<WireBehaviour>> createdWires;
  // The undo order, oldest first.
  ObjectList allObjects;
  std::vector<engine::Ref<Pin>> createdPins;
  std::vector<MapPropData> mapPropsData;
  ObjectList spawnedMapProps;
  ContraptionData customMapContraptionData;
  engine::Vec2 customMapContraptionCenter;
  // Objects of the scene itself: clearing keeps them and switches them on again.
  std::vector<engine::Ref<PhysicalBehaviour>> objectsToReset;
  engine::BoundEvent onWorldCleared;

  // The registry of the current scene; a later one replaces an earlier one.
  static ActionManager* Instance();

  static void Reflect(engine::ComponentType& t);
  void Awake() override;

  // Sweeps that clearing the world runs for objects no list here holds (flying projectiles).
  // Those kinds sit above core; each one's source file adds its sweep when it is linked in
  // (ProjectileBehaviour.cpp).
  static std::vector<std::function<void()>>& WorldSweeps();

  static void AddObject(engine::GameObject* target);
  static void AddWire(const engine::Ref<WireBehaviour>& target);
  static void AddDebris(engine::GameObject* target);
  void RemoveFromHash(engine::GameObject* gameObject);
  void Undo();
  void ClearWorldConfirmation();
  void ClearWorld(bool resetContraption);
  void ClearLiving();
  void ClearDebris();
  void ClearWires();

 private:
  static ActionManager* Expect(const char* operation);
  void DestroyClearableObjects();
  void RespawnMapProps();
  bool RespawnMapContraption();
};

}  // namespace game
