/*
 * Tests numbers on their way into physics components. A check returns true for a usable value;
 * otherwise it logs through Refuse and returns false, and the caller keeps its old value.
 */
#include "engine/physics/ValueCheck.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {
void Refuse(const Component* owner, const char* type, const char* what, const char* rule) {
  // A null owner, or one without a game object, gives an empty name, so the warning still comes
  // out.
  std::string object = owner && owner->gameObject() ? owner->gameObject()->name : std::string();
  Log::Warning(std::string(type) + " on \"" + object + "\": " + what + " must be " + rule + "; value ignored");
}
}  // namespace

bool ValueCheck::Finite(const Component* owner, const char* type, float v, const char* what) {
  if (std::isfinite(v)) return true;
  Refuse(owner, type, what, "finite");
  return false;
}

bool ValueCheck::Finite(const Component* owner, const char* type, Vec2 v, const char* what) {
  if (v.IsFinite()) return true;
  Refuse(owner, type, what, "finite");
  return false;
}

bool ValueCheck::NonNegative(const Component* owner, const char* type, float v, const char* what) {
  // The finite test is needed too, because infinity passes v >= 0.
  if (std::isfinite(v) && v >= 0.0f) return true;
  Refuse(owner, type, what, "finite and >= 0");
  return false;
}

}  // namespace engine
