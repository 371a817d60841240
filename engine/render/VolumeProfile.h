#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/VolumeComponent.h"

namespace engine {

// A set of post effects with their overrides, at most one of each kind. Copies are
// independent profiles with the same settings.
class VolumeProfile {
 public:
  VolumeProfile() = default;
  VolumeProfile(const VolumeProfile& other);
  VolumeProfile& operator=(const VolumeProfile& other);

  std::string name;

  // The existing one when the profile has it already.
  template <typename T>
  T* Add(bool overrides = false) {
    if (T* have = Get<T>()) return have;
    auto made = std::make_unique<T>();
    if (overrides) made->SetAllOverridesTo(true);
    T* raw = made.get();
    components_.push_back(std::move(made));
    return raw;
  }
  template <typename T>
  T* Get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  bool TryGet(T*& out) const {
    out = Get<T>();
    return out != nullptr;
  }
  template <typename T>
  bool Has() const {
    return Get<T>() != nullptr;
  }
  template <typename T>
  void Remove() {
    std::erase_if(components_, [](const auto& c) { return dynamic_cast<T*>(c.get()) != nullptr; });
  }

  const std::vector<std::unique_ptr<VolumeComponent>>& components() const { return components_; }

 private:
  std::vector<std::unique_ptr<VolumeComponent>> components_;
};

}  // namespace engine
