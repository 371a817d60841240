#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// Takes its parent along when it is destroyed.
class DeleteParentOnDestroy : public engine::Behaviour {
 public:
  void OnDestroy() override;
};

}  // namespace game
