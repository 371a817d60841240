#pragma once
#include <cstdint>

namespace engine {
class GameObject;
}
namespace game {
class LivingBehaviour;
}

namespace content {

inline constexpr int32_t kFlaskId = 1200;
inline constexpr int32_t kLiquidTankId = 1201;
inline constexpr int32_t kLiquidMixerId = 1202;
inline constexpr int32_t kWaterBottleId = 1210;
inline constexpr int32_t kHealingLiquidId = 1211;
inline constexpr int32_t kPoisonLiquidId = 1212;
inline constexpr int32_t kAdrenalineLiquidId = 1213;
inline constexpr int32_t kBloodBagId = 1214;
inline constexpr int32_t kAcidLiquidId = 1215;

// Liquid kinds by the id their portions carry; saved scenes refer to them.
enum class LiquidKind : int32_t { Water = 0, Blood = 1, Healing = 2, Poison = 3, Adrenaline = 4, Acid = 5, Mixed = 6 };

inline constexpr const char* kPipeCableName = "Pipe Cable";

// The liquid portions, the containers, the bottles and the mixer on the medicine page.
void RegisterLiquids();
// Gives a body part its liquid: the body's blood, drawn out or topped up through pipes,
// and liquids pushed into the part act on it.
void MakeLiquidSource(engine::GameObject& part, game::LivingBehaviour& living);

}  // namespace content
