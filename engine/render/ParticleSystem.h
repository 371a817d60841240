#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Random.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleModules.h"
#include "engine/render/Renderer.h"

namespace engine {

class Collider2D;

struct ParticleTrailPoint {
  Vec3 position;
  float age = 0.0f;
};

struct Particle {
  Vec3 position;  // world space, whatever the simulation space
  Vec2 velocity;
  float rotation = 0.0f;  // degrees about z
  float startSize = 1.0f;
  Color startColor = Color::white();
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;
  float pick = 0.0f;  // this particle's choice between two curves or gradients
  bool hasTrail = false;
  std::vector<ParticleTrailPoint> trail;  // oldest first
  float age() const { return startLifetime - remainingLifetime; }
  float normalizedAge() const { return startLifetime > 0 ? age() / startLifetime : 1.0f; }
};

struct ParticleCollisionEvent {
  Vec3 intersection;
  Vec3 normal;
  Vec3 velocity;  // the particle's velocity as it hit
  Ref<Collider2D> collider;
};

// Particles simulated on the CPU and drawn as quads (plus trails) through the queue.
// Collisions query the physics world each step; after the step, OnParticleCollision
// runs on every hit collider's object with this system's object, and on this system's
// object with each hit object. GetCollisionEvents reads the step's hits.
class ParticleSystem : public Renderer {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";
  // A step longer than this is split, so a long frame cannot tunnel through colliders.
  static constexpr float kMaxStep = 0.1f;

  ParticleSystem();
  ParticleSystem(const ParticleSystem& other);
  ParticleSystem& operator=(const ParticleSystem& other);

  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleColorOverLifetimeModule colorOverLifetime;
  ParticleSizeOverLifetimeModule sizeOverLifetime;
  ParticleTrailModule trails;
  ParticleTextureSheetModule textureSheetAnimation;
  ParticleCollisionModule collision;
  // Runs when the stop action is Callback.
  Event<> onSystemStopped;

  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits at once, playing or not.
  void Emit(int count);
  // Advances the simulation by `seconds` (before the simulation speed).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool isEmitting() const { return playing_ && emitting_; }
  // Seconds into the current cycle.
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  void SetParticles(std::vector<Particle> particles);

  // The last step's hits on colliders of `other` (all hits when null).
  int GetCollisionEvents(GameObject* other, std::vector<ParticleCollisionEvent>& out) const;
  // The direction cone, box and edge shapes emit along, in world space.
  Vec2 EmissionAxis() const;
  // Seeds this system's own random stream.
  void SetRandomSeed(uint32_t seed) { random_.Seed(seed); }

  void Awake() override;
  void Update() override;
  Bounds bounds() const override;
  void Emit(RenderQueue& queue) override;

 private:
  struct Hit {
    size_t particle;
    ParticleCollisionEvent event;
  };
  void Step(float dt);
  void FollowTransform();
  void AgeAndMove(float dt, std::vector<Vec3>* from);
  void Collide(std::vector<Vec3>& from);
  void RunEmission(float dt);
  void EmitOne();
  void UpdateTrails(float dt);
  void FinishStop();
  void DeliverCollisions();
  template <typename Fn>
  void ForSelfAndChildren(bool withChildren, Fn fn);
  float StepScale() const;
  void EmitTrails(RenderQueue& queue);

  std::vector<Particle> particles_;
  std::vector<ParticleCollisionEvent> events_;
  std::vector<size_t> burstFired_;
  RandomGenerator random_;
  Affine2 lastFrame_;
  bool frameKnown_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  bool stopPending_ = false;
  float time_ = 0.0f;
  float delayLeft_ = 0.0f;
  float emitDebt_ = 0.0f;
};

}  // namespace engine
