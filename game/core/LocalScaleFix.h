#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

namespace game {

// Undoes mirroring on children that must read the right way round (labels, sockets).
class LocalScaleFix : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> objectsToFixLocalScale;
  // Turned over vertically at every fix, mirrored or not.
  std::vector<engine::Ref<engine::Transform>> objectsToFixY;

  static void Reflect(engine::ComponentType& t);

  void Start() override;
  void Fix();
};

}  // namespace game
