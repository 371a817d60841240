#pragma once
#include <cstdint>

#include "engine/base/Color.h"

namespace engine {
class GameObject;
}

namespace content {

inline constexpr int32_t kHumanId = 900;
inline constexpr const char* kHuman = "Human";

// The kinds of wearer the human's parts are, as the clothes' wear tables name them.
inline constexpr int32_t kWearHead = 1;
inline constexpr int32_t kWearTorso = 2;
inline constexpr int32_t kWearUpperArm = 3;
inline constexpr int32_t kWearLowerArm = 4;
inline constexpr int32_t kWearUpperLeg = 5;
inline constexpr int32_t kWearLowerLeg = 6;

// The colours of a human body: bare skin, the shirt's parts and the trousers' parts.
struct HumanLook {
  engine::Color skin{0.86f, 0.66f, 0.55f, 1.0f};
  engine::Color shirt{0.28f, 0.42f, 0.62f, 1.0f};
  engine::Color trousers{0.22f, 0.22f, 0.28f, 1.0f};
};

// Builds the jointed human into `root`; creatures are humans of other looks with effects.
void BuildHuman(engine::GameObject& root, const HumanLook& look);

// The jointed human: its template and its catalogue entry on the living page.
void RegisterHumans();

}  // namespace content
