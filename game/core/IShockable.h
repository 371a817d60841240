#pragma once

namespace game {

class EntityConnection;
class PhysicalBehaviour;

// Hook: a body part that electricity shocks and passes on over its joints to the parts
// beside it, as the conductors see it. Filled by EntityConnection.
class IShockable {
 public:
  virtual ~IShockable() = default;
  virtual int ConnectionCount() const = 0;
  // The physical object of the part beyond link `index`; null when the link is gone.
  virtual PhysicalBehaviour* LinkedPhysical(int index) const = 0;
  virtual void ElectricShock(EntityConnection* inputConnection, int shockTime, int damage) = 0;
};

}  // namespace game
