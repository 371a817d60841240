#pragma once
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// Owns the running tweens and advances them once per frame, after the updates. It hooks
// itself into the frame loop on first use and drops everything when the runtime resets.
class TweenService {
 public:
  static TweenService& Get();

  void Add(std::shared_ptr<Tween> tween);
  int Kill(const Object* target, bool complete);
  bool IsTweening(const Object* target) const;
  void KillAll(bool complete);
  size_t activeCount() const;

 private:
  TweenService();
  void Update();
  void Clear();
  void Compact();  // removes finished tweens unless a pass over them is running

  std::vector<std::shared_ptr<Tween>> tweens_;
  int iterating_ = 0;
};

}  // namespace engine
