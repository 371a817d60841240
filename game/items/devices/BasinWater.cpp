/*
 * Fills a hollow in destructible terrain with water and refills it when the ground changes.
 * Prepare finds the seed column under surfacePoint and lays a picture over the terrain so that
 * both share pixel columns and rows. Settle then searches for the highest level that Holds accepts
 * and passes the result to the water behaviour, the picture and the trigger. Holds leaves its
 * flood fill in wet_ and filled_, which the later steps and IsWaterAt rely on, so the fill for the
 * final level must be the last one made.
 */
#include "game/items/devices/BasinWater.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/items/devices/DestructibleTerrain.h"
#include "game/items/devices/WaterBehaviour.h"

namespace game {

namespace {
// Ground is what the terrain's collider is traced from.
constexpr uint8_t kSolidAlpha = 128;
}  // namespace

void BasinWater::Start() {
  water_ = GetComponent<WaterBehaviour>();
  if (!terrain || !terrain->texture()) {
    engine::Log::Error("BasinWater \"" + gameObject()->name + "\": no terrain to stand in");
    return;
  }
  if (!Prepare()) return;
  seenRebuilds_ = terrain->rebuilds();
  Settle();
}

void BasinWater::Update() {
  DestructibleTerrain* ground = terrain.get();
  // A failed Start leaves picture_ empty, which keeps Update idle; otherwise work is done just
  // when the terrain's rebuild count moves.
  if (!ground || !picture_ || ground->rebuilds() == seenRebuilds_) return;
  seenRebuilds_ = ground->rebuilds();
  Settle();
}

// The picture covers the piece from its bottom up to the full surface.
bool BasinWater::Prepare() {
  const engine::Texture2D& tex = *terrain->texture();
  float ppu = terrain->pixelsPerUnit();
  engine::Vec3 local = terrain->transform()->InverseTransformPoint({surfacePoint.x, surfacePoint.y, 0});
  width_ = tex.width();
  // Local units become pixels counted from the texture's lower left corner, its middle being the
  // local origin: 0.25 units at 100 pixels per unit in a 200 pixel wide texture is column 125.
  seedColumn_ = static_cast<int>(std::floor(local.x * ppu + width_ / 2.0f));
  top_ = std::clamp(static_cast<int>(std::lround(local.y * ppu + tex.height() / 2.0f)), 0, tex.height());
  bool open = seedColumn_ >= 0 && seedColumn_ < width_ && top_ > 0 &&
              tex.GetPixel(seedColumn_, top_ - 1).a * 255.0f < kSolidAlpha;
  if (!open) {
    engine::Log::Error("BasinWater \"" + gameObject()->name + "\": its surface point is not over open ground");
    return false;
  }
  auto created = engine::Texture2D::Create(width_, top_);
  if (!created) {
    engine::Log::Error("BasinWater \"" + gameObject()->name + "\": " + created.error());
    return false;
  }
  picture_ = *created;
  picture_->SetFilterMode(tex.filterMode());
  picture_->SetWrapMode(engine::TextureWrapMode::Clamp);
  engine::Vec3 corner = terrain->transform()->TransformPoint({-width_ / 2.0f / ppu, -tex.height() / 2.0f / ppu, 0});
  transform()->SetPosition({corner.x, corner.y, transform()->position().z});
  transform()->SetLocalScale({1, 1, 1});
  if (auto* renderer = GetComponent<engine::SpriteRenderer>())
    renderer->sprite = engine::Sprite::Create(
        picture_, {0, 0, static_cast<float>(width_), static_cast<float>(top_)}, {0, 0}, ppu);
  return true;
}

// The highest level the ground holds. A lower level holds whatever a higher one holds, so
// halving the range finds it in a few fills.
void BasinWater::Settle() {
  std::vector<engine::Color32> ground = terrain->texture()->GetPixels32({0, 0, width_, top_});
  open_.resize(ground.size());
  for (size_t i = 0; i < ground.size(); ++i) open_[i] = ground[i].a < kSolidAlpha;
  int low = 0, high = top_;
  while (low < high) {
    // Rounding up is needed: with low 3 and high 4, a middle of 3 that holds would leave the range
    // unchanged forever.
    int mid = (low + high + 1) / 2;
    if (Holds(mid)) low = mid;
    else high = mid - 1;
  }
  level_ = low;
  // The last level tried may have failed, so the chosen one is filled again to bring wet_ and
  // filled_ back in line.
  if (level_ > 0) Holds(level_);
  else {
    filled_ = 0;
    wet_.assign(open_.size(), 0);
  }
  // A negative full_ means no amount is set yet. The first fill sets it and later ones may not
  // exceed it, so the level sinks when the basin is dug wider.
  if (full_ < 0) full_ = filled_;
  if (water_) water_->waterLevel = transform()->position().y + level_ / terrain->pixelsPerUnit();
  Draw();
  FitTrigger();
}

bool BasinWater::Holds(int rows) {
  wet_.assign(open_.size(), 0);
  frontier_.clear();
  filled_ = 0;
  auto wet = [&](int column, int row) {
    size_t i = static_cast<size_t>(row) * width_ + column;
    if (wet_[i] || !open_[i]) return false;
    // Marked when pushed, so no pixel enters the frontier twice.
    wet_[i] = 1;
    ++filled_;
    frontier_.push_back(static_cast<int>(i));
    return true;
  };
  // The surface point's column, from the level down to the ground under it.
  int row = rows - 1;
  while (row >= 0 && wet(seedColumn_, row)) --row;
  while (!frontier_.empty()) {
    int i = frontier_.back();
    frontier_.pop_back();
    int column = i % width_, row = i / width_;
    // Water at a side edge would run out of the piece, so the level fails. Row 0 is treated as a
    // floor instead.
    if (column == 0 || column == width_ - 1) return false;
    wet(column - 1, row);
    wet(column + 1, row);
    if (row > 0) wet(column, row - 1);
    if (row + 1 < rows) wet(column, row + 1);
  }
  return full_ < 0 || filled_ <= full_;
}

void BasinWater::Draw() {
  std::span<engine::Color32> pixels = picture_->rawPixels32();
  for (size_t i = 0; i < pixels.size() && i < wet_.size(); ++i)
    pixels[i] = wet_[i] ? engine::Color32{255, 255, 255, 255} : engine::Color32{0, 0, 0, 0};
  picture_->Apply(false);
}

// The trigger covers the water's bounds, where open ground is water.
void BasinWater::FitTrigger() {
  auto* area = GetComponent<engine::BoxCollider2D>();
  if (!area) return;
  int minColumn = width_, maxColumn = -1, minRow = top_;
  for (size_t i = 0; i < wet_.size(); ++i) {
    if (!wet_[i]) continue;
    int column = static_cast<int>(i) % width_, row = static_cast<int>(i) / width_;
    minColumn = std::min(minColumn, column);
    maxColumn = std::max(maxColumn, column);
    minRow = std::min(minRow, row);
  }
  area->SetEnabled(maxColumn >= 0);
  if (maxColumn < 0) return;
  float ppu = terrain->pixelsPerUnit();
  // The end column counts in full, hence the + 1: columns 10 to 19 at 10 pixels per unit span 1.0
  // to 2.0.
  engine::Vec2 low{minColumn / ppu, minRow / ppu}, high{(maxColumn + 1) / ppu, level_ / ppu};
  area->SetSize(high - low);
  area->SetOffset((low + high) * 0.5f);
}

bool BasinWater::IsWaterAt(engine::Vec2 world) const {
  if (!picture_ || !terrain) return false;
  float ppu = terrain->pixelsPerUnit();
  engine::Vec3 origin = transform()->position();
  // Floor, not a plain cast, puts a point just left of the picture in column -1 instead of 0.
  int column = static_cast<int>(std::floor((world.x - origin.x) * ppu));
  int row = static_cast<int>(std::floor((world.y - origin.y) * ppu));
  if (column < 0 || column >= width_ || row < 0 || row >= level_) return false;
  return wet_[static_cast<size_t>(row) * width_ + column] != 0;
}

}  // namespace game
