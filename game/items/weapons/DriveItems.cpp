/*
 * Gives the drive items null-tolerant helpers for holding, thrust, looped sound and angles.
 */
#include "game/items/weapons/DriveItems.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PlayerDrag.h"

namespace game {

bool IsHeldByPlayer(const engine::GameObject* object) { return PlayerDrag::draggedObject.get() == object; }

float ThrustOf(const ParameterBehaviour* parameters) { return parameters ? parameters->_float : 0.0f; }

void PlayLoop(engine::AudioSource* source, const engine::AudioClip::Ptr& clip) {
  if (!source) return;
  source->clip = clip;
  source->loop = true;
  if (clip) source->Play();
}

void StopLoop(engine::AudioSource* source) {
  if (!source) return;
  source->clip = nullptr;
  source->Stop();
}

float WrapAngle(float degrees) {
  // The remainder keeps the sign of its input, so results at or below zero move up a turn: -190
  // gives -10, then 350, then 170, while 180 gives 0, then 360, and stays 180.
  float x = std::fmod(degrees + 180.0f, 360.0f);
  if (x <= 0) x += 360.0f;
  return x - 180.0f;
}

}  // namespace game
