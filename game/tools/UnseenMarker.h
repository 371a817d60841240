#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// A new-content badge kept in the preference store: the content counts as seen exactly
// while the marker's key exists.
class UnseenMarker : public engine::Behaviour {
 public:
  std::string key;
  engine::Ref<engine::GameObject> image;
  bool verifyOnStart = true;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;

  void MarkSeen();
  // Deletes the key, so the badge shows again at the next start too.
  void MarkUnseen();
};

}  // namespace game
