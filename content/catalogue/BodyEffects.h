#pragma once
#include <cstdint>

namespace engine {
class GameObject;
}

namespace game {
class HumanoidBehaviour;
}

namespace content {

// Template names of what body parts shed: the spray of a hit (in the air and under
// water), the bleeding of a wound (both forms), the blood splat a bleeding part leaves on
// what it strikes and the mark its wounds leave on worn clothes.
inline constexpr const char* kBloodHit = "Blood Hit";
inline constexpr const char* kUnderwaterBloodHit = "Underwater Blood Hit";
inline constexpr const char* kBleedingWound = "Bleeding Wound";
inline constexpr const char* kUnderwaterBleedingWound = "Underwater Bleeding Wound";
inline constexpr const char* kBloodSplat = "Blood Splat";
inline constexpr const char* kClothWoundMark = "Cloth Wound Mark";
// The soot a blast leaves on the skin and clothes it scorches.
inline constexpr const char* kScorchMark = "Scorch Mark";

// The templates above. Calling it again adds nothing twice.
void RegisterBodyEffects();

// Gives a built body part (sprite, physical object, living part, wound painter and graph
// node in place) its companions: the mask that clips decals to its skin, the trigger that
// blades stab into, pass-through for piercing shots, its blood and decals, the look of an
// electric shock, and its fire, which plays `burningPose` on `body` while it burns.
void DressBodyPart(engine::GameObject& part, game::HumanoidBehaviour* body, int32_t burningPose);

// Lets a body part burst under a hard enough blow: into pieces with experimental gore,
// else it goes in a spray of blood.
void MakeBurstable(engine::GameObject& part);

}  // namespace content
