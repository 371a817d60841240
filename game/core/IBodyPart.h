#pragma once

namespace game {

class IHumanoid;

// Hook: the muscle that holds a body part in its body, as breaking sees it. Filled by
// LivingPart.
class IBodyPart {
 public:
  virtual ~IBodyPart() = default;
  // Paints the torn joint of a part that broke off.
  virtual void PaintPartConnection() = 0;
  // The body the part belongs to; null when none.
  virtual IHumanoid* Humanoid() const = 0;
};

}  // namespace game
