/*
 * Makes one humanoid greet another that enters its trigger, and makes the other reply.
 * OnTriggerEnter2D filters the visitor, greets, then starts Answer on the visitor's own
 * HelloTrigger, adding one if needed. Two timers limit repeats: isCooldown holds back all
 * greetings briefly, while ignoredHumanoids holds back one visitor for longer.
 */
#include "game/items/devices/HelloTrigger.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/SRPAttribute.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"

namespace game {

void HelloTrigger::Start() {
  engine::Transform* parent = transform()->parent();
  // The sound source is looked up on the parent when there is one, else on this object.
  audioSource = (parent ? parent : transform())->GetComponent<engine::AudioSource>();
}

void HelloTrigger::Wave(HumanoidBehaviour* humanoid) {
  if (!humanoid) return;
  humanoid->SetAnimation(helloAnimationID);
  engine::Ref<HumanoidBehaviour> ref = humanoid;
  // The humanoid may be destroyed during the wave, so the delayed call holds a Ref and tests it.
  engine::Tweens::DelayedCall(kWaveSeconds, [ref] {
    if (ref) ref->StopAnimation();
  }, false, humanoid);
}

void HelloTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!isActive || isCooldown || !other) return;
  engine::GameObject* object = other->gameObject();
  auto* living = object->GetComponent<LivingBehaviour>();
  if (!living || object->GetComponent<SRPAttribute>() || living->isDead) return;
  // A visitor may touch with any living part; the part leads to the whole humanoid, which is what
  // the ignore list stores.
  HumanoidBehaviour* human = living->livingPart ? living->livingPart->humanBeh.get() : nullptr;
  if (!human) return;
  engine::Ref<HumanoidBehaviour> key = human;
  if (std::find(ignoredHumanoids.begin(), ignoredHumanoids.end(), key) != ignoredHumanoids.end()) return;

  isCooldown = true;
  engine::Ref<HelloTrigger> self = this;
  engine::Tweens::DelayedCall(kCooldownSeconds, [self] {
    if (self) self->isCooldown = false;
  }, false, this);
  Wave(humanoidBehaviour.get());
  PlayHelloSound();

  auto* answering = object->GetComponent<HelloTrigger>();
  if (!answering) {
    // An added trigger keeps isActive false, so it can answer but does not start greetings of its
    // own.
    answering = object->AddComponent<HelloTrigger>();
    answering->helloSounds = helloSounds;
    answering->humanoidBehaviour = human;
  }
  // The routine runs on the answering component, so its own humanoid waves and its own source
  // plays.
  answering->StartCoroutine(answering->Answer());

  ignoredHumanoids.push_back(key);
  engine::Tweens::DelayedCall(kIgnoreSeconds, [self, key] {
    if (!self) return;
    auto& list = self->ignoredHumanoids;
    if (auto it = std::find(list.begin(), list.end(), key); it != list.end()) list.erase(it);
  }, false, this);
}

engine::Routine HelloTrigger::Answer() {
  co_await engine::wait::Seconds(engine::Random::Range(0.5f, 1.0f));
  Wave(humanoidBehaviour.get());
  PlayHelloSound();
}

void HelloTrigger::PlayHelloSound() {
  if (!audioSource || helloSounds.empty()) return;
  float saved = audioSource->pitch();
  // Pitch belongs to the source, not the clip, so it stays raised while the clip plays and the
  // saved value returns after kPitchSeconds.
  audioSource->SetPitch(engine::Random::Range(1.5f, 2.51f));
  const auto& clip = helloSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(helloSounds.size())))];
  if (clip) audioSource->PlayOneShot(clip);
  engine::Ref<engine::AudioSource> source = audioSource;
  engine::Tweens::DelayedCall(kPitchSeconds, [source, saved] {
    if (source) source->SetPitch(saved);
  }, false, this);
}

}  // namespace game
