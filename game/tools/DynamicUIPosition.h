#pragma once
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Moves a panel between two places per preset (only x and y are used).
class DynamicUIPosition : public engine::Behaviour {
 public:
  struct Presets {
    engine::Vec3 startPosition;
    engine::Vec3 newPosition;
  };

  std::vector<Presets> presets;
  int currentPreset = 0;
  // Not read by the operations; each preset has its own.
  engine::Vec3 newPosition;
  engine::Ref<engine::RectTransform> rectTransform;
  bool isPositionChanged = false;

  static void Reflect(engine::ComponentType& t);

  void ChangePosition();
  void BackPosition();
  void SetPreset(int id);

 private:
  const Presets* Current() const;
  void MoveTo(engine::Vec3 position);
};

}  // namespace game
