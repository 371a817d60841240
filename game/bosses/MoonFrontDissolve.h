#pragma once
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// The moon map's foreground that dissolves away once, then says so.
class MoonFrontDissolve : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> spriteToDissolve;
  std::shared_ptr<engine::Material> dissolveMaterial;
  std::string dissolveParameter = "_DissolveFade";
  float dissolveFadeTime = 0.5f;
  float delay = 0.25f;
  engine::BoundEvent onDissolveFinished;

  static void Reflect(engine::ComponentType& t);

  void StartDissolve();
};

}  // namespace game
