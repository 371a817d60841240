#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/AnchoredJoint2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/core/BodyLink.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/DataWire.h"
#include "game/tools/PhaseWireBehaviour.h"
#include "game/tools/SignalCableBehaviour.h"

namespace game {

// Which joint a cable makes between its bodies.
enum class WireType : int32_t { Fixed = 0, Rope = 1, Spring = 2, StraightUnfixed = 3 };
// The role of a straight cable.
enum class WireFunction : int32_t { Default = 0, Signal = 1, DataWire = 2, Bandage = 3, Phase = 4 };

// A cable: a line between two end markers, the first a child of its body, the second a
// child of another body or free in the world. Its type picks the joint between the
// bodies, its function the role of a straight cable. It goes with either end, with its
// joint, and takes its joints and links along.
class WireBehaviour : public engine::Behaviour, public BodyLink {
 public:
  static constexpr float kElectricVisibleVoltage = 0.1f;

  WireType wireType = WireType::Fixed;
  WireFunction wireFunction = WireFunction::Default;
  engine::Ref<SignalCableBehaviour> signalCableBehaviour;
  engine::Ref<PhaseWireBehaviour> phaseWireBehaviour;
  // The logic link of a data cable, may be none.
  engine::Ref<DataWire> dataWire;
  // The index of the cable's template in the cable tool's list.
  int32_t id = 0;
  engine::Ref<engine::LineRenderer> lr;
  engine::Ref<engine::Transform> firstPoint;
  engine::Ref<engine::Transform> secondPoint;
  // The cable is listed in connectedWires of its first end only.
  engine::Ref<PhysicalBehaviour> firstConnectionBehaviour;
  engine::Ref<PhysicalBehaviour> secondConnectionBehaviour;
  engine::Ref<engine::DistanceJoint2D> distanceJoint;
  engine::Ref<engine::SpringJoint2D> springJoint;
  std::vector<engine::Ref<engine::Joint2D>> connectedJoints;
  // Above 0 it is the break force of a fixed cable's joint.
  int32_t breakForce = 0;
  // The rope component draws the line.
  bool drawRope = false;
  bool connected = false;
  bool isConductive = false;
  bool isElectricLinked = false;
  engine::Ref<engine::LineRenderer> electricLine;
  std::shared_ptr<engine::Material> electricMat;
  std::shared_ptr<engine::Texture2D> electricSolidTex;
  std::vector<engine::Vec3> electricPositions;
  engine::Ref<engine::Joint2D> lastConnectedJoint;

  static void Reflect(engine::ComponentType& t);

  bool isSignal() const { return wireFunction == WireFunction::Signal; }
  bool isDataWire() const override { return wireFunction == WireFunction::DataWire; }
  bool isBandage() const { return wireFunction == WireFunction::Bandage; }
  PhysicalBehaviour* SignalTarget() const override { return isSignal() ? secondConnectionBehaviour.get() : nullptr; }
  void LightSignal() override;
  engine::LineRenderer* Line() const override { return lr.get(); }

  void Connect();
  void CheckSignal();
  void ConnectStraight(bool checkSignal);
  static float EndpointVoltage(PhysicalBehaviour* body);
  void UpdateElectricVisual();
  void CreateElectricLine(const std::shared_ptr<engine::Material>& material);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::GameObject* FirstBodyObject() const;
  PhysicalBehaviour* SecondParentBody() const;
  engine::Vec2 FirstAnchor() const;
  engine::Vec2 SecondAnchor() const;
  void AnchorAtMarkers(engine::AnchoredJoint2D& joint);
  PhysicalBehaviour* JoinSecondEnd(engine::Joint2D& joint);
  void ConnectFixed();
  void ConnectRope();
  void ConnectSpring();
  void ConnectByFunction();
  void ConnectBandage();
  void ConnectPhase();
  void AddJoint(engine::Joint2D* joint);
  void LeaveToolLists();
  void RemoveEndJoints(PhysicalBehaviour* body);
  void CopyLineInto(engine::LineRenderer& overlay);
  float LineLength() const;
};

}  // namespace game
