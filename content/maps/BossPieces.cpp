/*
 * Builds the parts that boss maps share: an entrance glide, a pressable spot, a two-state pulse
 * animator and a glowing particle emitter. The Add functions wire up their components and return a
 * raw pointer for the caller to adjust further, while BossArrival works in Start from fields set
 * beforehand.
 */
#include "content/maps/BossPieces.h"

#include "content/catalogue/ParticleLooks.h"
#include "content/catalogue/PropEffects.h"
#include "content/maps/MapPieces.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/items/devices/CodelockBehaviour.h"

using namespace engine;

namespace content {

// The resting place is read from the object itself, so it must be set before Start: with a home y
// of 2 and the default rise of 6, the glide begins at y 8 and ends at 2.
void BossArrival::Start() {
  Transform* t = transform();
  Vec3 home = t->localPosition();
  t->SetLocalPosition(home + rise);
  Tweens::MoveLocal(t, home, seconds).SetEase(EaseType::OutSine);
  // Copied now, so a change to `arrived` after Start doesn't reach the delayed call.
  auto done = arrived;
  Tweens::DelayedCall(seconds, [done] { if (done) done(); }, false, this);
}

GameObject* AddTapTarget(const std::string& name, Vec3 at, float radius, std::function<void(GameObject&)> pressed) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  auto* circle = go->AddComponent<CircleCollider2D>();
  circle->SetRadius(radius);
  circle->SetIsTrigger(true);
  auto* press = go->AddComponent<game::CodelockBehaviour>();
  press->noPasswordRequired = true;
  // The listener sits on the object it refers to, so it holds a Ref it can test before use rather
  // than a raw pointer.
  Ref<GameObject> self = go;
  press->onAccesGranted.AddListener([self, pressed = std::move(pressed)] {
    if (self && self->activeInHierarchy()) pressed(*self);
  });
  return go;
}

Animator* AddPulseAnimator(GameObject& host, const std::string& parameter, const std::string& path, float scaleX,
                           float scaleY) {
  // Rest keys both scales at 1 instead of leaving them out, so that stopping in mid-pulse puts the
  // child back to full size. The keys are absolute: a child scaled to anything else is set to 1.
  auto rest = std::make_shared<AnimationClip>();
  rest->name = "Rest";
  rest->SetSteps(AnimatedProperty::LocalScaleX(path), {{0, 1}});
  rest->SetSteps(AnimatedProperty::LocalScaleY(path), {{0, 1}});
  auto pulse = std::make_shared<AnimationClip>();
  pulse->name = "Attack";
  pulse->loop = true;
  // Starting and ending at 1 lets the loop repeat without a jump: a scaleX of 1.3 gives 1, 1.3, 1
  // within 0.4 seconds.
  pulse->SetCurve(AnimatedProperty::LocalScaleX(path), AnimationCurve({{0, 1}, {0.2f, scaleX}, {0.4f, 1}}));
  pulse->SetCurve(AnimatedProperty::LocalScaleY(path), AnimationCurve({{0, 1}, {0.2f, scaleY}, {0.4f, 1}}));
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter(parameter, AnimatorParameterType::Bool);
  int idle = c->AddState("Rest", rest), attack = c->AddState("Attack", pulse);
  c->AddTransition(idle, attack).When(AnimatorConditionMode::If, parameter);
  c->AddTransition(attack, idle).When(AnimatorConditionMode::IfNot, parameter);
  auto* animator = host.AddComponent<Animator>();
  animator->controller = c;
  return animator;
}

ParticleSystem* AddMotes(GameObject& host, const std::string& name, Color color, float rate, float radius,
                         bool playing) {
  GameObject* go = GameObject::Create(name, host.transform());
  auto* particles = go->AddComponent<ParticleSystem>();
  particles->sortingOrder = 12;
  particles->SetSharedMaterial(GlowParticleMaterial());
  particles->main.playOnAwake = playing;
  particles->main.loop = true;
  particles->main.duration = 2;
  particles->main.startLifetime = MinMaxCurve(0.8f, 1.6f);
  particles->main.startSpeed = MinMaxCurve(0.3f, 1.2f);
  particles->main.startSize = MinMaxCurve(0.15f, 0.4f);
  particles->main.gravityModifier = -0.05f;
  // In world space the motes stay where they were emitted, so a moving host leaves a trail.
  particles->main.simulationSpace = ParticleSimulationSpace::World;
  particles->main.startColor = MinMaxGradient(color, color);
  particles->emission.rateOverTime = rate;
  particles->shape.enabled = true;
  particles->shape.shapeType = ParticleShapeType::Circle;
  particles->shape.radius = radius;
  return AsDust(particles);
}

}  // namespace content
