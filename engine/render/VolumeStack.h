#pragma once
#include <memory>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/render/VolumeComponent.h"

namespace engine {

// The effect settings in force for one camera: one of each effect kind, starting from
// its defaults, with the active volumes blended over them by Update.
class VolumeStack {
 public:
  VolumeStack();

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  // Back to the defaults, then every active volume that reaches `position` on the
  // layers of `layerMask`, lowest priority first.
  void Update(Vec2 position, int layerMask = -1);

 private:
  void Reset();
  std::vector<std::unique_ptr<VolumeComponent>> components_;
  std::vector<std::unique_ptr<VolumeComponent>> defaults_;
};

}  // namespace engine
