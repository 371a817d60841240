#pragma once
#include <memory>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"

namespace engine {

class VolumeProfile;

// Post-effect settings that apply to cameras: everywhere when global, else while the
// camera is inside a collider on the same object. Volumes blend by priority, the
// highest last, each by its weight.
class Volume : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Volume";

  bool isGlobal = true;
  float priority = 0.0f;
  float weight = 1.0f;

  // The profile as assigned, shared with whoever else uses it.
  const std::shared_ptr<VolumeProfile>& sharedProfile() const { return profile_; }
  void SetSharedProfile(std::shared_ptr<VolumeProfile> profile);
  // This volume's own copy, made from the shared profile on first use (an empty one
  // when there is none).
  VolumeProfile* profile();

  // How much this volume counts for a camera at `position` (0..1).
  float InfluenceAt(Vec2 position) const;

  // Enabled volumes, lowest priority first; equal priorities keep the order they were
  // enabled in.
  static std::vector<Volume*> activeVolumes();

  Volume() = default;
  Volume(const Volume& other);
  Volume& operator=(const Volume& other);
  ~Volume() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<VolumeProfile> profile_;
  bool ownsProfile_ = false;
  bool registered_ = false;
  uint64_t enabledOrder_ = 0;
};

}  // namespace engine
