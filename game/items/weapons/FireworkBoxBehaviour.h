#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "game/items/weapons/BombBehaviour.h"

namespace game {

// A box that launches a salvo of firework rockets from its fire points, once.
class FireworkBoxBehaviour : public engine::Behaviour {
 public:
  int fireworkAmount = 0;
  float fireRate = 0.5f;  // seconds between launches
  std::vector<engine::Ref<engine::Transform>> firePoints;
  engine::Ref<engine::GameObject> fireworkPrefab;
  engine::Ref<BombBehaviour> bombBehaviour;
  bool isEnabled = false;
  engine::Ref<engine::Collider2D> thisCollider;

  static void Reflect(engine::ComponentType& t);

  void Interact();

  void Awake() override;

 private:
  engine::Routine Salvo();
  void Launch();
};

}  // namespace game
