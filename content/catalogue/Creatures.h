#pragma once
#include <cstdint>

namespace content {

inline constexpr int32_t kAcidBrellowId = 1950;
inline constexpr int32_t kGrapeBrellowId = 1951;
inline constexpr int32_t kPatrolZombieId = 1952;
inline constexpr int32_t kPumpedBrellowId = 1953;
inline constexpr const char* kSpider = "Spider";

// Creatures on the living page, each a human of its own look with one creature effect: one
// whose parts grow from acid, one whose head bursts into a spider, a patrolling zombie and
// one that swells; and the template of the spider a grape head leaves.
void RegisterCreatures();

}  // namespace content
