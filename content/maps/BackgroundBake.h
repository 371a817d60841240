#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/base/Vec2.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

namespace game {
class BakedBackground;
}

namespace content {

// A part of a map's background that is drawn from one picture made offline (by the
// brellow-bake tool) instead of from its many pieces: what to bake and where it goes.
struct BackgroundBakeSpec {
  std::string scene;
  std::string root;     // the background root, whose sprite pieces are the sources
  std::string picture;  // the committed picture, relative to the project's folder
  float pixelsPerUnit;  // the density of the map's opening view, so a texel is a screen pixel there
  engine::Vec2 parallax;  // how far the layer follows the view (0: it stands in the world)
};

// Every bake of the built-in maps.
const std::vector<BackgroundBakeSpec>& BackgroundBakes();
const BackgroundBakeSpec& BunkerHallBake();

// Off, maps leave their baked parts drawn from the pieces (the bake tool needs them so).
extern bool drawBakedBackgrounds;

// Marks a background object as kept out of its layer's bake, and why.
void KeepOutOfBake(engine::GameObject& piece, const std::string& reason);

// Records on `root` the bake of its shown sprite pieces (those kept out and their children
// excepted) and, when the committed picture is there and fits, draws the picture in
// their place, switching them off. Without a fitting picture the pieces stay drawn.
game::BakedBackground* BakeBackground(engine::GameObject& root, const BackgroundBakeSpec& spec);

// The picture of a bake's sources as they are drawn now, alone and unlit: what the bake
// tool writes and what the committed picture must equal.
engine::Result<std::shared_ptr<engine::Texture2D>> RenderBakeSources(const game::BakedBackground& bake,
                                                                     float pixelsPerUnit);

// Between the baked picture and its sources: live, the sources are drawn as they were
// before the bake and the picture is hidden.
void ShowBakeSources(game::BakedBackground& bake, bool live);

// The committed picture's PNG bytes, built into the game; none when it is missing.
std::optional<std::span<const uint8_t>> BakedPictureFile(const std::string& path);

}  // namespace content
