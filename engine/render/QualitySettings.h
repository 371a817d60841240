#pragma once

namespace engine {

// The quality level the game runs at, by index into its levels (0 the lowest). The
// engine keeps the choice; what a level changes is read where it matters.
class QualitySettings {
 public:
  static int GetQualityLevel() { return level_; }
  // Expensive changes (anti-aliasing, texture sizes) have no switch here yet, so the flag
  // only says what the caller allows.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true) { level_ = index < 0 ? 0 : index; }

 private:
  static inline int level_ = 1;
};

}  // namespace engine
