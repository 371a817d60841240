#pragma once
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class ParameterBehaviour;

// Small shared steps of the drive items (propellers, thrusters, rockets, gyroscopes).

// The player holds this object with the move tool.
bool IsHeldByPlayer(const engine::GameObject* object);
// The number parameter's value, 0 without a parameter.
float ThrustOf(const ParameterBehaviour* parameters);
// A looped working sound on the item's own source.
void PlayLoop(engine::AudioSource* source, const engine::AudioClip::Ptr& clip);
// Clears and stops it.
void StopLoop(engine::AudioSource* source);
// Wraps an angle in degrees into (-180, 180].
float WrapAngle(float degrees);

}  // namespace game
