#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/masking/MaskedSprite.h"

namespace content::testing {

// Screen pixels as (x, y).
using DrawnPixels = std::set<std::pair<int, int>>;

// The screen pixels within `reach` world units of `around` that `shown` changes: the
// frame is drawn with them and without them, `hidden` kept out of both. The caller stops
// the game's time so that nothing else moves in between.
inline DrawnPixels DrawnBy(engine::TestEngine& engine, const std::vector<engine::Renderer*>& shown,
                           const std::vector<engine::Renderer*>& hidden, engine::Vec2 around, float reach = 0.6f) {
  auto capture = [&] {
    engine.StepFrame();
    auto screen = engine::Graphics::CaptureScreen();
    EXPECT_TRUE(screen.ok()) << screen.error();
    return screen.ok() ? *screen : nullptr;
  };
  std::vector<engine::Renderer*> restore;
  for (engine::Renderer* r : hidden)
    if (r && r->enabled()) {
      r->SetEnabled(false);
      restore.push_back(r);
    }
  auto with = capture();
  for (engine::Renderer* r : shown) r->SetEnabled(false);
  auto without = capture();
  for (engine::Renderer* r : shown) r->SetEnabled(true);
  for (engine::Renderer* r : restore) r->SetEnabled(true);

  DrawnPixels drawn;
  if (!with || !without) return drawn;
  engine::Camera* camera = engine::Camera::main();
  engine::Vec3 low = camera->WorldToScreenPoint({around.x - reach, around.y - reach, 0});
  engine::Vec3 high = camera->WorldToScreenPoint({around.x + reach, around.y + reach, 0});
  for (int y = std::max(0, static_cast<int>(low.y)); y < std::min(with->height(), static_cast<int>(high.y)); ++y)
    for (int x = std::max(0, static_cast<int>(low.x)); x < std::min(with->width(), static_cast<int>(high.x)); ++x) {
      engine::Color a = with->GetPixel(x, y), b = without->GetPixel(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 3.0f / 255.0f) drawn.insert({x, y});
    }
  return drawn;
}

// How many of `pixels` lie more than a pixel away from every one of `area` (edges are
// rasterised a pixel either way by the two draws).
inline size_t OutsideOf(const DrawnPixels& pixels, const DrawnPixels& area) {
  size_t outside = 0;
  for (auto [x, y] : pixels) {
    bool near = false;
    for (int dy = -1; dy <= 1 && !near; ++dy)
      for (int dx = -1; dx <= 1 && !near; ++dx) near = area.contains({x + dx, y + dy});
    if (!near) ++outside;
  }
  return outside;
}

// Blood and stains are decals clipped by the mask of the picture they lie on. This stops
// the game's time and checks on screen that the stains of `surface` draw only where its
// own picture does, everything in `hidden` out of the way.
inline void ExpectStainsWithinPicture(engine::TestEngine& engine, engine::GameObject* surface,
                                      const std::vector<engine::Renderer*>& hidden = {}) {
  engine::Time::SetTimeScale(0);
  engine.StepSeconds(1);  // effects that run in real time settle
  std::vector<engine::Renderer*> stains;
  for (auto* masked : surface->GetComponentsInChildren<game::MaskedSprite>(false))
    if (masked->gameObject() != surface) stains.push_back(masked->GetComponent<engine::SpriteRenderer>());
  ASSERT_FALSE(stains.empty());
  engine::Vec3 at = surface->transform()->position();
  std::vector<engine::Renderer*> hiddenWithStains = hidden;
  hiddenWithStains.insert(hiddenWithStains.end(), stains.begin(), stains.end());
  DrawnPixels picture = DrawnBy(engine, {surface->GetComponent<engine::SpriteRenderer>()}, hiddenWithStains, {at.x, at.y});
  DrawnPixels stain = DrawnBy(engine, stains, hidden, {at.x, at.y});
  engine::Time::SetTimeScale(1);
  ASSERT_FALSE(picture.empty());
  ASSERT_FALSE(stain.empty()) << "the stain shows on the picture";
  EXPECT_EQ(OutsideOf(stain, picture), 0u) << "stain pixels drawn where the picture shows nothing";
}

}  // namespace content::testing
