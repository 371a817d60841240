/*
 * Heats bodies that stay in the lava and burns away the sprite pixels lying below its surface.
 * OnTriggerStay2D drives the work: it prepares a renderer once through CreateEditableTexture, then
 * calls BurnPixelsBelowLava at intervals. AffectedTexture carries the state of each body between
 * calls: burned pixels, their count, and the last burn and sound times. OnTriggerExit2D uses that
 * count to decide whether the collider needs rebuilding. The number of burn sounds is shared by
 * all bodies in this lava.
 */
#include "game/items/devices/LavaBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "game/core/AffectedTexture.h"
#include "game/core/AudioManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/ItemAPI.h"
#include "game/core/Utility.h"
#include "game/items/devices/WaterExclusionZone.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/WoundBehaviour.h"

namespace game {

namespace {
constexpr float kMinDistance = 1.0f;
constexpr float kVolume = 1.0f;
constexpr float kMaxSoundOffset = 0.5f;
constexpr float kMinPitch = 0.98f;
constexpr float kMaxPitch = 1.1f;

PhysicalBehaviour* BodyOf(engine::Collider2D* other) {
  if (!other || other->isTrigger()) return nullptr;
  return other->GetComponent<PhysicalBehaviour>();
}

// Prefers the link held by the body and searches its object when that is unset.
engine::SpriteRenderer* RendererOf(PhysicalBehaviour* pb) {
  return pb->spriteRenderer ? pb->spriteRenderer.get() : pb->GetComponent<engine::SpriteRenderer>();
}

AffectedTexture* CutOf(PhysicalBehaviour* pb) {
  return pb->affectedTexture ? pb->affectedTexture.get() : pb->GetComponent<AffectedTexture>();
}
}  // namespace

void LavaBehaviour::Start() {
  if (GlobalVars* vars = GlobalVars::Instance()) vars->isMapHasLava = true;
  engine::Vec3 at = transform()->position();
  transform()->SetPosition({at.x, at.y, kDepth});
}

void LavaBehaviour::OnTriggerStay2D(engine::Collider2D* other) {
  PhysicalBehaviour* pb = BodyOf(other);
  if (!pb || WaterExclusionZone::IsExcluded(pb)) return;
  // Heating comes before the other checks, so bodies without a renderer and those not
  // affectedByLava still warm up.
  pb->HeatTowards(kLavaTemperature, kConductance, engine::Time::fixedDeltaTime());
  engine::SpriteRenderer* renderer = RendererOf(pb);
  if (!renderer) return;
  if (BombBehaviour* bomb = pb->bombBehaviour.get()) {
    // A bomb is set off instead of being burned.
    bomb->Explosive();
    return;
  }
  if (!pb->affectedByLava) return;
  // Keyed by renderer, so the costly setup, and the damage it deals to a living part, happens once
  // and not at every physics step.
  if (!processedSprites.contains(renderer->GetInstanceID())) {
    CreateEditableTexture(pb);
    processedSprites[renderer->GetInstanceID()] = true;
  }
  AffectedTexture* cut = CutOf(pb);
  float now = engine::Time::time();
  // updateFrequency acts as the least gap in seconds between burns, so a larger value burns less
  // often.
  if (cut && now - cut->lastUpdateTime >= updateFrequency) {
    BurnPixelsBelowLava(pb);
    cut->lastUpdateTime = now;
  }
}

void LavaBehaviour::OnTriggerExit2D(engine::Collider2D* other) {
  PhysicalBehaviour* pb = BodyOf(other);
  // Living parts keep their collider, however much of them has burned.
  if (!pb || pb->living) return;
  AffectedTexture* cut = CutOf(pb);
  // Rebuilding a collider is left until the body leaves, and skipped when too few pixels are gone
  // to matter.
  if (!cut || cut->removedPixels < minPixelsForColliderUpdate) return;
  ItemAPI::GenerateCollision(pb->gameObject(), false);
  cut->affectedCollider = true;
}

void LavaBehaviour::CreateEditableTexture(PhysicalBehaviour* pb) {
  AffectedTexture* cut = CutOf(pb);
  if (!cut) {
    cut = pb->gameObject()->AddComponent<AffectedTexture>();
    cut->physicalBehaviour = pb;
  }
  // Stored on the body so that later CutOf calls need no component search.
  pb->affectedTexture = cut;
  if (LivingBehaviour* living = pb->living.get()) {
    if (auto* wounds = pb->GetComponent<WoundBehaviour>()) {
      wounds->CreateTextures();
      wounds->CreateSprite();
    }
    // The damage equals the part's whole current health.
    living->Damage(living->health, true, true, false, 0.0f);
  }
  engine::SpriteRenderer* renderer = RendererOf(pb);
  const engine::Texture2D* texture = renderer->sprite ? renderer->sprite->texture().get() : nullptr;
  // Pixels of an unreadable texture cannot be fetched, so the setup stops with an error in the
  // log.
  if (!texture || !texture->isReadable()) {
    engine::Log::Error("Texture " + (texture ? texture->name : std::string("(none)")) + " is not readable");
    return;
  }
  std::shared_ptr<engine::Texture2D> copy = Utility::CopyTextureWithSprite(renderer);
  if (!copy) return;
  std::vector<engine::Color32> pixels = copy->GetPixels32();
  // Pixels empty from the start are never burned, so they are counted here for the test of a fully
  // burned sprite.
  cut->initialTransparentCount =
      static_cast<int32_t>(std::count_if(pixels.begin(), pixels.end(), [](engine::Color32 c) { return c.a == 0; }));
}

void LavaBehaviour::BurnPixelsBelowLava(PhysicalBehaviour* pb) {
  engine::SpriteRenderer* renderer = RendererOf(pb);
  std::shared_ptr<engine::Sprite> sprite = renderer ? renderer->sprite : nullptr;
  if (!sprite || !sprite->texture() || !waterBehaviour) return;
  engine::Texture2D& texture = *sprite->texture();
  auto w = static_cast<int>(sprite->rect().width);
  auto h = static_cast<int>(sprite->rect().height);
  // The block read below must fit inside the texture.
  if (h <= 0 || w <= 0 || texture.width() < w || texture.height() < h) return;
  float ppu = sprite->pixelsPerUnit();
  engine::Vec2 pivot = sprite->pivot();
  // The margin puts the burning line a little under the visible level.
  float surface = waterBehaviour->waterLevel - kSurfaceMargin;
  engine::Transform* tr = renderer->transform();
  AffectedTexture* cut = CutOf(pb);
  auto* wounds = pb->living ? pb->GetComponent<WoundBehaviour>() : nullptr;

  // The block starts at the texture's corner, not at the sprite's rect, so the sprite must occupy
  // that corner.
  std::vector<engine::Color32> pixels = texture.GetPixels32({0, 0, w, h});
  bool changed = false;
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      // Rows follow one another: with w = 10, column 3 of row 2 is element 23.
      engine::Color32& pixel = pixels[static_cast<size_t>(j + i * w)];
      if (pixel.a == 0) continue;
      // The pivot is in pixels. At 100 pixels per unit and pivot (16, 16), pixel (66, 16) lies at
      // local (0.5, 0); the transform then accounts for rotation and scale, so the lava cuts level
      // through a tilted body.
      engine::Vec3 world = tr->TransformPoint({(j - pivot.x) / ppu, (i - pivot.y) / ppu, 0});
      if (world.y >= surface) continue;
      pixel.a = 0;
      changed = true;
      engine::Vec2Int at{j, i};
      // A listed pixel that has become opaque again is cleared again but not counted twice, which
      // would make the sprite seem burned out too early.
      if (!cut || std::find(cut->pixels.begin(), cut->pixels.end(), at) != cut->pixels.end()) continue;
      cut->pixels.push_back(at);
      ++cut->removedPixels;
      if (wounds) wounds->AddPaintedPixel(at);
    }
  }
  // Uploading the texture is costly, so it is skipped when nothing burned.
  if (!changed) return;
  texture.SetPixels32({0, 0, w, h}, pixels);
  texture.Apply();
  if (cut) PlayBurnSound(pb, renderer);
  // A part with wounds is handed the burned texture and is not removed here. Other bodies go once
  // nothing visible is left: a 10 by 10 sprite with 30 empty pixels goes after 70 have burned.
  if (wounds) {
    wounds->woundedTexture = sprite->texture();
  } else if (cut && cut->initialTransparentCount + cut->removedPixels >= w * h) {
    if (pb->disableInsteadDestroy) pb->gameObject()->SetActive(false);
    else Destroy(pb->gameObject());
  }
}

void LavaBehaviour::PlayBurnSound(PhysicalBehaviour* pb, engine::SpriteRenderer* renderer) {
  AffectedTexture* cut = CutOf(pb);
  float now = engine::Time::time();
  // Two limits apply: a pause for each body and a cap on sounds across the whole lava.
  if (!burnSound || now - cut->lastSoundTime < soundInterval || activeLavaSounds >= maxActiveSounds) return;
  float offset = engine::Random::Range(0.0f, kMaxSoundOffset);
  // Dating the sound ahead by a random offset keeps bodies that fell in together from sounding in
  // step: at time 10 with offset 0.3, the pause is counted from 10.3.
  cut->lastSoundTime = now + offset;
  float pitch = engine::Random::Range(kMinPitch, kMaxPitch);
  // A sound that did not start must not take one of the counted places.
  if (!AudioManager::SpawnSource(renderer->transform()->position(), burnSound, pitch, kMinDistance, kVolume)) return;
  ++activeLavaSounds;
  // The place is held for the clip's length plus the offset, so a 2 s clip with offset 0.3 frees
  // it after 2.3 s.
  StartCoroutine(ReleaseLavaSound(offset + burnSound->length()));
}

engine::Routine LavaBehaviour::ReleaseLavaSound(float waitTime) {
  co_await engine::wait::Seconds(waitTime);
  activeLavaSounds = std::max(0, activeLavaSounds - 1);
}

}  // namespace game
