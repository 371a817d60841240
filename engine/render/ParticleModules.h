#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/render/MinMaxGradient.h"

namespace engine {

class Material;
class Sprite;

enum class ParticleSimulationSpace { Local, World };
// What happens once a stopped system has no particles left.
enum class ParticleStopAction { None, Disable, Destroy, Callback };
enum class ParticleShapeType { Circle, Cone, Box, Edge };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
enum class TextureSheetMode { Grid, Sprites };

// The tuning of a particle system, one struct per module, with the defaults a new
// system starts with. Lifetimes and durations are seconds, angles degrees.
struct ParticleMainModule {
  float duration = 5.0f;
  bool loop = true;
  float startDelay = 0.0f;
  MinMaxCurve startLifetime = 5.0f;
  MinMaxCurve startSpeed = 5.0f;
  MinMaxCurve startSize = 1.0f;
  MinMaxCurve startRotation = 0.0f;
  MinMaxGradient startColor;
  // Multiplies the physics gravity.
  MinMaxCurve gravityModifier = 0.0f;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1.0f;
  int maxParticles = 1000;
  bool playOnAwake = true;
  ParticleStopAction stopAction = ParticleStopAction::None;
  static constexpr int kMaxParticlesLimit = 100000;
};

struct ParticleBurst {
  float time = 0.0f;
  MinMaxCurve count = 30.0f;
  int cycleCount = 1;  // 0 repeats for the whole cycle
  float repeatInterval = 0.01f;
  float probability = 1.0f;
};

struct ParticleEmissionModule {
  bool enabled = true;
  // Particles per second, read over the system's cycle (0..1).
  MinMaxCurve rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
};

// Where particles start and which way they fly. Cone, box and edge shapes emit along
// the system's axis: its forward (z) axis when the object is turned into the x-y plane
// (as a look rotation towards a direction does), else its up axis.
struct ParticleShapeModule {
  bool enabled = true;
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float radius = 1.0f;
  // 1 emits from the whole area, 0 from the rim only.
  float radiusThickness = 1.0f;
  float angle = 25.0f;   // cone half-angle, 0..90
  float arc = 360.0f;    // circle: the part of the rim used, from the local right
  Vec3 position;         // offset in the system's frame
  float rotation = 0.0f;  // turns the axis about z
  Vec3 scale{1, 1, 1};   // box size
};

struct ParticleColorOverLifetimeModule {
  bool enabled = false;
  MinMaxGradient color;
};

struct ParticleSizeOverLifetimeModule {
  bool enabled = false;
  MinMaxCurve size = 1.0f;
};

// A fading ribbon behind each particle, drawn with its own material.
struct ParticleTrailModule {
  bool enabled = false;
  float ratio = 1.0f;                 // share of particles that get a trail
  MinMaxCurve lifetime = 1.0f;        // of a trail point, as a share of the particle's lifetime
  float minVertexDistance = 0.2f;
  MinMaxCurve widthOverTrail = 1.0f;  // times the particle size, 0 at the head, 1 at the tail
  bool sizeAffectsWidth = true;
  bool inheritParticleColor = true;
  MinMaxGradient colorOverLifetime;   // over the particle's life
  MinMaxGradient colorOverTrail;      // from head to tail
  std::shared_ptr<Material> material;  // null: the particles' own material
};

struct ParticleTextureSheetModule {
  bool enabled = false;
  TextureSheetMode mode = TextureSheetMode::Grid;
  int numTilesX = 1;
  int numTilesY = 1;
  MinMaxCurve frameOverTime{1.0f, AnimationCurve::Linear(0, 0, 1, 1)};
  int cycleCount = 1;
  int startFrame = 0;
  std::vector<std::shared_ptr<Sprite>> sprites;
  void SetSprite(int index, std::shared_ptr<Sprite> sprite) {
    if (index < 0 || index > 1024) return;
    if (static_cast<size_t>(index) >= sprites.size()) sprites.resize(static_cast<size_t>(index) + 1);
    sprites[static_cast<size_t>(index)] = std::move(sprite);
  }
  void AddSprite(std::shared_ptr<Sprite> sprite) { sprites.push_back(std::move(sprite)); }
};

// Particles bounce off physics colliders (triggers excluded) on the given layers.
struct ParticleCollisionModule {
  bool enabled = false;
  int32_t collidesWith = -1;
  float bounce = 1.0f;         // share of the normal speed kept
  float dampen = 0.0f;         // share of the speed lost
  float lifetimeLoss = 0.0f;   // share of the start lifetime lost per hit
  float radiusScale = 1.0f;    // of the particle's size, for the cast
  bool sendCollisionMessages = true;
};

}  // namespace engine
