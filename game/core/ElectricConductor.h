#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/IShockable.h"
#include "game/core/MaterialType.h"

namespace game {

class PhysicalBehaviour;

// How much of a voltage a body of this material passes on; 0 for materials that do not
// conduct.
float MaterialConductivity(MaterialType material);

// A body that carries electricity. Sources spread their voltage breadth-first over
// touching bodies, conductive cables and the joints of living bodies; each conductor
// sums what reached it in a physics step and, at its next step, heats, shocks and shows
// the electricity overlay by that sum. Conductors are attached on demand to bodies whose
// material conducts.
class ElectricConductor : public engine::Behaviour {
 public:
  static constexpr float MinVoltage = 0.05f;
  static constexpr const char* OverlayName = "Electricity";

  float conductivity = 0.9f;
  float _currentVoltage = 0.0f;
  float accumulatedThisFrame = 0.0f;
  int pendingShockTime = 0;
  int visitStamp = 0;
  float visitVoltage = 0.0f;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<PhysicalBehaviour> physical;
  // The body part's node in its body, seen through what electricity needs of it.
  engine::Ref<IShockable> entity;
  engine::Ref<engine::SpriteRenderer> sr;
  engine::Ref<engine::SpriteRenderer> overlay;
  std::shared_ptr<engine::Material> overlayMat;

  float currentVoltage() const { return _currentVoltage; }

  // One spread from a source body. With `includeBody` the source's own conductor carries
  // the full voltage; without, its neighbours are reached directly.
  static void Propagate(engine::Rigidbody2D* sourceBody, PhysicalBehaviour* sourcePhysical, float voltage,
                        int shockTime, bool includeBody);
  // The conductor of the body's object, attached when its material conducts; null
  // otherwise.
  static ElectricConductor* FromBody(engine::Rigidbody2D* body);
  static ElectricConductor* FromPhysical(PhysicalBehaviour* physical);

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  static ElectricConductor* Attach(PhysicalBehaviour* physical);
  static void Reach(ElectricConductor* conductor, float incoming, bool applyConductivity);
  static void VisitNeighbours(engine::Rigidbody2D* body, PhysicalBehaviour* physical, IShockable* entity,
                              const ElectricConductor* self, float voltage);
  void UpdateOverlay();
  bool OverlayWanted() const;

  static const int ShaderSpeedID;
  static const int SpriteVisibilityID;
  // Shared by every spread, so a step's spreads allocate nothing once warmed up.
  static inline const engine::ContactFilter2D solidContacts{};
  static inline std::vector<engine::Collider2D*> contactBuffer;
  static inline std::deque<ElectricConductor*> queue;
  static inline std::vector<ElectricConductor*> reached;
  static inline int currentStamp = 0;
};

}  // namespace game
