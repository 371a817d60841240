#pragma once
#include <string>

#include "engine/object/Behaviour.h"

namespace game {

class WorkshopNameProfileUI;

// The author's name on a work's page; a click opens the author's profile.
class WorkshopClickableName : public engine::Behaviour {
 public:
  engine::Ref<WorkshopNameProfileUI> workshopNameProfileUI;
  std::string authorName;

  static void Reflect(engine::ComponentType& t);

  void TryOpenProfile();
};

}  // namespace game
