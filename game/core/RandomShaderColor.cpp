/*
 * Writes shader properties on the materials of two sprite lists. Start sets the mask switch once,
 * 0 or 1 by list, and SetColor, registered as an op, later copies the parameter's colour to both.
 */
#include "game/core/RandomShaderColor.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/Material.h"

namespace game {

namespace {
// Skips dead references and renderers without a shared material before calling material(), so the
// callback can take a reference without a null check.
template <typename F>
void ForEachMaterial(const std::vector<engine::Ref<engine::SpriteRenderer>>& renderers, F&& f) {
  for (const engine::Ref<engine::SpriteRenderer>& r : renderers)
    if (engine::SpriteRenderer* renderer = r.get(); renderer && renderer->sharedMaterial())
      if (engine::Material* material = renderer->material()) f(*material);
}
}  // namespace

void RandomShaderColor::Reflect(engine::ComponentType& t) { t.Op("SetColor", &RandomShaderColor::SetColor); }

void RandomShaderColor::Start() {
  ForEachMaterial(spritesWithoutMask, [&](engine::Material& m) { m.SetFloat(useMaskProperty, 0.0f); });
  ForEachMaterial(spritesWithMask, [&](engine::Material& m) { m.SetFloat(useMaskProperty, 1.0f); });
}

// Reads the colour at call time, so a later change shows only after another call.
void RandomShaderColor::SetColor() {
  ParameterBehaviour* parameter = parameterBehaviour.get();
  if (!parameter) return;
  engine::Color color = parameter->_color;
  ForEachMaterial(spritesWithMask, [&](engine::Material& m) { m.SetColor(targetColorProperty, color); });
  ForEachMaterial(spritesWithoutMask, [&](engine::Material& m) { m.SetColor(targetColorProperty, color); });
}

}  // namespace game
