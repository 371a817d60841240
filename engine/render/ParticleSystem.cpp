/*
 * Simulates particles on the CPU and turns the living ones into quads and trail strips for a
 * render queue. Update passes the frame time to Simulate, which cuts it into steps; a step follows
 * the object's transform, ages and moves particles, bounces them, emits new ones, extends trails,
 * settles a finished stop and last of all reports hits. Between AgeAndMove and the end of Collide,
 * particles are matched by index with their recorded start positions, so nothing may add or remove
 * any in between. The play flags decide what runs: emission needs playing_ and emitting_, while
 * particles already alive go on until they die. Positions are stored in world space, so local
 * simulation works by carrying them along whenever the object's frame changes.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/base/Prefetch.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

// Turns counterclockwise for positive degrees: (0, 1) by 90 becomes (-1, 0).
Vec2 Rotate(Vec2 v, float degrees) {
  float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Non-finite or negative tuning reads as zero.
float NonNegative(float v) { return v > 0 ? v : 0.0f; }

// The lists one delivery of a step's hits works in. A receiver may step a system while it
// is told, whose delivery then takes the next lists: each depth keeps its own from step to
// step, so a delivery allocates nothing once they have grown.
struct DeliveryLists {
  std::vector<Ref<GameObject>> hitObjects;
  std::vector<Ref<Behaviour>> receivers;
};

// Works as a stack: the constructor takes the lists at the current depth and the destructor gives
// them back, so borrowers must end in reverse order, as scoped locals do. A delivery started
// inside another finds depth_ at 1 and takes the second entry.
class BorrowedDeliveryLists {
 public:
  BorrowedDeliveryLists() {
    if (depth_ == lists_.size()) lists_.emplace_back();
    mine_ = &lists_[depth_++];
    // Only hitObjects needs emptying here; SendParticleCollision clears receivers for each target.
    mine_->hitObjects.clear();
  }
  ~BorrowedDeliveryLists() { --depth_; }
  BorrowedDeliveryLists(const BorrowedDeliveryLists&) = delete;
  BorrowedDeliveryLists& operator=(const BorrowedDeliveryLists&) = delete;
  DeliveryLists* operator->() const { return mine_; }

 private:
  static inline std::deque<DeliveryLists> lists_;  // a deque: growing it moves no lent list
  static inline size_t depth_ = 0;
  DeliveryLists* mine_;
};

// Behaviours of `target` that are live and enabled when their turn comes, gathered into
// `receivers` before any is called, since a receiver may destroy or add components.
void SendParticleCollision(GameObject* target, GameObject* other, std::vector<Ref<Behaviour>>& receivers) {
  if (!target) return;
  receivers.clear();
  for (const auto& c : target->components())
    if (Behaviour* b = ComponentCast<Behaviour>(c.get())) receivers.emplace_back(b);
  for (const Ref<Behaviour>& r : receivers)
    if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) b->OnParticleCollision(other);
}

// The rectangle of one texture-sheet frame, in uv: x, y (bottom-left), width, height.
Rect GridFrame(int index, int tilesX, int tilesY) {
  // Frames count from the top-left, row by row, while v grows upward, hence the flip. Frame 5 of a
  // 4 by 2 sheet is column 1, row 1, giving x 0.25, y 0, width 0.25 and height 0.5. Both tile
  // counts must be at least 1.
  int col = index % tilesX, row = index / tilesX;
  float w = 1.0f / static_cast<float>(tilesX), h = 1.0f / static_cast<float>(tilesY);
  return {col * w, 1.0f - (row + 1) * h, w, h};
}

}  // namespace

// The seed drawn from the global generator gives each system its own stream; SetRandomSeed
// replaces it when a run has to be repeatable.
ParticleSystem::ParticleSystem() : random_(Random::Global().NextU32()) {
  SetSharedMaterial(LineRenderer::defaultMaterial());
}

// A copy takes the tuning only: it starts with no particles and plays on its own.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      colorOverLifetime(other.colorOverLifetime),
      sizeOverLifetime(other.sizeOverLifetime),
      trails(other.trails),
      textureSheetAnimation(other.textureSheetAnimation),
      collision(other.collision),
      random_(Random::Global().NextU32()) {}

// Copying settings onto a live system keeps its particles and play state.
ParticleSystem& ParticleSystem::operator=(const ParticleSystem& other) {
  // A module added to the class has to be added here and to the copy constructor's list.
  // burstFired_ may no longer match the new bursts in size, which RunEmission puts right before
  // using it.
  Renderer::operator=(other);
  main = other.main;
  emission = other.emission;
  shape = other.shape;
  colorOverLifetime = other.colorOverLifetime;
  sizeOverLifetime = other.sizeOverLifetime;
  trails = other.trails;
  textureSheetAnimation = other.textureSheetAnimation;
  collision = other.collision;
  return *this;
}

void ParticleSystem::Awake() {
  // Children are left out, since a child system has its own Awake and its own playOnAwake.
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

template <typename Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
  // The system itself goes first, and the check below keeps it from being handled twice when the
  // search returns it too.
  fn(*this);
  if (!withChildren || !gameObject()) return;
  for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>())
    if (child != this) fn(*child);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
    // Resuming keeps the clock, delay and burst counts as they were; only a fresh start resets
    // them. Particles left from an earlier run stay alive either way.
    if (s.paused_) {
      s.paused_ = false;
      return;
    }
    if (s.playing_) return;
    s.playing_ = s.emitting_ = true;
    // A restart before the last particles died cancels the stop action still waiting from the
    // previous run.
    s.stopPending_ = false;
    s.time_ = 0.0f;
    s.delayLeft_ = NonNegative(s.main.startDelay);
    s.emitDebt_ = 0.0f;
    s.burstFired_.assign(s.emission.bursts.size(), 0);
  });
}

void ParticleSystem::Pause(bool withChildren) {
  // An idle system with no particles is not marked paused, because Play would then merely lift the
  // pause instead of starting it.
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.paused_ = s.playing_ || !s.particles_.empty(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) {
    s.paused_ = false;
    s.emitting_ = false;
    // Set only when the system was playing, so stopping it again later does not run the stop
    // action a second time. While particles remain the action waits, and Step runs it once the
    // last is gone.
    if (s.playing_) s.stopPending_ = true;
    s.playing_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.particles_.clear();
    if (s.stopPending_ && s.particles_.empty()) s.FinishStop();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  // Trails go too, as their points live inside the particles. The play state is untouched: a
  // playing system keeps emitting, and a waiting stop action runs in the next step.
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  if (!transform()) return;
  // Brings lastFrame_ up to date before anything is born. Otherwise, in local space, the next
  // follow would shift the new particles by a movement that happened before they existed.
  FollowTransform();
  // With a maximum of 100 and 98 alive, Emit(5) adds at most 2. If the maximum was lowered below
  // the present count, room is negative and the loop does not run.
  int room = Mathf::Clamp(main.maxParticles, 0, ParticleMainModule::kMaxParticlesLimit) - particleCount();
  for (int i = 0; i < std::min(count, room); ++i) EmitOne();
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
  size_t cap = static_cast<size_t>(Mathf::Clamp(main.maxParticles, 0, ParticleMainModule::kMaxParticlesLimit));
  if (particles.size() > cap) particles.resize(cap);
  particles_ = std::move(particles);
}

float ParticleSystem::StepScale() const {
  // NonNegative lets infinity through, so it is tested separately; an infinite speed freezes the
  // system just as zero does.
  return std::isfinite(main.simulationSpeed) ? NonNegative(main.simulationSpeed) : 0.0f;
}

void ParticleSystem::Simulate(float seconds) {
  // stopPending_ keeps an otherwise empty, stopped system stepping once more, so a stop action
  // left waiting by Clear still runs.
  if (!transform() || paused_ || (!playing_ && particles_.empty() && !stopPending_)) return;
  // The first step's pass over the particles and its look at the bursts come after
  // following the transform, whose walk up the hierarchy waits on memory too: the
  // particles' first lines and the bursts are asked for now.
  Prefetch(particles_.data(), std::min(particles_.size() * sizeof(Particle), size_t{512}));
  if (playing_ && !emission.bursts.empty()) {
    Prefetch(emission.bursts.data(), sizeof(ParticleBurst));
    Prefetch(burstFired_.data());
  }
  float total = seconds * StepScale();
  // Written as a negated comparison so that NaN is refused too. No step runs then, and the hits of
  // the last step stay readable.
  if (!(total > 0) || !std::isfinite(total)) return;
  // However long the frame, at most this many steps: the rest of it is dropped.
  constexpr int kMaxSteps = 64;
  // A total of 0.25 runs as steps of 0.1, 0.1 and 0.05. Sixty-four steps of kMaxStep cover 6.4
  // simulated seconds.
  for (int i = 0; i < kMaxSteps && total > 0; ++i) {
    float dt = std::min(total, kMaxStep);
    Step(dt);
    total -= dt;
  }
}

void ParticleSystem::Step(float dt) {
  FollowTransform();
  // Cleared at the start of a step rather than after delivery, so GetCollisionEvents can still
  // read the hits between steps.
  events_.clear();
  // Kept from step to step, as Collide's lists are; nothing reads it after Collide.
  static std::vector<Vec3> from;
  from.clear();
  AgeAndMove(dt, collision.enabled ? &from : nullptr);
  if (collision.enabled) Collide(from);
  // Emission follows movement and collision, so a new particle first moves in the next step, yet
  // it gets its first trail point from UpdateTrails in this one.
  if (playing_) RunEmission(dt);
  UpdateTrails(dt);
  // A system that does not loop stops emitting at the end of its duration but counts as playing
  // until its last particle dies. Only then does it ask for the stop action, which the next check
  // runs in the same step.
  if (playing_ && !emitting_ && particles_.empty()) {
    playing_ = false;
    stopPending_ = true;
  }
  if (stopPending_ && particles_.empty()) FinishStop();
  // Comes last because receivers may call back into this system, and by now the step's own work is
  // done.
  DeliverCollisions();
}

// The object's frame without scale: origin, emission axis and its right. In local
// simulation space particles move with it.
void ParticleSystem::FollowTransform() {
  Vec2 axis = EmissionAxis();
  Vec3 pos = transform()->position();
  // The first two numbers are the right, which is the axis turned 90 degrees clockwise, the next
  // two the axis, and the last two the origin. As the axis has unit length, this is a plain turn
  // and move that can be inverted.
  Affine2 frame{axis.y, -axis.x, axis.x, axis.y, pos.x, pos.y};
  // A broken position leaves lastFrame_ alone, so the next finite one carries particles on from
  // the last good frame.
  if (!Finite(Vec2{pos.x, pos.y})) return;
  if (frameKnown_ && main.simulationSpace == ParticleSimulationSpace::Local) {
    // Undoes the old frame, then applies the new one: an object moved 2 to the right shifts its
    // particles and trail points by 2. Velocities are only turned, and z is left as it was.
    Affine2 delta = frame * lastFrame_.Inverse();
    for (Particle& p : particles_) {
      Vec2 q = delta.Apply(Flat(p.position));
      p.position = {q.x, q.y, p.position.z};
      p.velocity = delta.ApplyVector(p.velocity);
      for (ParticleTrailPoint& t : p.trail) {
        Vec2 tq = delta.Apply(Flat(t.position));
        t.position = {tq.x, tq.y, t.position.z};
      }
    }
  }
  // Noted in world space as well, so a switch to local space starts from the current frame instead
  // of making the particles jump.
  lastFrame_ = frame;
  frameKnown_ = true;
}

Vec2 ParticleSystem::EmissionAxis() const {
  const Transform* t = transform();
  if (!t) return Vec2::up();
  // One world turn for both axes: finding it walks up the hierarchy.
  Quaternion turn = t->rotation();
  Vec3 forward = turn * Vec3{0, 0, 1};
  Vec2 flat{forward.x, forward.y};
  // Forward counts only if enough of it lies in the plane. An unturned object looks straight along
  // z, its flat part is (0, 0), and its up direction is used instead. The result has unit length
  // in each case, as FollowTransform requires.
  if (Finite(flat) && flat.magnitude() > 0.01f) return flat.normalized();
  Vec2 up = turn * Vec3{0, 1, 0};
  return Finite(up) && up.magnitude() > 1e-4f ? up.normalized() : Vec2::up();
}

// One pass over the particles: each ages, the dead and the lost leave, and the rest take
// gravity's pull and move, `from` (when given) keeping where each started the move.
void ParticleSystem::AgeAndMove(float dt, std::vector<Vec3>* from) {
  // Gravity follows the system's place in its cycle, not the particle's age; p.pick keeps one
  // particle on the same choice between two curves.
  float cycle = main.duration > 0 ? time_ / main.duration : 0.0f;
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.remainingLifetime -= dt;
    if (!(p.remainingLifetime > 0) || !Finite(p.position)) continue;
    float g = main.gravityModifier.Evaluate(cycle, p.pick);
    if (std::isfinite(g)) p.velocity += Physics2D::gravity * (g * dt);
    // A broken velocity is zeroed before the move, so it cannot spoil the position and lose the
    // particle.
    if (!Finite(p.velocity)) p.velocity = {};
    if (from) from->push_back(p.position);
    p.position = p.position + Vec3(p.velocity * dt);
    // Survivors slide down over the dead in their old order, and `from` gains one entry for each,
    // so from[i] belongs to particles_[i] after the erase. The test avoids moving a particle onto
    // itself, which could empty its trail.
    if (kept != i) particles_[kept] = std::move(p);
    ++kept;
  }
  particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(kept), particles_.end());
}

void ParticleSystem::Collide(std::vector<Vec3>& from) {
  // Particles bounce off solid colliders only, and leave a collider they are inside (a
  // burning object's own flames) instead of sticking to it.
  bool hitTriggers = Physics2D::queriesHitTriggers;
  bool startInside = Physics2D::queriesStartInColliders;
  // These settings are shared by all physics queries, so they must be restored at the end; an
  // early return added in between would leave them changed.
  Physics2D::queriesHitTriggers = false;
  Physics2D::queriesStartInColliders = false;
  float radiusScale = NonNegative(collision.radiusScale);
  // The circles are cast together, then each particle takes its own hit in turn. The lists
  // are kept from step to step: every colliding system fills them every frame.
  static std::vector<Physics2D::CircleCastQuery> casts;
  static std::vector<size_t> cast;  // per particle, its cast; kNoCast for a ray or no move
  static std::vector<RaycastHit2D> castHits;
  constexpr size_t kNoCast = ~size_t{0};
  casts.clear();
  cast.assign(particles_.size(), kNoCast);
  for (size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    Vec2 a = Flat(from[i]), d = Flat(p.position) - a;
    float len = d.magnitude();
    float radius = p.startSize * 0.5f * radiusScale;
    // A particle that barely moved is not tested at all, while one with too small a radius gets a
    // ray in the second loop.
    if (!(len > 1e-6f) || !(radius > 1e-3f)) continue;
    cast[i] = casts.size();
    casts.push_back({a, radius, d / len, len});
  }
  Physics2D::CircleCasts(casts, collision.collidesWith, castHits);
  // A particle's position changes only in its own turn, so the movement computed here equals the
  // one its circle was cast with.
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    Vec2 a = Flat(from[i]), d = Flat(p.position) - a;
    float len = d.magnitude();
    if (!(len > 1e-6f)) continue;
    Vec2 dir = d / len;
    float radius = p.startSize * 0.5f * radiusScale;
    RaycastHit2D hit = cast[i] != kNoCast ? castHits[cast[i]] : Physics2D::Raycast(a, dir, len, collision.collidesWith);
    if (!hit.collider) continue;
    Vec2 n = hit.normal, v = p.velocity;
    Vec2 vn = n * Vec2::Dot(v, n), vt = v - vn;
    // The part along the normal is reversed and scaled by bounce, then dampen slows the whole.
    // Velocity (3, -4) on a floor with normal (0, 1), bounce 0.5 and dampen 0.5 splits into (0,
    // -4) and (3, 0), and becomes (1.5, 1).
    p.velocity = (vt - vn * NonNegative(collision.bounce)) * (1.0f - Mathf::Clamp01(collision.dampen));
    // The circle's centre at contact, or the hit point for a ray, lifted 0.001 off the surface so
    // the next cast starts outside it. The rest of this step's movement is dropped.
    Vec2 at = (radius > 1e-3f ? hit.centroid : hit.point) + n * 1e-3f;
    p.position = {at.x, at.y, p.position.z};
    // The loss is a share of the full lifetime: 0.25 of a 4 second life costs 1 second, however
    // much is left.
    p.remainingLifetime -= Mathf::Clamp01(collision.lifetimeLoss) * p.startLifetime;
    events_.push_back({Vec3(hit.point), Vec3(n), Vec3(v), Ref<Collider2D>(hit.collider)});
  }
  Physics2D::queriesHitTriggers = hitTriggers;
  Physics2D::queriesStartInColliders = startInside;
  // Removal waits until both loops are done, since it would shift the indices shared with `from`
  // and `cast`. The hit of a particle that dies here is still reported.
  std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0); });
}

void ParticleSystem::RunEmission(float dt) {
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // Only the time left after the delay counts: 0.03 remaining and a step of 0.1 emit for 0.07.
    // delayLeft_ is then zero or less, so later steps skip this block.
    dt = -delayLeft_;
  }
  // The floor of 0.05 keeps the divisions and the wrap below from working with zero.
  float duration = std::max(std::isfinite(main.duration) ? main.duration : 0.0f, 0.05f);
  if (!emitting_) return;
  time_ += dt;
  if (burstFired_.size() != emission.bursts.size()) burstFired_.assign(emission.bursts.size(), 0);
  // Fires the bursts due before `upTo` and within the duration, using burstFired_ to continue
  // where the last call ended. With time 0 and interval 0.2, a call up to 0.5 fires those at 0,
  // 0.2 and 0.4. A cycle count of zero or less repeats until the duration ends.
  auto fireBursts = [&](float upTo) {
    if (!emission.enabled) return;
    for (size_t k = 0; k < emission.bursts.size(); ++k) {
      const ParticleBurst& b = emission.bursts[k];
      float interval = std::max(b.repeatInterval, 0.01f);
      size_t cycles = b.cycleCount > 0 ? static_cast<size_t>(b.cycleCount) : SIZE_MAX;
      while (burstFired_[k] < cycles) {
        float at = b.time + static_cast<float>(burstFired_[k]) * interval;
        if (!(at < upTo) || at >= duration) break;
        // Counted before the probability draw, so a burst that fails its draw is not tried again.
        ++burstFired_[k];
        if (random_.Value() <= b.probability) Emit(static_cast<int>(std::lround(NonNegative(b.count.Evaluate(0, random_.Value())))));
      }
    }
  };
  fireBursts(std::min(time_, duration));
  if (emission.enabled) {
    float rate = emission.rateOverTime.Evaluate(std::min(time_ / duration, 1.0f), random_.Value());
    // Fractions carry over between steps: rate 30 and steps of 0.05 owe 1.5 each, so one particle
    // comes, then two. The cap below keeps the conversion to int in range.
    emitDebt_ += NonNegative(rate) * dt;
    // The small allowance keeps float sums of whole steps (0.2 + ... = 3.9999) whole.
    int n = static_cast<int>(std::floor(std::min(emitDebt_, 1e6f) + 1e-4f));
    emitDebt_ -= static_cast<float>(n);
    // Emitting nothing in world space would only note again the frame this step began by
    // noting; in local space following again carries the particles through the frame's
    // round trip, whose rounding stays as it was.
    if (n > 0 || main.simulationSpace == ParticleSimulationSpace::Local) Emit(n);
  }
  if (time_ < duration) return;
  if (!main.loop) {
    emitting_ = false;
    time_ = duration;
    return;
  }
  // The old cycle's bursts have already fired, so the counts reset and the new cycle catches up at
  // once. A time of 1.03 in a 1 second cycle becomes 0.03, and a burst at 0 fires in this same
  // step.
  time_ = std::fmod(time_, duration);
  burstFired_.assign(emission.bursts.size(), 0);
  fireBursts(time_);
}

void ParticleSystem::EmitOne() {
  Vec2 axis = Rotate(EmissionAxis(), shape.rotation);
  Vec2 right{axis.y, -axis.x};
  Vec3 lossy = transform()->lossyScale();
  // A single factor from the average of both absolute scales: -2 and 4 give 3.
  float scale = (std::fabs(lossy.x) + std::fabs(lossy.y)) * 0.5f;
  float radius = NonNegative(shape.radius), thickness = Mathf::Clamp01(shape.radiusThickness);
  Vec2 offset, dir = {0, 1};  // in the (right, axis) frame
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ParticleShapeType::Circle: {
        float angle = random_.Range(0.0f, Mathf::Clamp(shape.arc, 0.0f, 360.0f)) * Mathf::Deg2Rad;
        dir = {std::cos(angle), std::sin(angle)};
        // The square root spreads particles evenly over the area: with thickness 1, a draw of 0.75
        // lands at half the radius, and a quarter of the draws fall inside that. Thickness 0 puts
        // them all on the rim.
        offset = dir * (radius * std::sqrt(1.0f - thickness * random_.Value()));
        break;
      }
      case ParticleShapeType::Cone: {
        float s = random_.Range(-1.0f, 1.0f);
        float spread = Mathf::Clamp(shape.angle, 0.0f, 90.0f);
        offset = {s * radius, 0};
        // The direction follows the place on the base, so the cone fans out: s = 1 starts at the
        // right end and leans right by the full angle. Without a radius, the direction gets its
        // own draw.
        dir = Rotate({0, 1}, -spread * (radius > 0 ? s : random_.Range(-1.0f, 1.0f)));
        break;
      }
      case ParticleShapeType::Box:
        offset = {random_.Range(-0.5f, 0.5f) * shape.scale.x, random_.Range(-0.5f, 0.5f) * shape.scale.y};
        break;
      case ParticleShapeType::Edge: offset = {random_.Range(-radius, radius), 0}; break;
    }
    offset += Vec2{shape.position.x, shape.position.y};
  }
  Vec3 origin = transform()->position();
  Vec2 at = Flat(origin) + (right * offset.x + axis * offset.y) * scale;
  Vec2 worldDir = right * dir.x + axis * dir.y;
  float cycle = time_ / std::max(main.duration, 0.05f);
  Particle p;
  // With a given seed, results depend on the number and order of these draws, so inserting or
  // moving one changes the particles that follow.
  p.pick = random_.Value();
  p.position = {at.x, at.y, origin.z + (shape.enabled ? shape.position.z : 0.0f)};
  p.velocity = worldDir * main.startSpeed.Evaluate(cycle, random_.Value());
  p.startSize = NonNegative(main.startSize.Evaluate(cycle, random_.Value())) * scale;
  p.rotation = main.startRotation.Evaluate(cycle, random_.Value());
  p.startColor = main.startColor.Evaluate(cycle, random_.Value());
  p.startLifetime = p.remainingLifetime = NonNegative(main.startLifetime.Evaluate(cycle, random_.Value()));
  p.hasTrail = trails.enabled && random_.Value() < trails.ratio;
  // Refused only after the draws are made. A zero, NaN or infinite lifetime yields no particle, so
  // Emit may add fewer than asked; a bad size or rotation is merely set to zero.
  if (!Finite(p.position) || !Finite(p.velocity) || !(p.startLifetime > 0) || !std::isfinite(p.startLifetime)) return;
  if (!std::isfinite(p.startSize)) p.startSize = 0.0f;
  if (!std::isfinite(p.rotation)) p.rotation = 0.0f;
  particles_.push_back(std::move(p));
}

void ParticleSystem::UpdateTrails(float dt) {
  if (!trails.enabled) return;
  float minStep = NonNegative(trails.minVertexDistance);
  for (Particle& p : particles_) {
    if (!p.hasTrail) continue;
    // Points live for a share of the particle's lifetime: 0.25 of 4 seconds keeps each for 1
    // second.
    float life = NonNegative(trails.lifetime.Evaluate(p.normalizedAge(), p.pick)) * p.startLifetime;
    for (ParticleTrailPoint& t : p.trail) t.age += dt;
    std::erase_if(p.trail, [life](const ParticleTrailPoint& t) { return t.age > life; });
    // The last point is the newest. A new one is added only after enough movement, except that an
    // empty trail gets one at once, even if the particle stands still.
    if (p.trail.empty() || (Flat(p.trail.back().position) - Flat(p.position)).magnitude() >= minStep)
      p.trail.push_back({p.position, 0.0f});
  }
}

void ParticleSystem::FinishStop() {
  // Cleared before the action, so a callback that starts or stops this system meets a settled
  // state and the action is not repeated.
  stopPending_ = false;
  switch (main.stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable:
      if (gameObject()) gameObject()->SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      if (gameObject()) Object::Destroy(gameObject());
      break;
    case ParticleStopAction::Callback: onSystemStopped.Invoke(); break;
  }
}

void ParticleSystem::DeliverCollisions() {
  if (!collision.sendCollisionMessages || events_.empty()) return;
  BorrowedDeliveryLists lists;
  std::vector<Ref<GameObject>>& hitObjects = lists->hitObjects;
  // The objects are gathered before any receiver runs, because a receiver may step this system and
  // so clear events_. Two particles hitting one wall cause a single message.
  for (const ParticleCollisionEvent& e : events_)
    if (Collider2D* c = e.collider.get()) {
      Ref<GameObject> go(c->gameObject());
      if (std::find(hitObjects.begin(), hitObjects.end(), go) == hitObjects.end()) hitObjects.push_back(go);
    }
  Ref<GameObject> self(gameObject());
  for (const Ref<GameObject>& target : hitObjects) {
    SendParticleCollision(target.get(), self.get(), lists->receivers);
    // A receiver may have destroyed this system's object, so the loop ends here without touching
    // the members again.
    if (!self) return;
    SendParticleCollision(self.get(), target.get(), lists->receivers);
  }
}

int ParticleSystem::GetCollisionEvents(GameObject* other, std::vector<ParticleCollisionEvent>& out) const {
  out.clear();
  for (const ParticleCollisionEvent& e : events_) {
    Collider2D* c = e.collider.get();
    // Hits whose collider has since gone are skipped, so the count may be lower than the number of
    // hits.
    if (c && (!other || c->gameObject() == other)) out.push_back(e);
  }
  return static_cast<int>(out.size());
}

Bounds ParticleSystem::bounds() const {
  const Transform* t = transform();
  Vec3 origin = t ? t->position() : Vec3{};
  if (particles_.empty()) return Bounds(Finite(origin) ? origin : Vec3{}, {});
  // Starts at a particle rather than the origin, which may lie far from particles left behind in
  // world space.
  Bounds b(particles_.front().position, {});
  float widest = 0.0f;
  for (const Particle& p : particles_) {
    b.Encapsulate(p.position);
    for (const ParticleTrailPoint& tp : p.trail) b.Encapsulate(tp.position);
    widest = std::max(widest, p.startSize);
  }
  // Size over lifetime may grow a particle; a quad's corner reaches 0.71 of its size.
  float grow = 1.0f;
  if (sizeOverLifetime.enabled)
    for (float s : {0.0f, 0.5f, 1.0f}) grow = std::max(grow, std::fabs(sizeOverLifetime.size.Evaluate(s, 1.0f)));
  // Two corners on opposite sides reach 1.42 sizes together, which 1.5 covers: a widest particle
  // of 2 gives a pad of 3.
  float pad = widest * grow * 1.5f;
  if (std::isfinite(pad)) b.Expand(pad);
  return b;
}

void ParticleSystem::Emit(RenderQueue& queue) {
  if (particles_.empty()) return;
  DrawKey key = MakeKey(transform()->position().z);
  const ParticleTextureSheetModule& sheet = textureSheetAnimation;
  // At least one tile each way, so neither GridFrame nor the frame wrap divides by zero.
  int tilesX = std::max(sheet.numTilesX, 1), tilesY = std::max(sheet.numTilesY, 1);
  bool spriteSheet = sheet.enabled && sheet.mode == TextureSheetMode::Sprites && !sheet.sprites.empty();
  int frames = spriteSheet ? static_cast<int>(sheet.sprites.size()) : tilesX * tilesY;
  for (const Particle& p : particles_) {
    float t = Mathf::Clamp01(p.normalizedAge());
    float size = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(t, p.pick) : 1.0f);
    Color c = p.startColor * (colorOverLifetime.enabled ? colorOverLifetime.color.Evaluate(t, p.pick) : Color::white());
    Rect uv{0, 0, 1, 1};
    DrawKey k = key;
    if (sheet.enabled) {
      // With 2 cycles, an age of 0.75 gives 1.5, whose fraction 0.5 is halfway through the second
      // run of frames.
      float cyclePos = t * static_cast<float>(std::max(sheet.cycleCount, 1));
      float f = Mathf::Clamp01(sheet.frameOverTime.Evaluate(cyclePos - std::floor(cyclePos), p.pick));
      int frame = std::min(static_cast<int>(f * static_cast<float>(frames)), frames - 1);
      // The second modulo handles a negative start frame: frame 0 with start -1 in 4 frames gives
      // -1, then 3. The clamp above it keeps a curve value of 1 on the last frame.
      frame = ((frame + sheet.startFrame) % frames + frames) % frames;
      if (!spriteSheet) {
        uv = GridFrame(frame, tilesX, tilesY);
      } else if (const Sprite* s = sheet.sprites[static_cast<size_t>(frame)].get(); s && s->texture()) {
        // Each particle's own copy of the key takes the texture, so a missing sprite falls back to
        // the shared texture and the full uv rectangle.
        k.texture = s->texture().get();
        Rect r = s->rect();
        float w = static_cast<float>(s->texture()->width()), h = static_cast<float>(s->texture()->height());
        uv = {r.x / w, r.y / h, r.width / w, r.height / h};
      }
    }
    float half = size * 0.5f;
    Vec2 ax = Rotate({half, 0}, p.rotation), ay = Rotate({0, half}, p.rotation);
    Vec2 o = Flat(p.position);
    float z = p.position.z;
    auto corner = [&](float sx, float sy, float u, float v) {
      Vec2 w = o + ax * sx + ay * sy;
      return SpriteVertex{{w.x, w.y, z}, {u, v}, c};
    };
    // Corners run top-left, top-right, bottom-left, bottom-right, with the higher v at the top.
    SpriteVertex quad[4] = {corner(-1, 1, uv.x, uv.yMax()), corner(1, 1, uv.xMax(), uv.yMax()),
                            corner(-1, -1, uv.x, uv.y), corner(1, -1, uv.xMax(), uv.y)};
    queue.AddQuad(k, quad);
  }
  if (trails.enabled) EmitTrails(queue);
}

void ParticleSystem::EmitTrails(RenderQueue& queue) {
  DrawKey key = MakeKey(transform()->position().z);
  if (trails.material) key.material = trails.material.get();
  const MinMaxCurve& width = trails.widthOverTrail;
  bool widthCurve = width.mode == CurveMode::Curve || width.mode == CurveMode::TwoCurves;
  const MinMaxGradient& along = trails.colorOverTrail;
  bool alongGradient = along.mode == GradientPickMode::Gradient || along.mode == GradientPickMode::TwoGradients;
  std::vector<Vec3> pts;
  for (const Particle& p : particles_) {
    if (!p.hasTrail || p.trail.empty()) continue;
    // Head first, so 0 along the strip is the particle and 1 the tail.
    pts.clear();
    // The newest trail point may lag behind by up to the minimum vertex distance, so the
    // particle's own position closes the gap.
    pts.push_back(p.position);
    for (auto it = p.trail.rbegin(); it != p.trail.rend(); ++it) pts.push_back(it->position);
    float t = Mathf::Clamp01(p.normalizedAge());
    Color tint = trails.colorOverLifetime.Evaluate(t, p.pick);
    if (trails.inheritParticleColor) tint = tint * p.startColor;
    // A plain colour is folded into the tint here, while a gradient is handed to the strip to vary
    // along its length. Width is treated the same way: a curve is passed on, a constant becomes
    // part of the multiplier.
    if (!alongGradient) tint = tint * along.Evaluate(0, p.pick);
    StripStyle style;
    style.width = widthCurve ? &width.curveMax : nullptr;
    style.widthMultiplier = (widthCurve ? width.curveMultiplier : width.Evaluate(0, p.pick)) *
                            (trails.sizeAffectsWidth ? p.startSize : 1.0f);
    style.color = alongGradient ? &along.gradientMax : nullptr;
    style.tint = tint;
    EmitStrip(queue, key, pts, false, style);
  }
}

}  // namespace engine
