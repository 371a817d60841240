/*
 * Creates a glow overlay for a sprite and updates it from the temperature passed to
 * SetTemperature, which hides it or matches it to the sprite and sets its alpha.
 */
#include "game/core/HeatGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "game/core/GlobalVars.h"
#include "game/core/SpriteOverlay.h"

namespace game {

namespace {
// An exponent below 1 lifts low values: 86 degrees gives t = 0.1 but an alpha of about 0.25.
constexpr float kAlphaExponent = 0.6f;
}  // namespace

std::shared_ptr<HeatGlow> HeatGlow::Create(engine::SpriteRenderer* source) {
  GlobalVars* vars = GlobalVars::Instance();
  if (!source || !vars || !vars->heatGlowMaterial) return nullptr;
  engine::SpriteRenderer* overlay = SpriteOverlay::GetOrCreate(source, ChildName);
  if (!overlay) return nullptr;
  overlay->SetSharedMaterial(vars->heatGlowMaterial);
  auto glow = std::make_shared<HeatGlow>();
  glow->source = source;
  glow->glow = overlay;
  return glow;
}

float HeatGlow::Alpha(float temperature) {
  float t = std::clamp((temperature - MinTemperature) / (MaxTemperature - MinTemperature), 0.0f, 1.0f);
  return std::pow(t, kAlphaExponent);
}

void HeatGlow::SetTemperature(float temperature) {
  engine::SpriteRenderer* overlay = glow.get();
  if (!overlay) return;
  engine::SpriteRenderer* below = source.get();
  float alpha = Alpha(temperature);
  // A missing or disabled source sprite hides the glow too, however hot the object is.
  bool visible = alpha > 0.0f && below && below->enabled();
  if (overlay->enabled() != visible) overlay->SetEnabled(visible);
  if (!visible) return;
  // Repeated on each visible update, so the overlay follows changes in the source sprite.
  SpriteOverlay::Sync(below, overlay, OrderOffset);
  overlay->color = {1.0f, 1.0f, 1.0f, alpha};
}

}  // namespace game
