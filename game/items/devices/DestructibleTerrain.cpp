/*
 * Digs holes into a private copy of the sprite's picture and derives the collider from the pixels
 * left. A hit shows at once, while the outline waits for a delay that each further dig restarts. A
 * rebuild has a fixed order: alpha is sampled to a grid, the grid gives segments, the segments are
 * joined to rings, and the simplified rings become collider paths. These stages pass their results
 * through members that are reused by the next rebuild, with point lists borrowed from pools.
 */
#include "game/items/devices/DestructibleTerrain.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/DestructibleWorld.h"

namespace game {

using engine::Vec2;

namespace {

// Side midpoints of one marching square, in the order the segment table names them.
enum Side { B, T, L, R };

struct Segment {
  Side from, to;
};

// The segments each corner case emits; the solid side is always on the left.
struct CaseSegments {
  int count;
  Segment s[2];
};

// Indexed by the solid corners: 1 bottom left, 2 bottom right, 4 top right, 8 top left. Cases 5
// and 10 have solid corners only on a diagonal; their two segments cut off the empty corners, so
// the ground stays joined through the middle.
constexpr CaseSegments kCases[16] = {
    {0, {}},                  {1, {{B, L}}},          {1, {{R, B}}},  {1, {{R, L}}},
    {1, {{T, R}}},            {2, {{B, R}, {T, L}}},  {1, {{T, B}}},  {1, {{T, L}}},
    {1, {{L, T}}},            {1, {{B, T}}},          {2, {{L, B}, {R, T}}}, {1, {{R, T}}},
    {1, {{L, R}}},            {1, {{B, R}}},          {1, {{L, B}}},  {0, {}},
};

}  // namespace

// Copies the settings only. Picture, rings and pools stay the copy's own, since ring pointers lead
// into the pool of the terrain that made them; Awake builds them anew.
DestructibleTerrain::DestructibleTerrain(const DestructibleTerrain& other)
    : engine::Behaviour(other),
      radiusDivider(other.radiusDivider),
      colliderStep(other.colliderStep),
      rebuildDelay(other.rebuildDelay),
      simplifyTolerance(other.simplifyTolerance),
      digParticlePrefab(other.digParticlePrefab) {}

DestructibleTerrain::~DestructibleTerrain() = default;

void DestructibleTerrain::Reflect(engine::ComponentType& t) {
  t.Op("Restore", &DestructibleTerrain::Restore);
}

void DestructibleTerrain::Awake() {
  segs_.reserve(256);
  sr_ = GetComponent<engine::SpriteRenderer>();
  poly_ = GetComponent<engine::PolygonCollider2D>();
  if (InitTexture()) RebuildCollider();
  DestructibleWorld::TryAddDestructibleTerrain(this);
}

// Puts a copy of the sprite's rectangle in place of the sprite, so that digging leaves the source
// texture whole. On failure tex_ stays null, which the other methods take as nothing to dig.
bool DestructibleTerrain::InitTexture() {
  if (!sr_ || !sr_->sprite || !sr_->sprite->texture()) {
    engine::Log::Error("DestructibleTerrain \"" + gameObject()->name + "\": no sprite to dig into");
    return false;
  }
  originalSprite_ = sr_->sprite;
  ppu_ = originalSprite_->pixelsPerUnit();
  engine::Rect rect = originalSprite_->rect();
  w_ = static_cast<int>(rect.width);
  h_ = static_cast<int>(rect.height);
  const engine::Texture2D& source = *originalSprite_->texture();
  auto created = engine::Texture2D::Create(w_, h_);
  if (!created) {
    engine::Log::Error("DestructibleTerrain \"" + gameObject()->name + "\": " + created.error());
    return false;
  }
  tex_ = *created;
  tex_->SetFilterMode(source.filterMode());
  tex_->SetWrapMode(engine::TextureWrapMode::Clamp);
  if (!CopySourcePixels(source, static_cast<int>(rect.x), static_cast<int>(rect.y))) {
    tex_.reset();
    return false;
  }
  tex_->Apply(false);
  // Taken before the first dig, as this is the picture Restore goes back to.
  originalPixels_ = tex_->GetPixels32();
  // The centre pivot is relied on by TakeDamage and MarchSquares, which both measure from the
  // middle of the picture.
  sr_->sprite = engine::Sprite::Create(tex_, {0, 0, static_cast<float>(w_), static_cast<float>(h_)}, {0.5f, 0.5f}, ppu_);
  return true;
}

// A readable source is copied on the CPU; one whose pixels live only on the GPU is drawn
// into a temporary target and read back, which gives the same picture.
bool DestructibleTerrain::CopySourcePixels(const engine::Texture2D& source, int x, int y) {
  engine::RectInt rect{x, y, w_, h_};
  if (source.isReadable() && !source.isFloat()) {
    if (auto status = tex_->CopyPixels(source, rect, 0, 0); !status) {
      engine::Log::Error("DestructibleTerrain \"" + gameObject()->name + "\": " + status.error());
      return false;
    }
    return true;
  }
  // As large as the whole source, because rect is given in the source's pixels.
  auto target = engine::RenderTexture::GetTemporary(source.width(), source.height());
  engine::RenderPipeline::Blit(const_cast<engine::Texture2D&>(source), target.get());
  auto status = tex_->ReadPixels(target.get(), rect, 0, 0);
  // Released before the status is checked, so a failed read gives the target back too.
  engine::RenderTexture::ReleaseTemporary(target);
  if (!status) {
    engine::Log::Error("DestructibleTerrain \"" + gameObject()->name + "\": " + status.error());
    return false;
  }
  return true;
}

bool DestructibleTerrain::TakeDamage(Vec2 worldPos, float worldRadius) {
  // Radius in pixels, rounded up: radius 1 with divider 2 and 100 pixels per unit gives 50.
  int r = static_cast<int>(std::ceil(worldRadius / radiusDivider * ppu_));
  if (r < 1 || !tex_) {
    SpawnDigParticle(worldPos);
    return true;
  }
  engine::Vec3 local = transform()->InverseTransformPoint({worldPos.x, worldPos.y, 0});
  // From local units about the centre to a pixel: at width 200 and 100 pixels per unit, local x
  // 0.5 is column 150.
  int cx = engine::Mathf::RoundToInt(w_ / 2.0f + local.x * ppu_);
  int cy = engine::Mathf::RoundToInt(h_ / 2.0f + local.y * ppu_);
  std::span<engine::Color32> pixels = tex_->rawPixels32();
  if (pixels.empty()) return true;
  bool changed = false;
  for (int dy = -r; dy <= r; ++dy) {
    int row = cy + dy;
    if (row < 0 || row >= h_) continue;
    // Half the circle's width in this row: r = 10 and dy = 5 give 8.66, so columns -8 to 8 are
    // cleared.
    float hw = std::sqrt(std::max(0.0f, 1.0f - static_cast<float>(dy * dy) / static_cast<float>(r * r))) * r;
    for (int dx = static_cast<int>(std::ceil(-hw)); dx <= static_cast<int>(std::floor(hw)); ++dx) {
      int column = cx + dx;
      if (column < 0 || column >= w_) continue;
      engine::Color32& p = pixels[static_cast<size_t>(row) * w_ + column];
      // Pixels already clear don't count, so a blast inside an old hole costs no upload, particle
      // or rebuild.
      if (p.a != 0) {
        p.a = 0;
        changed = true;
      }
    }
  }
  if (!changed) return true;
  tex_->Apply(false);
  SpawnDigParticle(worldPos);
  rebuildPending_ = true;
  // A dig before the rebuild is due moves the time on, so a quick run of blasts is traced once,
  // after the last.
  rebuildAt_ = engine::Time::time() + rebuildDelay;
  return true;
}

void DestructibleTerrain::Update() {
  if (rebuildPending_ && engine::Time::time() >= rebuildAt_) {
    rebuildPending_ = false;
    RebuildCollider();
  }
}

void DestructibleTerrain::Restore() {
  if (!tex_) return;
  tex_->SetPixels32(originalPixels_);
  tex_->Apply(false);
  // The rebuild below covers any dig still waiting, so a second one would be wasted.
  rebuildPending_ = false;
  RebuildCollider();
}

void DestructibleTerrain::OnDestroy() {
  // Clears the renderer only while it still shows this texture; a sprite set by others is left.
  if (sr_ && tex_ && sr_->sprite && sr_->sprite->texture() == tex_) sr_->sprite = nullptr;
  tex_.reset();
}

void DestructibleTerrain::SpawnDigParticle(Vec2 pos) {
  if (!digParticlePrefab) return;
  engine::Instantiate(digParticlePrefab.get(), {pos.x, pos.y, 0}, engine::Quaternion::identity());
}

// Runs the stages in order, each reading what the one before left in its member. The old paths go
// back to the pool before new ones are made, so their lists can be used again.
void DestructibleTerrain::RebuildCollider() {
  if (!tex_) return;
  ++rebuilds_;
  SampleGrid();
  MarchSquares();
  BuildContours();
  for (Path* p : outPaths_) ReturnCtrList(p);
  outPaths_.clear();
  float c = std::max(1, colliderStep) / ppu_;
  for (Path* ring : contours_) {
    // Drops crumbs and pinholes smaller than one grid cell: a lone solid sample gives a diamond of
    // half a cell. The absolute value is needed because the sign depends on the way the ring was
    // walked.
    if (ring->size() < 3 || std::fabs(SignedArea(*ring)) < c * c) continue;
    Path* result = Simplify(ring, simplifyTolerance / ppu_);
    // The rings belong to the contour list; a result that is the ring itself is copied so
    // that no list is ever handed back to the pool twice.
    if (result == ring) {
      result = GetCtrList();
      *result = *ring;
    }
    if (result->size() > 2) outPaths_.push_back(result);
    else ReturnCtrList(result);
  }
  if (!poly_) return;
  poly_->SetPathCount(static_cast<int>(outPaths_.size()));
  for (size_t i = 0; i < outPaths_.size(); ++i) poly_->SetPath(static_cast<int>(i), *outPaths_[i]);
}

void DestructibleTerrain::SampleGrid() {
  int s = std::max(1, colliderStep);
  // Samples rounded up, plus an empty margin: width 10 at step 4 gives 6 columns at pixels -4, 0,
  // 4, 8, 12 and 16, of which three lie in the picture. The margin makes outlines close at the
  // picture's edge.
  int gw = (w_ + s - 1) / s + 3, gh = (h_ + s - 1) / s + 3;
  size_t cells = static_cast<size_t>(gw) * gh;
  // The buffer never shrinks; cells past the current grid are left unused, as indexing goes by the
  // current width.
  if (solidGrid_.size() >= cells) std::fill(solidGrid_.begin(), solidGrid_.end(), false);
  else solidGrid_.assign(cells, false);
  solidGridW_ = gw;
  solidGridH_ = gh;
  std::span<engine::Color32> pixels = tex_->rawPixels32();
  if (pixels.empty()) return;
  for (int gy = 0; gy < gh; ++gy) {
    int py = (gy - 1) * s;
    if (py < 0 || py >= h_) continue;
    for (int gx = 0; gx < gw; ++gx) {
      int px = (gx - 1) * s;
      if (px < 0 || px >= w_) continue;
      solidGrid_[static_cast<size_t>(gy) * gw + gx] = pixels[static_cast<size_t>(py) * w_ + px].a >= 128;
    }
  }
}

void DestructibleTerrain::MarchSquares() {
  segs_.clear();
  int gw = solidGridW_, gh = solidGridH_;
  float c = std::max(1, colliderStep) / ppu_;
  float w2 = w_ / (2 * ppu_), h2 = h_ / (2 * ppu_);
  auto solid = [&](int x, int y) { return solidGrid_[static_cast<size_t>(y) * gw + x]; };
  for (int gy = 0; gy <= gh - 2; ++gy) {
    for (int gx = 0; gx <= gw - 2; ++gx) {
      // Corners are numbered counterclockwise from the bottom left, matching the rows of kCases.
      int code = (solid(gx, gy) ? 1 : 0) | (solid(gx + 1, gy) ? 2 : 0) | (solid(gx + 1, gy + 1) ? 4 : 0) |
                 (solid(gx, gy + 1) ? 8 : 0);
      const CaseSegments& cs = kCases[code];
      if (cs.count == 0) continue;
      // Grid column 1 is pixel 0, hence gx - 1 for the left edge. Subtracting half the size moves
      // the origin to the picture's centre.
      float xL = (gx - 1) * c - w2, xR = gx * c - w2, yB = (gy - 1) * c - h2, yT = gy * c - h2;
      float xM = (xL + xR) / 2, yM = (yB + yT) / 2;
      // The order must match the Side enum, whose values index this array.
      const Vec2 mid[4] = {{xM, yB}, {xM, yT}, {xL, yM}, {xR, yM}};
      for (int i = 0; i < cs.count; ++i) segs_.emplace_back(mid[cs.s[i].from], mid[cs.s[i].to]);
    }
  }
}

// Rounds to a ten-thousandth of a unit, so that ends computed in neighbouring squares meet as one
// point: (0.5, -0.02) becomes 5000 and -200. The low half goes through uint32_t, or a negative y
// would overwrite the x half with sign bits.
uint64_t DestructibleTerrain::Key(Vec2 p) {
  auto kx = static_cast<int32_t>(std::nearbyint(p.x * 10000.0f));
  auto ky = static_cast<int32_t>(std::nearbyint(p.y * 10000.0f));
  return (static_cast<uint64_t>(static_cast<uint32_t>(kx)) << 32) | static_cast<uint32_t>(ky);
}

// Records the segment at both ends, so a ring can be walked either way. Within the empty margin
// each point ends up with two neighbours, one from each square sharing that side.
void DestructibleTerrain::Link(Vec2 a, Vec2 b) {
  uint64_t ka = Key(a), kb = Key(b);
  auto listOf = [&](uint64_t k) -> AdjList& {
    auto [it, fresh] = adj_.try_emplace(k, nullptr);
    if (fresh) it->second = GetAdjList();
    return *it->second;
  };
  listOf(ka).push_back({kb, b});
  listOf(kb).push_back({ka, a});
  for (auto [k, p] : {std::pair{ka, a}, std::pair{kb, b}}) {
    auto [it, fresh] = ptByKey_.insert_or_assign(k, p);
    if (fresh) adjKeys_.push_back(k);  // keeps the order points were first met
  }
}

void DestructibleTerrain::BuildContours() {
  // Lists go back to the pool before the map forgets them; otherwise each rebuild would allocate
  // new ones.
  for (auto& [key, list] : adj_) ReturnAdjList(list);
  adj_.clear();
  ptByKey_.clear();
  visited_.clear();
  adjKeys_.clear();
  for (Path* ring : contours_) ReturnCtrList(ring);
  contours_.clear();
  if (segs_.empty()) return;
  for (auto& [a, b] : segs_) Link(a, b);
  // Starts in the order the points were met, so equal grids give their rings in equal order.
  for (uint64_t k0 : adjKeys_) {
    if (visited_.count(k0)) continue;
    auto it = adj_.find(k0);
    if (it == adj_.end() || it->second->empty()) continue;
    TraceRing(k0);
  }
}

// Walks from neighbour to neighbour until it meets a visited point, using up the links on the way.
// The start isn't repeated at the end; the ring closes by itself.
void DestructibleTerrain::TraceRing(uint64_t start) {
  Path* ring = GetCtrList();
  uint64_t k = start;
  while (!visited_.count(k)) {
    visited_.insert(k);
    ring->push_back(ptByKey_[k]);
    auto it = adj_.find(k);
    if (it == adj_.end() || it->second->empty()) break;
    Neighbour next = it->second->back();
    it->second->pop_back();
    // Removes the same segment from the other end, or the next step could turn straight back.
    if (auto back = adj_.find(next.key); back != adj_.end()) {
      AdjList& l2 = *back->second;
      for (size_t i = l2.size(); i-- > 0;) {
        if (l2[i].key == k) {
          l2.erase(l2.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      }
    }
    k = next.key;
  }
  if (ring->size() > 2) contours_.push_back(ring);
  else ReturnCtrList(ring);
}

// Sums cross products of neighbouring points, with the last joined to the first. The unit square
// walked counterclockwise gives 2 / 2 = 1, and the other way round -1.
float DestructibleTerrain::SignedArea(const Path& polygon) {
  float sum = 0;
  for (size_t i = 0, n = polygon.size(); i < n; ++i) {
    const Vec2& a = polygon[i];
    const Vec2& b = polygon[(i + 1) % n];
    sum += a.x * b.y - a.y * b.x;
  }
  return sum / 2;
}

// Returns either the given ring itself or a pooled list that the caller must give back. With no
// tolerance, or under five points, only the straight runs are thinned.
DestructibleTerrain::Path* DestructibleTerrain::Simplify(Path* poly, float eps) {
  Path* pts = RemoveCollinear(poly);
  if (eps <= 0 || pts->size() < 5) return pts;
  Path* result = DouglasPeuckerClosed(*pts, eps * eps);
  if (pts != poly) ReturnCtrList(pts);
  return result;
}

DestructibleTerrain::Path* DestructibleTerrain::RemoveCollinear(Path* poly) {
  size_t n = poly->size();
  if (n <= 2) return poly;
  Path* kept = GetCtrList();
  for (size_t i = 0; i < n; ++i) {
    Vec2 prev = (*poly)[(i + n - 1) % n], cur = (*poly)[i], next = (*poly)[(i + 1) % n];
    Vec2 u = cur - prev, v = next - cur;
    // The cross product of the two edges is near zero where they run straight on, so the middle
    // point adds no shape.
    if (std::fabs(u.x * v.y - u.y * v.x) > 1e-7f) kept->push_back(cur);
  }
  if (kept->size() > 2) return kept;
  ReturnCtrList(kept);
  return poly;
}

// The method needs two fixed ends, which a ring lacks: point 0 and the point farthest from it
// split the ring into two open runs.
DestructibleTerrain::Path* DestructibleTerrain::DouglasPeuckerClosed(const Path& pts, float eps2) {
  int n = static_cast<int>(pts.size());
  int far = 1;
  float farD = -1;
  for (int i = 1; i < n; ++i) {
    float d = (pts[i] - pts[0]).sqrMagnitude();
    if (d > farD) {
      farD = d;
      far = i;
    }
  }
  if (static_cast<int>(keepBuf_.size()) < n) keepBuf_.resize(n);
  std::fill(keepBuf_.begin(), keepBuf_.begin() + n, false);
  keepBuf_[0] = keepBuf_[far] = true;
  DouglasPeucker(pts, 0, far, eps2);
  // Here n stands for point 0 again, reached through last % n, so the second run closes the ring.
  DouglasPeucker(pts, far, n, eps2);
  Path* out = GetCtrList();
  for (int i = 0; i < n; ++i)
    if (keepBuf_[i]) out->push_back(pts[i]);
  return out;
}

// Keeps the point farthest from the chord if it is off by more than the tolerance, then does the
// same on both sides of it. Only the left side recurses; the right side continues in the loop,
// which saves stack depth.
void DestructibleTerrain::DouglasPeucker(const Path& pts, int first, int last, float eps2) {
  int n = static_cast<int>(pts.size());
  while (first + 1 < last) {
    Vec2 a = pts[first], b = pts[last % n];
    int best = -1;
    float bestD = 0;
    for (int i = first + 1; i < last; ++i) {
      float d = PerpDistSq(pts[i], a, b);
      if (d > bestD) {
        bestD = d;
        best = i;
      }
    }
    // Both are squared: at tolerance 0.1, a point 0.05 off gives 0.0025 against 0.01, and the
    // whole run between the ends is dropped.
    if (best < 0 || bestD <= eps2) return;
    keepBuf_[best] = true;
    DouglasPeucker(pts, first, best, eps2);
    first = best;
  }
}

// Measures to the segment, not the endless line: for a (0, 0), b (2, 0) and p (3, 1), t is cut
// from 1.5 to 1 and the result is 2, not 1.
float DestructibleTerrain::PerpDistSq(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 d = b - a;
  float len2 = d.sqrMagnitude();
  // Ends that nearly coincide give no direction and would divide by almost zero.
  if (len2 < 1e-12f) return (p - a).sqrMagnitude();
  float t = std::clamp(Vec2::Dot(p - a, d) / len2, 0.0f, 1.0f);
  return (p - (a + d * t)).sqrMagnitude();
}

// The store owns the lists for good and spare holds the idle ones. A reused list comes empty but
// with its old capacity, so the argument matters only for a new one.
template <typename List>
List* DestructibleTerrain::Pool<List>::Get(size_t capacity) {
  if (!spare.empty()) {
    List* list = spare.back();
    spare.pop_back();
    return list;
  }
  store.push_back(std::make_unique<List>());
  store.back()->reserve(capacity);
  return store.back().get();
}

template <typename List>
void DestructibleTerrain::Pool<List>::Return(List* list) {
  // Cleared here because Get hands a spare list out as it is.
  list->clear();
  spare.push_back(list);
}

DestructibleTerrain::Path* DestructibleTerrain::GetCtrList() { return ctrPool_.Get(32); }
void DestructibleTerrain::ReturnCtrList(Path* list) { ctrPool_.Return(list); }
DestructibleTerrain::AdjList* DestructibleTerrain::GetAdjList() { return adjPool_.Get(2); }
void DestructibleTerrain::ReturnAdjList(AdjList* list) { adjPool_.Return(list); }

}  // namespace game
