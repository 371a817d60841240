/*
 * Joins two end markers as a cable, keeps the line drawn between them and takes everything apart
 * again when the cable goes. Connect picks the joint by wire type, records the second body and,
 * for a conductive cable, links both bodies electrically; straight cables get no joint and act by
 * their function instead. Update then watches the markers and the last joint and destroys the
 * cable when one is lost, and LateUpdate lays an electric overlay on a live cable.
 * firstConnectionBehaviour is expected to be set before Connect, which finds only the second body
 * itself.
 */
#include "game/tools/WireBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/ComponentRegistry.h"
#include "engine/physics/FixedJoint2D.h"
#include "game/core/ActionManager.h"
#include "game/core/ElectricConductor.h"
#include "game/core/ElectricLinks.h"
#include "game/core/ElectricSource.h"
#include "game/core/GlobalVars.h"
#include "game/core/Interactable.h"
#include "game/core/SignalAPI.h"
#include "game/core/SignalSource.h"
#include "game/items/devices/DataWire.h"
#include "game/living/LivingBehaviour.h"
#include "game/tools/PhaseWireBehaviour.h"
#include "game/tools/Rope.h"
#include "game/tools/SignalCableBehaviour.h"
#include "game/tools/ToolsManager.h"

namespace game {

namespace {
constexpr float kSpringFrequency = 3.0f;
constexpr float kSpringDampingRatio = 1.0f;
// A spring's texture repeats once per this many units of its length at connection.
constexpr float kSpringTileLength = 2.0f;
const engine::Vec4 kElectricTiling{1.8f, 0.5f, 0.0f, 0.0f};
constexpr float kElectricScale = 0.72f;

engine::Vec2 Planar(engine::Vec3 v) { return {v.x, v.y}; }

template <typename T>
void EraseRef(std::vector<engine::Ref<T>>& list, const T* item) {
  std::erase_if(list, [&](const engine::Ref<T>& r) { return r.get() == item; });
}

// Removes a single entry: a rope with both ends on one body is listed there twice, and OnDestroy
// asks for removal once per end.
template <typename T>
void EraseOne(std::vector<engine::Ref<T>>& list, const engine::Ref<T>& item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

void WireBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Connect", &WireBehaviour::Connect);
}

void WireBehaviour::Awake() {
  if (!lr) lr = GetComponent<engine::LineRenderer>();
}

engine::GameObject* WireBehaviour::FirstBodyObject() const {
  engine::Transform* parent = firstPoint ? firstPoint->parent() : nullptr;
  return parent ? parent->gameObject() : nullptr;
}

PhysicalBehaviour* WireBehaviour::SecondParentBody() const {
  engine::Transform* parent = secondPoint ? secondPoint->parent() : nullptr;
  return parent ? parent->GetComponent<PhysicalBehaviour>() : nullptr;
}

// Needs a parented first marker; Connect makes sure of that before any joint is made. The result
// is in the parent's local space, as joint anchors are.
engine::Vec2 WireBehaviour::FirstAnchor() const {
  return Planar(firstPoint->parent()->InverseTransformPoint(firstPoint->position()));
}

// A free end is anchored in the world.
engine::Vec2 WireBehaviour::SecondAnchor() const {
  engine::Transform* parent = secondPoint->parent();
  return Planar(parent ? parent->InverseTransformPoint(secondPoint->position()) : secondPoint->position());
}

void WireBehaviour::AddJoint(engine::Joint2D* joint) {
  connectedJoints.push_back(joint);
  lastConnectedJoint = joint;
}

void WireBehaviour::Connect() {
  // Such a cable is only hidden; its joint and links are still made below.
  if (firstConnectionBehaviour && firstConnectionBehaviour->isWiresDisabled) gameObject()->SetActive(false);
  if (!firstPoint || !secondPoint || !FirstBodyObject()) {
    connected = true;  // nothing to hold: the frame step removes the cable
    return;
  }
  // Runs before the electrical link, which needs the second body that the connect steps record.
  switch (wireType) {
    case WireType::Fixed: ConnectFixed(); break;
    case WireType::Rope: ConnectRope(); break;
    case WireType::Spring: ConnectSpring(); break;
    case WireType::StraightUnfixed:
      ConnectStraight(wireFunction != WireFunction::DataWire);
      // Follows ConnectStraight, which records the second body that bandage and phase cables need.
      ConnectByFunction();
      break;
  }
  if (isConductive && !isElectricLinked && firstConnectionBehaviour && secondConnectionBehaviour) {
    ElectricLinks::Link(firstConnectionBehaviour, secondConnectionBehaviour);
    // OnDestroy unlinks only when this is set, which keeps links and unlinks paired.
    isElectricLinked = true;
  }
  connected = true;
}

// With a free end the joint holds the first body to the world where it is.
void WireBehaviour::ConnectFixed() {
  auto* joint = FirstBodyObject()->AddComponent<engine::FixedJoint2D>();
  joint->SetAutoConfigureConnectedAnchor(true);
  if (!secondPoint->parent()) {
    joint->SetEnableCollision(true);
  } else if (PhysicalBehaviour* second = SecondParentBody()) {
    joint->SetConnectedBody(second->rb.get());
    secondConnectionBehaviour = second;
  }
  // Zero or less leaves the joint's own default limit in place.
  if (breakForce > 0) joint->SetBreakForce(static_cast<float>(breakForce));
  AddJoint(joint);
}

// Rope and spring joints pull between the two markers, a free one in the world.
void WireBehaviour::AnchorAtMarkers(engine::AnchoredJoint2D& joint) {
  joint.SetEnableCollision(true);
  joint.SetAutoConfigureConnectedAnchor(false);
  joint.SetAnchor(FirstAnchor());
  joint.SetConnectedAnchor(SecondAnchor());
}

// The joint takes the body the second marker hangs on; a physical one becomes the
// cable's second end.
PhysicalBehaviour* WireBehaviour::JoinSecondEnd(engine::Joint2D& joint) {
  engine::Transform* parent = secondPoint->parent();
  if (!parent) return nullptr;
  // A plain rigid body is enough to hold the joint, but only a PhysicalBehaviour is recorded;
  // without one the caller gets null and skips the second body's joint list and the signal check.
  joint.SetConnectedBody(parent->GetComponent<engine::Rigidbody2D>());
  PhysicalBehaviour* second = SecondParentBody();
  if (!second) return nullptr;
  joint.SetConnectedBody(second->rb.get());
  secondConnectionBehaviour = second;
  return second;
}

void WireBehaviour::ConnectRope() {
  auto* joint = FirstBodyObject()->AddComponent<engine::DistanceJoint2D>();
  AnchorAtMarkers(*joint);
  // Limits only the greatest distance, so the rope can go slack when its ends come closer.
  joint->SetMaxDistanceOnly(true);
  distanceJoint = joint;
  if (firstConnectionBehaviour) firstConnectionBehaviour->connectedDistanceJoints.push_back(joint);
  if (PhysicalBehaviour* second = JoinSecondEnd(*joint)) {
    second->connectedDistanceJoints.push_back(joint);
    CheckSignal();
  }
  if (auto* rope = GetComponent<Rope>()) {
    rope->lineRendererPoints = {firstPoint, secondPoint};
    rope->distanceJoint = joint;
    rope->SetEnabled(true);
  }
  AddJoint(joint);
  // Stops Update from writing the two end positions into the line.
  drawRope = true;
}

void WireBehaviour::ConnectSpring() {
  auto* joint = FirstBodyObject()->AddComponent<engine::SpringJoint2D>();
  AnchorAtMarkers(*joint);
  joint->SetDampingRatio(kSpringDampingRatio);
  joint->SetFrequency(kSpringFrequency);
  springJoint = joint;
  if (firstConnectionBehaviour) firstConnectionBehaviour->connectedSpringJoints.push_back(joint);
  if (lr) lr->textureScale = {LineLength() / kSpringTileLength, 1.0f};
  if (PhysicalBehaviour* second = JoinSecondEnd(*joint)) {
    second->connectedSpringJoints.push_back(joint);
    CheckSignal();
  }
  AddJoint(joint);
}

// Sums the segments between neighbouring points, so a line with fewer than two points has length
// 0; lr must be set.
float WireBehaviour::LineLength() const {
  float length = 0.0f;
  for (int i = 1; i < lr->positionCount(); ++i) length += (lr->GetPosition(i) - lr->GetPosition(i - 1)).magnitude();
  return length;
}

void WireBehaviour::ConnectStraight(bool checkSignal) {
  if (!firstPoint->parent() || !secondPoint->parent()) return;
  PhysicalBehaviour* second = SecondParentBody();
  if (!second) return;
  secondConnectionBehaviour = second;
  if (checkSignal) CheckSignal();
}

// Special straight cables live in the switchboard's lists, hidden with their kind.
void WireBehaviour::ConnectByFunction() {
  // Without a switchboard the cable joins no list and stays as visible as it was.
  ToolsManager* tools = ToolsManager::Instance;
  switch (wireFunction) {
    case WireFunction::Signal:
      if (!tools) break;
      tools->unlimitedActivationWires.push_back(this);
      if (!tools->isVisibleUnlimitedActivationWires) gameObject()->SetActive(false);
      break;
    case WireFunction::DataWire:
      if (tools) {
        tools->dataWires.push_back(this);
        if (!tools->isVisibleDataWire) gameObject()->SetActive(false);
      }
      if (!dataWire) dataWire = GetComponent<DataWire>();
      if (dataWire) dataWire->OnConnect();
      break;
    case WireFunction::Bandage: ConnectBandage(); break;
    case WireFunction::Phase: ConnectPhase(); break;
    case WireFunction::Default: break;
  }
}

// A bandage needs a body at both ends; it has nothing to stop otherwise. Each end that
// is a living part stops bleeding there (only there: the rest of its limb bleeds on),
// a bandage looped onto one part once.
void WireBehaviour::ConnectBandage() {
  PhysicalBehaviour* first = firstConnectionBehaviour.get();
  PhysicalBehaviour* second = secondConnectionBehaviour.get();
  if (!first || !second) {
    Destroy(gameObject());
    return;
  }
  if (first != second)
    if (auto* part = first->GetComponent<LivingBehaviour>()) part->StopBleedingHere(false);
  if (auto* part = second->GetComponent<LivingBehaviour>()) part->StopBleedingHere(false);
}

void WireBehaviour::ConnectPhase() {
  // An incomplete phase cable is not listed and connects nothing, but it is not destroyed as a
  // bandage would be.
  if (!firstConnectionBehaviour || !secondConnectionBehaviour || !phaseWireBehaviour) return;
  if (ToolsManager* tools = ToolsManager::Instance) {
    tools->phaseWires.push_back(this);
    if (!tools->isVisiblePhaseWires) gameObject()->SetActive(false);
  }
  phaseWireBehaviour->Connect(firstConnectionBehaviour.get(), secondConnectionBehaviour.get());
}

void WireBehaviour::LightSignal() {
  if (SignalCableBehaviour* cable = signalCableBehaviour.get()) cable->TurnLight();
}

// A new signal cable from a switched-on source switches its target on at once.
void WireBehaviour::CheckSignal() {
  if (!isSignal() || !firstConnectionBehaviour || !secondConnectionBehaviour) return;
  auto* source = firstConnectionBehaviour->GetComponent<SignalSource>();
  if (!source || !source->isActivated) return;
  auto* target = secondConnectionBehaviour->GetComponent<Interactable>();
  if (!target) return;
  // A target that is already on gets no second signal, yet the cable still lights up.
  if (!target->isActivated) SignalAPI::CreateDirectlySignal(target, false);
  if (signalCableBehaviour) signalCableBehaviour->TurnLight();
}

void WireBehaviour::Update() {
  if (!drawRope && lr && lr->positionCount() >= 2) {
    if (firstPoint) lr->SetPosition(0, firstPoint->position());
    if (secondPoint) lr->SetPosition(1, secondPoint->position());
  }
  // The joint reference reads as null once the joint is destroyed, for instance together with the
  // first body. A straight cable never has one, so its missing joint must not count as a loss.
  bool jointLost = !lastConnectedJoint && wireType != WireType::StraightUnfixed;
  // The connected flag protects a cable whose Connect has not run, as it has no joint yet.
  if (connected && (!firstPoint || !secondPoint || jointLost)) Destroy(gameObject());
}

void WireBehaviour::LateUpdate() {
  // Works after Update has moved the line, so the overlay copies this frame's positions.
  if (isElectricLinked) UpdateElectricVisual();
}

// A conductor wins over a source on the same body, even at zero voltage; a disabled source counts
// as 0.
float WireBehaviour::EndpointVoltage(PhysicalBehaviour* body) {
  if (!body) return 0.0f;
  if (auto* conductor = body->GetComponent<ElectricConductor>()) return conductor->currentVoltage();
  if (auto* source = body->GetComponent<ElectricSource>(); source && source->isEnabled) return source->voltage;
  return 0.0f;
}

void WireBehaviour::UpdateElectricVisual() {
  // The higher end decides: with 0 on one body and 12 on the other, v is 12.
  float v = std::max(EndpointVoltage(firstConnectionBehaviour.get()), EndpointVoltage(secondConnectionBehaviour.get()));
  bool wanted = v > kElectricVisibleVoltage && lr && lr->enabled();
  // The overlay is built the first time it is wanted and afterwards only switched on and off.
  // Without the global material nothing is built, and the next frame tries again.
  if (!electricLine) {
    GlobalVars* vars = GlobalVars::Instance();
    if (!wanted || !vars || !vars->electricityMaterial) return;
    CreateElectricLine(vars->electricityMaterial);
  }
  electricLine->SetEnabled(wanted);
  if (!wanted) return;
  CopyLineInto(*electricLine);
  if (GlobalVars* vars = GlobalVars::Instance())
    electricMat->SetFloat("_ElectricitySpeed", vars->electricShaderSpeed + v * vars->electricShaderSpeedPerVolt);
}

void WireBehaviour::CopyLineInto(engine::LineRenderer& overlay) {
  // The buffer is kept between frames and resized only when the point count changes.
  if (electricPositions.size() != static_cast<size_t>(lr->positionCount()))
    electricPositions.resize(static_cast<size_t>(lr->positionCount()));
  for (int i = 0; i < lr->positionCount(); ++i) electricPositions[static_cast<size_t>(i)] = lr->GetPosition(i);
  overlay.SetPositions(electricPositions);
  overlay.SetSortingLayerID(lr->sortingLayerID());
  overlay.sortingOrder = lr->sortingOrder + 1;
}

void WireBehaviour::CreateElectricLine(const std::shared_ptr<engine::Material>& material) {
  auto* child = engine::GameObject::Create("Electricity", transform());
  auto* line = child->AddComponent<engine::LineRenderer>();
  line->useWorldSpace = lr->useWorldSpace;
  line->loop = lr->loop;
  line->widthCurve = lr->widthCurve;
  line->widthMultiplier = lr->widthMultiplier;
  line->SetStartColor(engine::Color::white());
  line->SetEndColor(engine::Color::white());
  line->textureMode = engine::LineTextureMode::Tile;
  // Each cable has its own copy, since the speed set every frame depends on its voltage and would
  // otherwise change for the other cables too.
  electricMat = std::make_shared<engine::Material>(*material);
  const std::shared_ptr<engine::Material>& own = lr->sharedMaterial();
  std::shared_ptr<engine::Texture> mainTexture;
  if (own && own->HasProperty("_MainTex")) mainTexture = own->GetTexture("_MainTex");
  // Without a texture of its own the cable's start colour fills a single opaque pixel, so the
  // overlay still has the cable's colour.
  if (!mainTexture) {
    engine::Color c = lr->startColor();
    auto solid = engine::Texture2D::Create(1, 1);
    if (solid) {
      electricSolidTex = *solid;
      electricSolidTex->SetPixel(0, 0, {c.r, c.g, c.b, 1.0f});
      electricSolidTex->Apply();
      mainTexture = electricSolidTex;
    }
  }
  electricMat->SetTexture("_MainTex", mainTexture);
  electricMat->SetVector("_Tiling", kElectricTiling);
  electricMat->SetFloat("_ElectricityScale", kElectricScale);
  line->SetSharedMaterial(electricMat);
  electricLine = line;
}

void WireBehaviour::OnDestroy() {
  electricMat.reset();
  electricSolidTex.reset();
  // The joints are components of the first body, not of the cable, so they would outlive it if not
  // destroyed here.
  for (auto& joint : connectedJoints)
    if (joint) Destroy(joint.get());
  connectedJoints.clear();
  if (ActionManager* registry = ActionManager::Instance()) registry->RemoveFromHash(gameObject());
  if (isElectricLinked) ElectricLinks::Unlink(firstConnectionBehaviour, secondConnectionBehaviour);
  if (PhysicalBehaviour* first = firstConnectionBehaviour.get()) {
    EraseRef(first->connectedWires, this);
    RemoveEndJoints(first);
  }
  if (PhysicalBehaviour* second = secondConnectionBehaviour.get()) RemoveEndJoints(second);
  LeaveToolLists();
  // The markers belong to the cable: a free one would be left in the world for good.
  for (auto* marker : {firstPoint.get(), secondPoint.get()})
    if (marker) Destroy(marker->gameObject());
}

// By handle: the joint lives on the first body and is already gone when that body is.
void WireBehaviour::RemoveEndJoints(PhysicalBehaviour* body) {
  // A zero id means this kind of joint was never made; a fixed or straight cable has neither.
  if (distanceJoint.id()) EraseOne(body->connectedDistanceJoints, distanceJoint);
  if (springJoint.id()) EraseOne(body->connectedSpringJoints, springJoint);
}

void WireBehaviour::LeaveToolLists() {
  // The switchboard may be destroyed before the cable, and its lists go with it.
  ToolsManager* tools = ToolsManager::Instance;
  if (!tools) return;
  // Erasing a cable that never joined a list, such as a signal rope, changes nothing.
  if (isSignal()) EraseRef(tools->unlimitedActivationWires, this);
  if (isDataWire()) EraseRef(tools->dataWires, this);
  if (wireFunction == WireFunction::Phase) EraseRef(tools->phaseWires, this);
}

}  // namespace game
