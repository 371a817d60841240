#pragma once
#include <cstdint>

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };

// Joint motor: speed in degrees per second for hinges and wheels, in units per second
// for sliders; the torque or force cap in newton-metres or newtons.
struct JointMotor2D {
  float motorSpeed = 0.0f;
  float maxMotorTorque = 10000.0f;
};

struct JointAngleLimits2D {
  float min = 0.0f;  // degrees
  float max = 359.0f;
};

struct JointTranslationLimits2D {
  float min = 0.0f;
  float max = 0.0f;
};

struct JointSuspension2D {
  float dampingRatio = 0.7f;
  float frequency = 2.0f;  // Hz
  float angle = 90.0f;     // degrees, world direction of the suspension axis
};

}  // namespace engine
