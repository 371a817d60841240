/*
 * Replaces the many sprite pieces of a map layer with one ready-made picture, and can draw that
 * picture from the pieces. BakeBackground gathers the pieces under a root, measures their area in
 * whole texels and, when an embedded picture of exactly that size exists, shows it and switches
 * the pieces off. RenderBakeSources goes the other way: it draws the pieces alone through a
 * temporary camera and reads the result back. Both rely on the sources and worldRect kept in the
 * BakedBackground component, and both get their pixel size from PixelsOf, so the sizes agree at
 * equal density.
 */
#include "content/maps/BackgroundBake.h"

#include <algorithm>
#include <cmath>

#include "content/maps/EmbeddedPictures.h"
#include "content/maps/MapScenes.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/bosses/BackgroundBakeExclusion.h"
#include "game/bosses/BakedBackground.h"

using namespace engine;

namespace content {

// Read when BakeBackground runs, so a change affects layers baked afterwards and leaves those
// already built as they are.
bool drawBakedBackgrounds = true;

namespace {
// ShowBakeSources finds the picture again by this name, so no other direct child of a baked root
// may carry it.
constexpr const char* kPictureName = "Baked Picture";
// Far enough before the world that every piece lies in front of the bake camera.
constexpr float kCameraDepth = -50.0f;

// Walks from the piece up to the root, so one exclusion mark covers a whole subtree. The mark is
// looked for before the walk stops, which means a mark on the root itself keeps out every piece,
// while marks above the root do not count.
bool KeptOut(const GameObject& piece, const GameObject& root) {
  for (const Transform* t = piece.transform(); t; t = t->parent()) {
    if (t->gameObject()->GetComponent<game::BackgroundBakeExclusion>()) return true;
    if (t == root.transform()) break;
  }
  return false;
}

// The sources' area, grown to whole texels so that the texels lie on the view's pixels.
Rect SnappedArea(const std::vector<game::BakedBackground::Source>& sources, float pixelsPerUnit) {
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const auto& s : sources) {
    Bounds b = s.renderer->bounds();
    x0 = std::min(x0, b.min().x);
    y0 = std::min(y0, b.min().y);
    x1 = std::max(x1, b.max().x);
    y1 = std::max(y1, b.max().y);
  }
  // With no sources the infinities are still crossed, and the empty rectangle makes
  // RenderBakeSources refuse the bake.
  if (x0 > x1) return {};
  // A bound a rounding error past a texel edge is on the edge.
  constexpr float kSlack = 1e-3f;
  // The slack is in texels. At 60 pixels a unit, an upper bound of 2.000001 is 120.00006 texels;
  // less the slack, it rounds up to 120 and stays at 2.0 instead of gaining a whole row. A lower
  // bound of 0.02 is 1.2 texels and goes down to 1.
  auto down = [&](float v) { return std::floor(v * pixelsPerUnit + kSlack) / pixelsPerUnit; };
  auto up = [&](float v) { return std::ceil(v * pixelsPerUnit - kSlack) / pixelsPerUnit; };
  return Rect::MinMax(down(x0), down(y0), up(x1), up(y1));
}

// Rounds instead of truncating, because a snapped length was divided by the density and may come
// back as 719.9999 where 720 is meant.
int PixelsOf(float length, float pixelsPerUnit) { return static_cast<int>(std::lround(length * pixelsPerUnit)); }

// The first flag lets a positive order win: orders 5 and 3 give 3, not the initial 0. Without a
// remaining renderer the result is 0.
int LowestOrder(const game::BakedBackground& bake) {
  int order = 0;
  bool first = true;
  for (const auto& s : bake.sources)
    if (s.renderer && (first || s.renderer->sortingOrder < order)) {
      order = s.renderer->sortingOrder;
      first = false;
    }
  return order;
}

// Needs worldRect to be set already, since it prints the picture's size: an area of 20 by 12 units
// at 60 pixels a unit reads 1200 x 720.
std::string Summary(const game::BakedBackground& bake, const BackgroundBakeSpec& spec) {
  std::string names;
  for (const auto& s : bake.sources) {
    if (!names.empty()) names += ", ";
    names += s.renderer->gameObject()->name;
  }
  return std::to_string(bake.sources.size()) + " pieces of \"" + spec.root + "\" at " +
         Strings::FormatGeneral(spec.pixelsPerUnit) + " pixels a unit, " +
         std::to_string(PixelsOf(bake.worldRect.width, spec.pixelsPerUnit)) + " x " +
         std::to_string(PixelsOf(bake.worldRect.height, spec.pixelsPerUnit)) + ": " + names;
}

// Fails with a message, which BakeBackground logs, when the picture is missing, cannot be decoded
// or has another size than the pieces' present area. The size test catches pieces that moved the
// area's edges, but not changes inside it.
Result<std::shared_ptr<Sprite>> LoadPicture(const game::BakedBackground& bake, float pixelsPerUnit) {
  std::optional<std::span<const uint8_t>> file = BakedPictureFile(bake.bakedTexturePath);
  if (!file) return Result<std::shared_ptr<Sprite>>::Fail("no baked picture " + bake.bakedTexturePath);
  auto texture = Texture2D::Decode(*file);
  if (!texture) return Result<std::shared_ptr<Sprite>>::Fail(texture.error());
  int w = PixelsOf(bake.worldRect.width, pixelsPerUnit), h = PixelsOf(bake.worldRect.height, pixelsPerUnit);
  if ((*texture)->width() != w || (*texture)->height() != h)
    return Result<std::shared_ptr<Sprite>>::Fail(bake.bakedTexturePath + " is " + std::to_string((*texture)->width()) +
                                                 " x " + std::to_string((*texture)->height()) + ", its pieces cover " +
                                                 std::to_string(w) + " x " + std::to_string(h) +
                                                 ": bake it again with brellow-bake");
  (*texture)->SetFilterMode(FilterMode::Point);
  (*texture)->SetWrapMode(TextureWrapMode::Clamp);
  (*texture)->Apply(false, true);
  // The pivot is the lower left corner, which is why DrawPicture can place the sprite at
  // worldRect's x and y directly.
  auto sprite = Sprite::Create(*texture, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0, 0}, pixelsPerUnit);
  if (!sprite) return Result<std::shared_ptr<Sprite>>::Fail("no sprite of " + bake.bakedTexturePath);
  return sprite;
}

// The picture where its pieces were, sorted under the lowest of them: nothing live lies
// between the pieces' orders (the layer's spec keeps it so), and the pieces' own order is
// inside the picture.
void DrawPicture(GameObject& root, game::BakedBackground& bake, std::shared_ptr<Sprite> sprite) {
  GameObject* picture = GameObject::Create(kPictureName, root.transform());
  picture->transform()->SetPosition({bake.worldRect.x, bake.worldRect.y, root.transform()->position().z});
  auto* renderer = picture->AddComponent<SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = LowestOrder(bake);
  // Has to come after the picture is made a child of the root, because the same call switches the
  // picture's renderer on.
  ShowBakeSources(bake, false);
}

// Everything else switched off while the sources are drawn, and back afterwards.
class DrawnAlone {
 public:
  // Loops over copies of the enabled lists, since switching a renderer or light off may change the
  // list being walked. A baked picture already on show is no source, so it goes dark here too.
  explicit DrawnAlone(const game::BakedBackground& bake) {
    for (Renderer* r : std::vector<Renderer*>(Renderer::enabledRenderers())) {
      bool source = std::any_of(bake.sources.begin(), bake.sources.end(),
                                [&](const auto& s) { return s.renderer.get() == r; });
      if (!source) Switch(r, false);
    }
    // Sources hidden behind their picture return to the state recorded before the bake, so the
    // drawing is the same whether or not the picture is on show.
    for (const auto& s : bake.sources)
      if (s.renderer && s.renderer->enabled() != s.wasEnabled) Switch(s.renderer.get(), s.wasEnabled);
    // Unlit: the map's lights fall on the drawn picture as they fell on its pieces.
    for (Light2D* l : std::vector<Light2D*>(Light2D::enabledLights())) {
      lights_.push_back(l);
      l->SetEnabled(false);
    }
  }
  ~DrawnAlone() {
    for (auto& [r, was] : switched_)
      if (r) r->SetEnabled(was);
    for (auto& l : lights_)
      if (l) l->SetEnabled(true);
  }

 private:
  // Notes the state before changing it; the destructor puts back exactly what was noted.
  void Switch(Renderer* r, bool on) {
    switched_.emplace_back(r, r->enabled());
    r->SetEnabled(on);
  }
  std::vector<std::pair<Ref<Renderer>, bool>> switched_;
  std::vector<Ref<Light2D>> lights_;
};
}  // namespace

const BackgroundBakeSpec& BunkerHallBake() {
  // The bunker opens on a 12-unit-tall view: 720 pixels over it at the usual window.
  static const BackgroundBakeSpec spec{kBunkerScene, "Hall Background", "content/assets/baked/bunker_hall.png", 60,
                                       {0, 0}};
  return spec;
}

// Holds copies of the specs, made on the first call; a new bake must be added to this list to be
// found through it.
const std::vector<BackgroundBakeSpec>& BackgroundBakes() {
  static const std::vector<BackgroundBakeSpec> all{BunkerHallBake()};
  return all;
}

// Must be called before BakeBackground on the layer, which collects its sources once.
void KeepOutOfBake(GameObject& piece, const std::string& reason) {
  piece.AddComponent<game::BackgroundBakeExclusion>()->reason = reason;
}

// The steps build on each other: the area comes from the sources, and both the summary and the
// size test on the picture need the area. Each renderer's enabled state is recorded before
// DrawPicture switches it off. The component is returned even when no picture is drawn.
game::BakedBackground* BakeBackground(GameObject& root, const BackgroundBakeSpec& spec) {
  auto* bake = root.AddComponent<game::BakedBackground>();
  // A piece on an object not yet shown (one that something uncovers later) stays live.
  for (SpriteRenderer* r : root.GetComponentsInChildren<SpriteRenderer>())
    if (!KeptOut(*r->gameObject(), root)) bake->sources.push_back({r, r->enabled()});
  bake->bakedTexturePath = spec.picture;
  bake->parallax = spec.parallax;
  bake->worldRect = SnappedArea(bake->sources, spec.pixelsPerUnit);
  bake->summary = Summary(*bake, spec);
  if (!drawBakedBackgrounds || bake->sources.empty()) return bake;
  auto sprite = LoadPicture(*bake, spec.pixelsPerUnit);
  if (!sprite) {
    Log::Warning("[BackgroundBake] " + sprite.error() + "; \"" + spec.root + "\" is drawn from its pieces");
    return bake;
  }
  DrawPicture(root, *bake, *sprite);
  return bake;
}

Result<std::shared_ptr<Texture2D>> RenderBakeSources(const game::BakedBackground& bake, float pixelsPerUnit) {
  using Out = Result<std::shared_ptr<Texture2D>>;
  int w = PixelsOf(bake.worldRect.width, pixelsPerUnit), h = PixelsOf(bake.worldRect.height, pixelsPerUnit);
  if (w <= 0 || h <= 0) return Out::Fail("the bake has no sources");
  if (w > Texture2D::kMaxSide || h > Texture2D::kMaxSide) return Out::Fail("the bake is too large for one picture");
  if (!GraphicsDevice::Get()) return Out::Fail("no graphics device to draw with");
  auto picture = Texture2D::Create(w, h);
  if (!picture) return picture;
  auto target = std::make_shared<RenderTexture>(w, h, 24);
  GameObject* lens = GameObject::Create("Background Bake Camera");
  Vec2 centre = bake.worldRect.center();
  lens->transform()->SetPosition({centre.x, centre.y, kCameraDepth});
  auto* camera = lens->AddComponent<Camera>();
  // Half the height, as an orthographic camera counts from its centre: an area 12 units tall gives
  // 6, and at 60 pixels a unit fills 720 rows.
  camera->orthographicSize = bake.worldRect.height / 2;
  camera->backgroundColor = Color::clear();
  camera->targetTexture = target;
  float scale = RenderPipeline::renderScale();
  // At any other render scale the target's pixels would not match the picture's texels one to one.
  // The old scale is put back below.
  RenderPipeline::SetRenderScale(1);
  Status read;
  {
    // Lives just for this block, so the scene is restored before anything else runs.
    DrawnAlone alone(bake);
    camera->Render();
    read = (*picture)->ReadPixels(target.get(), {0, 0, w, h}, 0, 0);
  }
  RenderPipeline::SetRenderScale(scale);
  Object::DestroyImmediate(lens);
  target->Release();
  // Tested after the cleanup, so a failed read also leaves the render scale restored and the
  // camera gone.
  if (!read) return Out::Fail(read.error());
  return picture;
}

// Going live restores each source's recorded state instead of enabling it, so a piece that was off
// before the bake stays off. On a layer without a picture, passing false hides the pieces with
// nothing in their place.
void ShowBakeSources(game::BakedBackground& bake, bool live) {
  for (const auto& s : bake.sources)
    if (s.renderer) s.renderer->SetEnabled(live ? s.wasEnabled : false);
  for (Transform* child : bake.transform()->children())
    if (child->gameObject()->name == kPictureName)
      if (auto* r = child->gameObject()->GetComponent<SpriteRenderer>()) r->SetEnabled(!live);
}

// The path must match exactly. The span points at the embedded bytes and copies nothing.
std::optional<std::span<const uint8_t>> BakedPictureFile(const std::string& path) {
  for (const EmbeddedPicture& p : EmbeddedPictures())
    if (path == p.path) return std::span<const uint8_t>(p.bytes, p.size);
  return std::nullopt;
}

}  // namespace content
