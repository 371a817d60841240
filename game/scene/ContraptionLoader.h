#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "game/scene/ContraptionData.h"

namespace game {

// The inventory's page of saved contraptions. So far it takes in a saved or arrived
// contraption: its icon is decoded and both go into the contraption cache.
class ContraptionLoader : public engine::Behaviour {
 public:
  static inline ContraptionLoader* Instance = nullptr;

  void Awake() override { Instance = this; }
  void OnDestroy() override;

  // `isLaterLoading` for a contraption added after the page was filled, `isCopy` for the
  // copy held in memory.
  void InitializeContraption(const ContraptionData& data, const std::string& path, bool isLaterLoading, bool isCopy);
};

}  // namespace game
