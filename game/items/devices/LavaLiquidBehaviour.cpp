/*
 * A drop's life is timed from the moment it wakes, and in between it reacts to a single touch. The
 * first contact with an object that lava affects sets hasImpacted, then clears a disc of pixels
 * from that object's picture, then bends the outline of its polygon collider around the same world
 * point. Pixels cleared from anything but a living part are also listed in that object's
 * AffectedTexture. Effect and sound come last and change nothing on the touched object.
 */
#include "game/items/devices/LavaLiquidBehaviour.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object/Templates.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/AffectedTexture.h"
#include "game/core/AudioManager.h"
#include "game/core/ItemAPI.h"
#include "game/core/Utility.h"
#include "game/living/WoundBehaviour.h"

namespace game {

namespace {
constexpr float kMinDistance = 1.0f;
constexpr float kVolume = 1.0f;

engine::Vec2 Xy(engine::Vec3 v) { return {v.x, v.y}; }

// The object's record of burnt pixels, made with a copy of its picture the first time, so a
// hole is burnt into this object alone and a saved scene burns it again.
AffectedTexture* OwnPicture(PhysicalBehaviour* pb, engine::SpriteRenderer* renderer) {
  AffectedTexture* own = pb->affectedTexture ? pb->affectedTexture.get() : pb->GetComponent<AffectedTexture>();
  // A finished copy is reused, so later drops burn further holes into the same texture. A record
  // whose flag is still false goes on to the copy step below.
  if (own && own->isTextureCopied) return own;
  if (!own) {
    own = pb->gameObject()->AddComponent<AffectedTexture>();
    own->physicalBehaviour = pb;
    pb->affectedTexture = own;
  }
  own->isTextureCopied = Utility::CopyTextureWithSprite(renderer) != nullptr;
  return own;
}

// Each pixel is listed once, so removedPixels counts distinct pixels. The search is linear and
// gets slower as the list grows.
void Record(AffectedTexture& own, engine::Vec2Int pixel) {
  if (std::find(own.pixels.begin(), own.pixels.end(), pixel) != own.pixels.end()) return;
  own.pixels.push_back(pixel);
  ++own.removedPixels;
}
}  // namespace

void LavaLiquidBehaviour::Awake() {
  // With the defaults the drop keeps its size for 3 - 1 = 2 seconds and shrinks during the last
  // one, reaching zero as it is destroyed. A shrinkDuration longer than lifeTime gives no delay,
  // and destruction cuts the shrinking short.
  engine::Tweens::Scale(transform(), 0.0f, shrinkDuration)
      .SetDelay(std::max(0.0f, lifeTime - shrinkDuration))
      .SetEase(engine::EaseType::InQuad);
  Destroy(gameObject(), lifeTime);
}

void LavaLiquidBehaviour::OnCollisionStay2D(const engine::Collision2D& collision) {
  // The check for empty contacts guards the front() call below. Touching something lava does not
  // affect leaves hasImpacted false, so the drop can still burn the next thing it meets.
  if (hasImpacted || !collision.collider || collision.contacts.empty()) return;
  auto* pb = collision.collider->GetComponent<PhysicalBehaviour>();
  if (!pb || !pb->affectedByLava) return;
  hasImpacted = true;
  engine::Vec2 hit = collision.contacts.front().point;
  BurnCircle(pb, hit);
  IndentPolygonCollider(pb, hit);
  if (impactVFX) {
    engine::GameObject* effect =
        engine::Instantiate(impactVFX.get(), engine::Vec3{hit.x, hit.y, 0}, engine::Quaternion::identity());
    Destroy(effect, kEffectLifetime);
  }
  if (canPlaySound && impactSFX) {
    AudioManager::SpawnSource({hit.x, hit.y, 0}, impactSFX, 0.0f, kMinDistance, kVolume);
    StartCoroutine(SoundCooldown());
  }
}

// The drop works on the picture's own texture; an unreadable one keeps its picture. An
// object still showing the texture it shares with its kind (every crate, the spawn menu's
// icon) first gets a copy of its own; a living part's picture is its own already.
void LavaLiquidBehaviour::BurnCircle(PhysicalBehaviour* pb, engine::Vec2 worldHit) {
  engine::SpriteRenderer* renderer =
      pb->spriteRenderer ? pb->spriteRenderer.get() : pb->GetComponent<engine::SpriteRenderer>();
  std::shared_ptr<engine::Sprite> sprite = renderer ? renderer->sprite : nullptr;
  if (!sprite || !sprite->texture() || !sprite->texture()->isReadable()) return;
  AffectedTexture* own = pb->living ? nullptr : OwnPicture(pb, renderer);
  // OwnPicture may have given the renderer a new sprite, so it is read again; the pointer taken
  // earlier could still name the shared picture.
  sprite = renderer->sprite;
  if (!sprite || !sprite->texture()) return;
  engine::Texture2D& texture = *sprite->texture();
  engine::Rect rect = sprite->textureRect();
  auto x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
  auto w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
  float ppu = sprite->pixelsPerUnit();
  engine::Vec2 pivot = sprite->pivot();
  // The hit is brought into the renderer's local space, scaled to pixels and shifted by the pivot.
  // With 32 pixels per unit, a pivot of (16, 16) and a local hit of (0.25, 0), the centre is pixel
  // (24, 16) and a radius of 1 covers 32 pixels.
  engine::Vec3 local = renderer->transform()->InverseTransformPoint({worldHit.x, worldHit.y, 0});
  float cx = pivot.x + ppu * local.x, cy = pivot.y + ppu * local.y;
  float radius = ppu * impactRadius;
  std::vector<engine::Color32> pixels = texture.GetPixels32();
  int width = texture.width();
  bool changed = false;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      float dx = c - cx, dy = r - cy;
      if (dx * dx + dy * dy > radius * radius) continue;
      // c and r count from the corner of the sprite's rectangle, while the index runs over the
      // whole texture row by row. For a rectangle at (10, 5) in a texture 64 wide, c = 3 and r = 2
      // give 13 + 64 * 7 = 461.
      size_t index = static_cast<size_t>((x0 + c) + width * (y0 + r));
      if (index >= pixels.size() || pixels[index].a == 0) continue;
      pixels[index].a = 0;
      changed = true;
      if (own) Record(*own, {c, r});
    }
  // A hit that cleared nothing skips the texture upload.
  if (!changed) return;
  texture.SetPixels32(pixels);
  texture.Apply();
  if (pb->living)
    if (auto* wounds = pb->GetComponent<WoundBehaviour>()) wounds->woundedTexture = sprite->texture();
}

// Adds points where the outline crosses a circle around the hit, then moves those points outward.
// The edges are taken to world space first, so the radius is measured in world units here.
void LavaLiquidBehaviour::IndentPolygonCollider(PhysicalBehaviour* pb, engine::Vec2 hit) {
  auto* polygon = pb->GetComponent<engine::PolygonCollider2D>();
  if (!polygon) polygon = ItemAPI::GenerateCollision(pb->gameObject(), false);
  if (!polygon || polygon->pathCount() == 0) return;
  engine::Transform* tr = polygon->transform();
  std::vector<engine::Vec2> points = polygon->GetPath(0);
  size_t n = points.size();
  if (n < 2) return;
  float r2 = impactRadius * impactRadius;
  struct Crossing {
    size_t edge;
    engine::Vec2 at;
  };
  std::vector<Crossing> crossings;
  for (size_t i = 0; i < n; ++i) {
    engine::Vec2 a = Xy(tr->TransformPoint({points[i].x, points[i].y, 0}));
    engine::Vec2 b = Xy(tr->TransformPoint({points[(i + 1) % n].x, points[(i + 1) % n].y, 0}));
    // A point a + d * t lies on the circle when g * t² + f * t + (|m|² - r2) = 0. For an edge from
    // (-2, 0) to (2, 0), a hit at the origin and radius 1, f = -16, g = 16 and disc = 64, so t is
    // 0.25 and 0.75, which are the points x = -1 and x = 1.
    engine::Vec2 d = b - a, m = a - hit;
    float f = 2 * (m.x * d.x + m.y * d.y), g = d.x * d.x + d.y * d.y;
    float disc = f * f - 4 * g * ((m.x * m.x + m.y * m.y) - r2);
    // An edge of no length is skipped before the division by g, and a negative disc means the
    // edge's line misses the circle.
    if (g == 0 || disc < 0) continue;
    float t1 = (-f - std::sqrt(disc)) / (2 * g), t2 = (std::sqrt(disc) - f) / (2 * g);
    if (t1 >= 0 && t1 <= 1) crossings.push_back({i, a + d * t1});
    // A tangent touches the edge once, not twice.
    if (disc > 0 && t2 >= 0 && t2 <= 1) crossings.push_back({i, a + d * t2});
  }
  if (crossings.size() < 2) return;
  // Edges are handled from the highest index down, so an insertion does not shift the edges still
  // to come.
  std::stable_sort(crossings.begin(), crossings.end(),
                   [](const Crossing& l, const Crossing& r) { return l.edge > r.edge; });
  std::vector<size_t> inserted;
  for (const Crossing& crossing : crossings) {
    engine::Vec2 local = Xy(tr->InverseTransformPoint({crossing.at.x, crossing.at.y, 0}));
    size_t at = crossing.edge + 1;
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), local);
    // An insertion moves every earlier inserted point at or after it one place on.
    for (size_t& index : inserted)
      if (index >= at) ++index;
    inserted.push_back(at);
  }
  // The inserted points are pushed away from the hit, so the outline dents around it.
  for (size_t index : inserted) {
    if (index >= points.size()) continue;
    engine::Vec2 world = Xy(tr->TransformPoint({points[index].x, points[index].y, 0}));
    engine::Vec2 away = world - hit;
    float length = std::sqrt(away.x * away.x + away.y * away.y);
    // A point exactly on the hit has no direction to move in and would divide by zero.
    if (length == 0) continue;
    world = world + away * (indentDepth / length);
    points[index] = Xy(tr->InverseTransformPoint({world.x, world.y, 0}));
  }
  polygon->SetPathCount(1);
  polygon->SetPath(0, points);
}

engine::Routine LavaLiquidBehaviour::SoundCooldown() {
  canPlaySound = false;
  co_await engine::wait::Seconds(soundCooldown);
  canPlaySound = true;
}

}  // namespace game
