/*
 * Paints wounds, burns and stains into a part's own copy of its sprite, and spawns its bleeding
 * effects. Awake cuts private copies of the skin and bone pictures out of their atlases; painting
 * changes only these copies, and the atlases remain the source of the untouched colours.
 * CreateWound turns a world position into a place on the picture, Paint walks an ellipse around
 * it, and the wound type decides each pixel's new colour and alpha. The first painting swaps the
 * copy in as the renderer's sprite; later ones show through that same sprite.
 */
#include "game/living/WoundBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Random.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ParticleZone.h"
#include "game/core/Settings.h"
#include "game/core/Utility.h"
#include "game/living/Bone.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"

namespace game {

namespace {
using engine::Color;
using engine::Mathf::Clamp01;

constexpr float kWhiteShade = 0.05f;
constexpr float kBlackShade = 0.025f;

// The weights add up to 1, so black gives 0 and white 1; the brightness thresholds in
// PaintBurnPixel are on that scale.
float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
// Eases a blend at both ends: 0, 0.5 and 1 stay put, while 0.25 drops to about 0.16. The caller
// clamps x to 0..1 first.
float SmoothStep01(float x) { return x * x * (3.0f - 2.0f * x); }

// Other parts may be drawn from the same atlas, so painting needs a copy of just this sprite's
// rectangle. On failure the result is null, and Paint then leaves the part alone.
std::shared_ptr<engine::Texture2D> CopySpritePixels(const engine::Sprite& sprite) {
  const auto& atlas = sprite.texture();
  if (!atlas) return nullptr;
  engine::Rect r = sprite.rect();
  engine::RectInt rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                       static_cast<int>(r.height)};
  auto copy = engine::Texture2D::CopyRegion(*atlas, rect);
  if (!copy) {
    engine::Log::Warning("[WoundBehaviour] cannot copy a part's picture: " + copy.error());
    return nullptr;
  }
  copy.value()->SetFilterMode(atlas->filterMode());
  copy.value()->SetWrapMode(engine::TextureWrapMode::Clamp);
  copy.value()->Apply(false);
  return copy.value();
}

// The atlas pixel under point `p` of a sprite rectangle; transparent outside the atlas.
Color AtlasPixel(const std::shared_ptr<engine::Texture2D>& atlas, const engine::Rect& rect, engine::Vec2Int p) {
  if (!atlas) return Color::clear();
  // `p` counts from the rectangle's corner, as in the copied picture: (3, 4) in a rectangle at
  // (128, 64) reads atlas pixel (131, 68).
  int x = static_cast<int>(rect.x) + p.x, y = static_cast<int>(rect.y) + p.y;
  if (x < 0 || y < 0 || x >= atlas->width() || y >= atlas->height()) return Color::clear();
  return atlas->GetPixel(x, y);
}

// Passing on the original's pixels per unit keeps the painted picture the same size in the world.
std::shared_ptr<engine::Sprite> FullSprite(const std::shared_ptr<engine::Texture2D>& texture, float pixelsPerUnit) {
  return engine::Sprite::Create(
      texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0.5f, 0.5f},
      pixelsPerUnit);
}

// Looks along `forward` (in the view plane) with the world's up as up.
engine::Quaternion LookAlong(engine::Vec2 forward) {
  // `forward` must not be zero, since its length divides below; CreateParticle handles near-zero
  // vectors itself. For (1, 1) the result is pitch -45 and yaw 90.
  float length = std::sqrt(forward.x * forward.x + forward.y * forward.y);
  float pitch = -std::asin(std::clamp(forward.y / length, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
  float yaw = std::atan2(forward.x, 0.0f) * engine::Mathf::Rad2Deg;
  return engine::Quaternion::Euler(pitch, yaw, 0.0f);
}
}  // namespace

// Pictures, sprites, the painted record and the particle count are left out on purpose of
// ownership: with shared textures, a wound on one part would show on its copy. Awake makes the new
// part's own pictures.
WoundBehaviour::WoundBehaviour(const WoundBehaviour& other)
    : Behaviour(other), physicalBehaviour(other.physicalBehaviour), bone(other.bone), woundColor(other.woundColor),
      zombieColor(other.zombieColor), woundParticle(other.woundParticle),
      underwaterWoundParticle(other.underwaterWoundParticle), isBoneOpened(other.isBoneOpened),
      onSpriteChanged(other.onSpriteChanged) {}

// Takes over the same settings as the copy constructor and leaves this part's own pictures and
// painted record as they are.
WoundBehaviour& WoundBehaviour::operator=(const WoundBehaviour& other) {
  Behaviour::operator=(other);
  physicalBehaviour = other.physicalBehaviour;
  bone = other.bone;
  woundColor = other.woundColor;
  zombieColor = other.zombieColor;
  woundParticle = other.woundParticle;
  underwaterWoundParticle = other.underwaterWoundParticle;
  isBoneOpened = other.isBoneOpened;
  onSpriteChanged = other.onSpriteChanged;
  return *this;
}

void WoundBehaviour::Awake() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  thisCollider = GetComponent<engine::Collider2D>();
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
  // Must come after the renderer is looked up, because without it no picture is copied.
  CreateTextures();
}

void WoundBehaviour::OnPhysicalStart(PhysicalBehaviour& physical) {
  // An object without a living part does not replace the reference already held.
  if (physical.living) physicalBehaviour = &physical;
}

void WoundBehaviour::Start() {
  isGoreEnabled = Settings::isGoreEnabled;
  ShadeColor(woundColor, woundColorShades, kWhiteShade, kBlackShade);
}

// Replaces the list with the plain colour, a slightly lighter and a slightly darker one. With the
// shades used in Start, a channel of 0.6 gives 0.6, 0.62 and 0.585.
void WoundBehaviour::ShadeColor(Color color, std::vector<Color>& list, float whiteShade, float blackShade) {
  list = {color, Color::Lerp(color, Color::white(), Clamp01(whiteShade)),
          Color::Lerp(color, Color::black(), Clamp01(blackShade))};
}

Color WoundBehaviour::RandomShade() const {
  // Before Start has filled the shades, the plain wound colour stands in.
  if (woundColorShades.empty()) return woundColor;
  return woundColorShades[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(woundColorShades.size())))];
}

// Needs the copied picture as well as the bone, so a bone whose picture could not be copied counts
// as none.
bool WoundBehaviour::HasBone() const { return bone && paintedBoneTexture; }

void WoundBehaviour::CreateTextures() {
  if (!spriteRenderer || !spriteRenderer->sprite) return;
  const engine::Sprite& sprite = *spriteRenderer->sprite;
  skinAtlas = sprite.texture();
  skinRect = sprite.rect();
  startTexture = sprite.texture();
  pixelsPerUnit = sprite.pixelsPerUnit();
  woundedTexture = CopySpritePixels(sprite);
  // Leaving here keeps paintedBoneTexture unset, so HasBone is false while the skin can still be
  // painted.
  if (!bone || !bone->spriteRenderer || !bone->spriteRenderer->sprite) return;
  const engine::Sprite& boneSprite = *bone->spriteRenderer->sprite;
  boneAtlas = boneSprite.texture();
  boneRect = boneSprite.rect();
  paintedBoneTexture = CopySpritePixels(boneSprite);
}

// Paint multiplies the result by the picture's width and height, so it is used as a fraction of
// the picture, not as a pixel index.
engine::Vec2 WoundBehaviour::PixelPosition(engine::Vec2 position) const {
  return Utility::GetPixelPosition(spriteRenderer.get(), transform(), {position.x, position.y, 0.0f});
}

void WoundBehaviour::CreateWound(engine::Vec2 position, engine::Vec2 radius, WoundType woundType, bool multiWound,
                                 const std::vector<engine::Ref<engine::GameObject>>* multiWoundIgnored,
                                 float multiWoundRadius, float criticalAlphaLost, float burnIntensity) {
  if (!isGoreEnabled) return;
  if (!multiWound) {
    Paint(PixelPosition(position), radius, woundType, criticalAlphaLost, burnIntensity);
    return;
  }
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(position, multiWoundRadius)) {
    engine::GameObject* go = collider->gameObject();
    if (multiWoundIgnored && std::find(multiWoundIgnored->begin(), multiWoundIgnored->end(),
                                       engine::Ref<engine::GameObject>(go)) != multiWoundIgnored->end())
      continue;
    // Each part found maps the world position onto its own picture. Passing false for multiWound
    // stops the call from spreading again.
    if (auto* wounds = go->GetComponent<WoundBehaviour>())
      wounds->CreateWound(position, radius, woundType, false, nullptr, 0.2f, criticalAlphaLost, 1.0f);
  }
}

void WoundBehaviour::Paint(engine::Vec2 position, engine::Vec2 radius, WoundType woundType, float criticalAlphaLost,
                           float burnIntensity) {
  if (!woundedTexture) return;
  const int w = woundedTexture->width(), h = woundedTexture->height();
  const int ry = engine::Mathf::CeilToInt(radius.y), rx = engine::Mathf::CeilToInt(radius.x);
  // The centre is a fraction and the radii are pixels: 0.5 on a picture 64 wide gives column 32.
  // The centre may lie off the picture, as rows and columns outside are skipped.
  const int cx = engine::Mathf::FloorToInt(position.x * w), cy = engine::Mathf::FloorToInt(position.y * h);
  bool bonePainted = false;
  for (int i = -ry; i <= ry; ++i) {
    int y = cy + i;
    if (y < 0 || y >= h) continue;
    // A zero radius paints one row or column rather than dividing by zero.
    float a = ry > 0 ? std::abs(static_cast<float>(i)) / ry : 0.0f;
    // Half the ellipse's width at this row. With rx 6, ry 4 and i 2, a is 0.5 and half about 5.2,
    // so j runs from -5 to 5.
    float half = rx * std::sqrt(std::max(0.0f, 1.0f - a * a));
    for (int j = engine::Mathf::CeilToInt(-half); j <= engine::Mathf::FloorToInt(half); ++j) {
      int x = cx + j;
      if (x < 0 || x >= w) continue;
      float b = rx > 0 ? std::abs(static_cast<float>(j)) / rx : 0.0f;
      Color cur = woundedTexture->GetPixel(x, y);
      switch (woundType) {
        case WoundType::Wound: bonePainted |= PaintWoundPixel(x, y, cur, a, b); break;
        case WoundType::Critical: bonePainted |= PaintCriticalPixel(x, y, cur, criticalAlphaLost); break;
        case WoundType::Painting:
        case WoundType::Zombie: WriteSkin(x, y, RandomShade()); break;
        case WoundType::Burn: bonePainted |= PaintBurnPixel(x, y, cur, a, b, burnIntensity); break;
      }
    }
  }
  // Applied once after the loop rather than for each pixel; the bone picture only if a painter
  // reported touching it.
  woundedTexture->Apply(false);
  if (HasBone() && bonePainted) paintedBoneTexture->Apply(false);
  CreateSprite();
}

void WoundBehaviour::WriteSkin(int x, int y, Color color) {
  woundedTexture->SetPixel(x, y, color);
  AddPaintedPixel({x, y});
}

// Fades the wound colour into the present one towards the rim. The shade keeps (1 - a*k) * (1 -
// b*k) of the mix: all of it at the centre, 0.16 at a = b = 0.5 with k 1.2, and nothing at a = 1
// or b = 1, since k is above 1.
bool WoundBehaviour::PaintWoundPixel(int x, int y, Color cur, float a, float b) {
  Color color = RandomShade();
  float t = cur.a;
  if (t > 0.0f) {
    float k = engine::Random::Range(1.05f, 1.25f);
    color = Color::Lerp(color, cur, Clamp01(b * k));
    color = Color::Lerp(color, cur, Clamp01(a * k));
    // A lone strip of skin between holes is lost with the wound: it would float otherwise.
    const int w = woundedTexture->width();
    // Clamping makes a pixel on the picture's edge its own neighbour, and as it is not
    // transparent, it never counts as alone there.
    float left = woundedTexture->GetPixel(std::max(0, x - 1), y).a;
    float right = woundedTexture->GetPixel(std::min(w - 1, x + 1), y).a;
    if (left <= 0.0f && right <= 0.0f) t = 0.0f;
  }
  WriteSkin(x, y, color.WithAlpha(t));
  return false;
}

// Skin over bone thins with each hit and shows more bone, while skin with no bone under it becomes
// a hole at once. With criticalAlphaLost 0.4, alpha goes 1, 0.6, 0.2, 0. A part without a bone
// thins too, because GetBonePixel then answers opaque white.
bool WoundBehaviour::PaintCriticalPixel(int x, int y, Color cur, float criticalAlphaLost) {
  Color color = RandomShade();
  float t = cur.a;
  bool bonePainted = false;
  if (t > 0.0f) {
    Color bonePixel = GetBonePixel({x, y});
    if (bonePixel.a > 0.0f) {
      t = Clamp01(t - criticalAlphaLost);
      bonePainted = HasBone();
      PaintBone({x, y}, Color::Lerp(cur, bonePixel, Clamp01(1.0f - t)).WithAlpha(1.0f));
    } else {
      t = 0.0f;
    }
  }
  WriteSkin(x, y, color.WithAlpha(t));
  return bonePainted;
}

// Strength falls from 1 at the centre to 0 at the ellipse's rim, then is scaled by the intensity
// and a random 15 percent either way. Existing holes scorch the bone, charred skin may burn
// through, and other skin darkens. The result tells Paint whether the bone picture needs applying.
bool WoundBehaviour::PaintBurnPixel(int x, int y, Color cur, float a, float b, float burnIntensity) {
  const engine::Vec2Int p{x, y};
  float f = 1.0f - std::min(1.0f, std::sqrt(a * a + b * b));
  float s = Clamp01(f * burnIntensity * engine::Random::Range(0.85f, 1.15f));
  float t = cur.a;
  if (t <= 0.0f) {
    Color skin = GetOriginalSkinPixel(p);
    Color bonePixel = GetBonePixel(p);
    // The original skin tells a hole from the empty space around the part: only where there once
    // was skin is the bone scorched.
    if (!(s > 0.4f && HasBone() && skin.a > 0.0f && bonePixel.a > 0.0f)) return false;
    Color target = BoneScorched;
    if (Luminance(bonePixel) <= 0.55f) {
      Color c = skin * engine::Random::Range(0.3f, 0.6f);
      target = c * Color::Lerp(c, GetOriginalBonePixel(p), 0.5f);
    }
    // One call moves the bone only part of the way: at s 0.5 the share is 12 to 22 percent, so
    // repeated burns deepen it.
    Color scorched = Color::Lerp(bonePixel, target, Clamp01((s + 0.5f) * engine::Random::Range(0.12f, 0.22f)));
    PaintBonePixel(p, scorched.WithAlpha(bonePixel.a));
    return true;
  }
  float lum = Luminance(cur);
  // Only skin already dark against the wound colour can burn through, and then on about half the
  // calls, so holes open raggedly. The 0.05 floor keeps this possible when the wound colour is
  // itself very dark.
  if (s > 0.55f && lum < std::max(CharredFraction * Luminance(woundColor), 0.05f) && engine::Random::value() < 0.5f) {
    bool bonePainted = false;
    if (HasBone() && GetBonePixel(p).a > 0.0f) {
      bonePainted = true;
      PaintBone(p, Color::Lerp(RandomShade(), BurnChar(), 0.25f));
    }
    WriteSkin(x, y, cur.WithAlpha(0.0f));
    return bonePainted;
  }
  Color skin = GetOriginalSkinPixel(p);
  // Aiming from the original skin keeps the target from drifting darker with every call; the
  // present colour serves where the atlas has none.
  Color base = skin.a > 0.0f ? skin : cur;
  Color m = Color::Lerp(base, BurnTarget(base, s), SmoothStep01(Clamp01(f * engine::Random::Range(1.6f, 2.4f))));
  // Each call covers 18 to 28 percent of the way to the target. At 20 percent, three calls cover
  // about half, since 0.8 cubed is 0.512.
  Color next = Color::Lerp(cur, m, Clamp01(engine::Random::Range(0.18f, 0.28f))).WithAlpha(t);
  // Burning only ever darkens.
  if (Luminance(next) < lum) WriteSkin(x, y, next);
  return false;
}

// Goes from tinted skin to BurnFlesh up to severity 0.45, then on to BurnChar at 1. Both branches
// give BurnFlesh at 0.45, so there is no seam; 0.725 lies halfway between flesh and char.
Color WoundBehaviour::BurnTarget(Color skin, float severity) const {
  if (severity < 0.45f) {
    Color base = Color::Lerp(skin, OpaqueWound(), 0.35f) * 0.95f;
    return Color::Lerp(base, BurnFlesh(), Clamp01(severity / 0.45f));
  }
  return Color::Lerp(BurnFlesh(), BurnChar(), Clamp01((severity - 0.45f) / 0.55f));
}

// Stains a bone pixel once: the bone's own list makes later calls skip it, so repeated hits don't
// build up colour. PaintBonePixel has no such check, which lets burns go on darkening.
void WoundBehaviour::PaintBone(engine::Vec2Int p, Color color) {
  if (!HasBone()) return;
  auto& painted = bone->paintedPixels;
  if (std::find(painted.begin(), painted.end(), p) != painted.end()) return;
  painted.push_back(p);
  // The original bone keeps 65 to 75 percent of the mix, so the stain stays light.
  Color mixed = Color::Lerp(color, GetOriginalBonePixel(p), Clamp01(engine::Random::Range(0.65f, 0.75f)));
  paintedBoneTexture->SetPixel(p.x, p.y, mixed.WithAlpha(1.0f));
  CreateBoneSprite();
}

// Neither adds the pixel to the painted record nor applies the texture, unlike painting through
// Paint.
void WoundBehaviour::PaintPixel(engine::Vec2Int position, Color color) {
  if (!woundedTexture) return;
  woundedTexture->SetPixel(position.x, position.y, color);
  CreateSprite();
}

void WoundBehaviour::PaintBonePixel(engine::Vec2Int position, Color color) {
  if (!HasBone()) return;
  paintedBoneTexture->SetPixel(position.x, position.y, color);
  CreateBoneSprite();
}

// Skin coordinates are used unchanged on the bone picture, so both must line up from the same
// corner. Without a bone the answer is opaque white, which is why callers that need a real bone
// also ask HasBone.
Color WoundBehaviour::GetBonePixel(engine::Vec2Int position) const {
  if (!HasBone()) return Color::white();
  const auto& t = *paintedBoneTexture;
  if (position.x < 0 || position.y < 0 || position.x >= t.width() || position.y >= t.height()) return Color::clear();
  return t.GetPixel(position.x, position.y);
}

Color WoundBehaviour::GetOriginalSkinPixel(engine::Vec2Int p) const { return AtlasPixel(skinAtlas, skinRect, p); }

Color WoundBehaviour::GetOriginalBonePixel(engine::Vec2Int p) const { return AtlasPixel(boneAtlas, boneRect, p); }

void WoundBehaviour::CreateSprite() {
  // Runs its work once: the sprite holds the texture itself, so later pixels need no new sprite,
  // and listeners hear of the change only the first time.
  if (paintedSprite || !woundedTexture || pixelsPerUnit <= 0.0f || !spriteRenderer) return;
  paintedSprite = FullSprite(woundedTexture, pixelsPerUnit);
  if (!paintedSprite) return;
  spriteRenderer->sprite = paintedSprite;
  onSpriteChanged.Invoke(std::static_pointer_cast<engine::Object>(paintedSprite));
}

void WoundBehaviour::CreateBoneSprite() {
  if (paintedBoneSprite || !HasBone() || !bone->spriteRenderer) return;
  // Read before the sprite is replaced; 100 serves when the bone's renderer has none.
  float ppu = bone->spriteRenderer->sprite ? bone->spriteRenderer->sprite->pixelsPerUnit() : 100.0f;
  paintedBoneSprite = FullSprite(paintedBoneTexture, ppu);
  if (paintedBoneSprite) bone->spriteRenderer->sprite = paintedBoneSprite;
}

bool WoundBehaviour::IsPainted(engine::Vec2Int pixel) {
  if (!woundedTexture) return false;
  const int w = woundedTexture->width(), h = woundedTexture->height();
  if (pixel.x < 0 || pixel.y < 0 || pixel.x >= w || pixel.y >= h) return false;
  // A mask of another size belongs to no picture or a different one, so nothing counts as painted
  // until AddPaintedPixel rebuilds it.
  if (paintedMask.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return false;
  return paintedMask[static_cast<size_t>(pixel.x + w * pixel.y)];
}

// Keeps the list free of duplicates, with the mask as its quick lookup, one flag per pixel, row by
// row: (3, 2) on a picture 10 wide is flag 23. Both must change together.
void WoundBehaviour::AddPaintedPixel(engine::Vec2Int pixel) {
  if (!woundedTexture) return;
  const int w = woundedTexture->width(), h = woundedTexture->height();
  if (pixel.x < 0 || pixel.y < 0 || pixel.x >= w || pixel.y >= h) return;
  const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (paintedMask.size() != size) {
    // The texture was rebuilt: mark again what the record holds.
    paintedMask.assign(size, false);
    for (const auto& p : paintedPixels)
      if (p.x >= 0 && p.y >= 0 && p.x < w && p.y < h) paintedMask[static_cast<size_t>(p.x + w * p.y)] = true;
  }
  const size_t index = static_cast<size_t>(pixel.x + w * pixel.y);
  if (paintedMask[index]) return;
  paintedMask[index] = true;
  paintedPixels.push_back(pixel);
}

// Forgets the record but leaves the colours in the picture. The mask keeps its size, so the next
// pixel needs no rebuild.
void WoundBehaviour::ClearPaintedPixels() {
  paintedPixels.clear();
  std::fill(paintedMask.begin(), paintedMask.end(), false);
}

// HasBone still holds for a hidden bone, as it doesn't look at whether the object is active.
void WoundBehaviour::DeactivateBone() {
  if (bone) bone->gameObject()->SetActive(false);
}

// Spawns a bleeding effect unless the part has reached its limit or the body has run out of blood.
// A part with no bleeding system skips the blood check and still gets its effect.
void WoundBehaviour::CreateParticle(engine::Vec3 position, engine::Vec2 rotationVector, float rotationY) {
  if (currentBleedingParticles >= MaxBleedingParticles) return;
  LivingBehaviour* living = physicalBehaviour ? physicalBehaviour->living.get() : GetComponent<LivingBehaviour>();
  HumanoidBehaviour* body = living && living->livingPart ? living->livingPart->humanBeh.get() : nullptr;
  LivingBleedingSystem* bleeding = body ? body->bleedingSystem.get() : nullptr;
  if (bleeding && bleeding->BloodFraction() <= 0.0f) return;
  bool inWater = physicalBehaviour && physicalBehaviour->isSumberged;
  const engine::GameObject* templ = inWater && underwaterWoundParticle ? underwaterWoundParticle.get()
                                                                       : woundParticle.get();
  if (!templ) return;
  engine::GameObject* particle = engine::Instantiate(templ, position, engine::Quaternion::identity());
  // With no usable direction, only the turn about y is set and the template's other angles stay.
  if (rotationVector.x * rotationVector.x + rotationVector.y * rotationVector.y < 1e-10f) {
    engine::Vec3 euler = particle->transform()->eulerAngles();
    particle->transform()->SetEulerAngles({euler.x, rotationY, euler.z});
  } else {
    particle->transform()->SetRotation(LookAlong(rotationVector));
  }
  // A bleeding effect with a zone stays only where it touches this part's shape.
  engine::ParticleSystem* ps = nullptr;
  if (auto* zone = particle->GetComponent<ParticleZone>()) {
    zone->mainCollider = thisCollider;
    ps = zone->_particleSystem.get();
  } else {
    ps = particle->GetComponent<engine::ParticleSystem>();
  }
  // Only effects handed to the bleeding system count towards MaxBleedingParticles.
  if (ps && bleeding && living) {
    bleeding->RegisterBleedParticle(living, ps);
    ++currentBleedingParticles;
  }
  // Parented last, with its world placement kept, so the position and rotation set above hold and
  // the effect then follows the part.
  if (gameObject()->activeInHierarchy()) particle->transform()->SetParent(transform(), true);
}

}  // namespace game
