#pragma once

namespace game {

// A member that a copied component must not inherit (its own material, what it last
// pushed): copies and assignments leave the target's value as it was made.
template <typename T>
struct FreshOnCopy {
  T value{};
  FreshOnCopy() = default;
  FreshOnCopy(const FreshOnCopy&) {}
  FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
};

}  // namespace game
