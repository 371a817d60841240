#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/tools/SignalCableBehaviour.h"

namespace game {

// The role of a straight cable.
enum class WireFunction : int32_t { Default = 0, Signal = 1, DataWire = 2, Bandage = 3, Phase = 4 };

// A cable between two physical objects. So far the fields other parts read and leaving
// the registry and its first end when destroyed.
class WireBehaviour : public engine::Behaviour {
 public:
  WireFunction wireFunction = WireFunction::Default;
  // Index of the cable's template in the cable tool's list; saved with the cable.
  int32_t id = 0;
  // End markers: the first is a child of the first body, the second a child of the
  // second body or free in the world.
  engine::Ref<engine::Transform> firstPoint;
  engine::Ref<engine::Transform> secondPoint;
  // The cable is listed in connectedWires of its first end only.
  engine::Ref<PhysicalBehaviour> firstConnectionBehaviour;
  engine::Ref<PhysicalBehaviour> secondConnectionBehaviour;
  engine::Ref<SignalCableBehaviour> signalCableBehaviour;
  engine::Ref<engine::DistanceJoint2D> distanceJoint;
  bool isConductive = false;
  bool isElectricLinked = false;
  bool isLocallyDisabledDisplay = false;

  bool isSignal() const { return wireFunction == WireFunction::Signal; }
  bool isDataWire() const { return wireFunction == WireFunction::DataWire; }

  void OnDestroy() override;
};

}  // namespace game
