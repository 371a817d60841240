/*
 * Keeps one body part's health and oxygen and turns impacts, heat, drowning and healing into
 * changes of them. Harm goes through Damage and recovery through Heal; both end in
 * HandleLivingState, which settles death or revival, passes death on to the child parts and
 * updates the hurt emote. Oxygen loss, oxygen recovery and burn painting run as coroutines whose
 * handles are kept in fields so that they can be stopped. The painting works on the textures of
 * the part's wound component and gives each stage the colour left by the one before.
 */
#include "game/living/LivingBehaviour.h"

#include <algorithm>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ActionManager.h"
#include "game/core/AudioManager.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/FireDamage.h"
#include "game/core/GlobalVars.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/StatisticsManager.h"
#include "game/core/Utility.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/HumanoidEmoteController.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/masking/Mask.h"

namespace game {

namespace {
// Oxygen steps: lost every second under water, won back twice a second in the air.
constexpr float kOxygenStep = 5.0f;
// From full oxygen the part drowns after 100 / 5 = 20 steps, that is 20 seconds. From 0 it
// recovers in 20 half-second steps, 10 seconds.
constexpr double kOxygenWasteSeconds = 1.0;
constexpr double kOxygenRecoverSeconds = 0.5;
constexpr float kFullOxygen = 100.0f;

// Wound shapes of bruises.
constexpr float kBruiseMultiWoundRadius = 0.4f;
constexpr float kCriticalBruiseMultiWoundRadius = 0.2f;
constexpr float kBruiseAlphaLost = 0.55f;

// Burn stages: one a second; bones show through burnt skin half mixed with the char, and
// skin whose running blue falls below the threshold burns through.
constexpr float kBurnStageSeconds = 1.0f;
constexpr float kBoneBurnTransparency = 0.5f;
constexpr float kBurnThroughBlue = 0.0063f;
// How far each painted pixel moves from the running colour back toward its own.
constexpr float kStageSkinKeep = 0.8f;

engine::Color TintOf(engine::Color tint, float alpha) { return tint.WithAlpha(alpha); }
// Same tint at 70 percent brightness: a red of 1.0 becomes 0.7. The alpha is passed in and not
// darkened.
engine::Color DarkTintOf(engine::Color tint, float alpha) {
  return engine::Color(tint.r * 0.7f, tint.g * 0.7f, tint.b * 0.7f, alpha);
}

// Start colours keep the effect's own alphas, so a half transparent spray stays so. A two-colour
// start keeps its variation by running from the tint to its dark form; trails get the same pair,
// but fully opaque.
void Tint(engine::ParticleSystem& ps, engine::Color tint) {
  auto& start = ps.main.startColor;
  if (start.mode == engine::GradientPickMode::TwoColors) {
    start = engine::MinMaxGradient(TintOf(tint, start.colorMin.a), DarkTintOf(tint, start.colorMax.a));
  } else {
    start = engine::MinMaxGradient(TintOf(tint, start.colorMin.a));
  }
  if (ps.trails.enabled) ps.trails.colorOverLifetime = engine::MinMaxGradient(TintOf(tint, 1.0f), DarkTintOf(tint, 1.0f));
}

// This source is linked whenever a part can exist, so the maker is in place before one does.
[[maybe_unused]] const bool kRefMakerRegistered = [] {
  ILiving::RegisterRefMaker([](LivingBehaviour* part) { return engine::Ref<LivingBehaviour>(part); });
  return true;
}();
}  // namespace

void LivingBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Kill", &LivingBehaviour::Kill);
  t.Op("HandleLivingState", &LivingBehaviour::HandleLivingState);
  t.Op("UpdateHurtEmote", &LivingBehaviour::UpdateHurtEmote);
  t.Op("WasteOxygen", &LivingBehaviour::WasteOxygen);
  t.Op("RecoverOxygen", &LivingBehaviour::RecoverOxygen);
  // StartBurning passes this same name as a string and PaintStages invokes it when the painting
  // ends, so the spellings have to stay equal.
  t.Op("StopBurning", &LivingBehaviour::StopBurning);
}

void LivingBehaviour::Awake() {
  if (ActionManager* registry = ActionManager::Instance()) registry->createdLiving.push_back(gameObject());
  woundBehaviour = GetComponent<WoundBehaviour>();
  physicalBehaviour = GetComponent<PhysicalBehaviour>();
  for (auto& child : childParts)
    if (child) child->parentPart = this;
  // The template's health is the part's full health.
  maxHealth = health;
}

HumanoidBehaviour* LivingBehaviour::Body() const { return livingPart ? livingPart->humanBeh.get() : nullptr; }

IHumanoid* LivingBehaviour::Humanoid() const { return Body(); }

void LivingBehaviour::OnPhysicalAwake(PhysicalBehaviour& physical) {
  // A link set earlier wins, so the first living part to claim the object keeps it.
  if (!physical.living) physical.living = this;
}

// Stopping the painting this way skips its ending method; only a painting that runs to its last
// stage invokes it.
void LivingBehaviour::StopBurnPainting() {
  StopCoroutine(stagePaintingCoroutine);
  stagePaintingCoroutine = {};
}

bool LivingBehaviour::IsMainPart() const {
  HumanoidBehaviour* body = Body();
  return body && body->mainLivingBehaviour.get() == this;
}

void LivingBehaviour::Damage(float damage, bool useMultiplier, bool useDivider, bool startBleeding,
                             float bleedMultiplier) {
  if (isImmortal) return;
  // A zombie ignores both factors. For others, 10 damage with multiplier 2 and divider 4 takes 10
  // * 2 / 4 = 5 health, and the same 5 units leave the liquid source.
  float m = useMultiplier && !isZombie ? damageMultiplier : 1.0f;
  float d = useDivider && !isZombie ? damageDivider : 1.0f;
  float taken = damage * m / d;
  health -= taken;
  if (liquidSource) liquidSource->RemoveUnits(taken);
  // The raw damage, before multiplier and divider, is how hard the part bleeds.
  if (startBleeding) StartBleeding(damage * bleedMultiplier);
  // Health may be below 0 until this call, which sets it back to 0 and handles the death.
  HandleLivingState();
}

void LivingBehaviour::Heal(float heal, bool restoreBlood) {
  // Healing may revive: a dead part stands at 0, so a positive amount brings it above 0 and
  // HandleLivingState clears isDead. Anything above maxHealth is cut there, so 90 plus 30 ends at
  // 100 with a maximum of 100.
  health += heal;
  if (restoreBlood && IsMainPart())
    if (LivingBleedingSystem* bleeding = Body()->bleedingSystem.get()) bleeding->RestoreFullBlood(true);
  HandleLivingState();
}

// Both factors are off, so the loss equals the health exactly. An immortal part is not killed,
// because Damage returns first.
void LivingBehaviour::Kill() { Damage(health, false, false, false, 1.0f); }

void LivingBehaviour::HandleLivingState() {
  // Revival concerns this part alone; the child parts that died with it stay dead until they are
  // healed themselves.
  if (health > 0.0f && isDead) {
    isDead = false;
    if (IsMainPart()) Body()->RestoreCollisionAfterRevive();
    onAlive.Invoke();
  }
  if (health <= 0.0f) {
    // The statistic, the collision change and the emote stop belong to the moment of death and run
    // once per death. onDie below is invoked on every pass at zero health, so its listeners have
    // to stand repeated calls.
    if (!isDead) {
      if (IsMainPart()) {
        if (StatisticsManager::Instance) StatisticsManager::Instance->AddValue(statisticID, 1);
        Body()->SetAsDisabledCollision();
      }
      if (emoteController) emoteController->StopCurrentEmote(true);
    }
    health = 0.0f;
    // Set before the listeners and children run, so that code they call sees the part as dead and
    // a link back to it in a child's list is skipped.
    isDead = true;
    onDie.Invoke();
    // A copy: a listener or a child's death may touch the list.
    auto children = childParts;
    for (auto& child : children)
      if (child && !child->isDead) child->Damage(child->health, false, false, false, 1.0f);
  }
  health = std::max(0.0f, std::min(health, maxHealth));
  UpdateHurtEmote();
}

void LivingBehaviour::SetMaxHealth(float value, bool restoreHealth) {
  // Only the stored numbers change here. Lowering the maximum from 100 to 60 without restoring
  // leaves health at 100 until the next HandleLivingState cuts it to 60, and a dead part given
  // health is revived only by that pass too.
  maxHealth = value;
  if (restoreHealth) health = value;
}

void LivingBehaviour::StartBleeding(float severity) {
  if (severity <= 0.0f || isBleedingImmunity) return;
  HumanoidBehaviour* body = Body();
  // The part's own multiplier comes on top of the caller's: 20 damage with bleedMultiplier 1.5 is
  // severity 30, and a part with bleedingMultiplier 2 adds a bleed of 60.
  if (body && body->bleedingSystem) body->bleedingSystem->AddBleed(this, bleedingMultiplier * severity);
}

void LivingBehaviour::StopBleedingHere(bool stopChildsBleeding) {
  HumanoidBehaviour* body = Body();
  LivingBleedingSystem* bleeding = body ? body->bleedingSystem.get() : nullptr;
  if (!bleeding) return;
  bleeding->StopBleedingFromPart(this);
  if (!stopChildsBleeding) return;
  // Only direct children are covered; their own children go on bleeding.
  for (auto& child : childParts)
    if (child) bleeding->StopBleedingFromPart(child.get());
}

void LivingBehaviour::SpawnHitParticle(engine::Vec2 pos, engine::Quaternion rotation) {
  bool submerged = physicalBehaviour && physicalBehaviour->isSumberged;
  // A submerged part without an underwater effect falls back to the normal one.
  const engine::GameObject* templ = submerged && underwaterHitParticle ? underwaterHitParticle.get() : hitParticle.get();
  if (!templ) return;
  engine::GameObject* copy = engine::Instantiate(templ, {pos.x, pos.y, 0.0f}, rotation);
  if (!isChangeParticleColor) return;
  for (engine::ParticleSystem* ps : copy->GetComponentsInChildren<engine::ParticleSystem>(true))
    Tint(*ps, changedParticleColor);
}

void LivingBehaviour::SetDecalOnClothes(engine::Vec2 position, bool ripCloth) {
  Utility::SetDecalOnClothes(physicalBehaviour.get(), position, changedParticleColor, isChangeParticleColor, ripCloth);
}

// Impacts: every contact point runs the same pass, with the strongest impulse of all and
// the first point, so a collision's damage grows with its number of points.
void LivingBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.contacts.empty()) return;
  float m = 1.0f;
  if (collision.gameObject)
    if (auto* other = collision.gameObject->GetComponent<PhysicalBehaviour>()) m = other->physicalDamageMultiplier;
  const float impulse = Utility::Impulse(collision.contacts);
  // With three contact points, a row of 10 damage takes 30 health at divider 1. An immortal part
  // ends the loop at the first threshold it reaches.
  for (size_t i = 0; i < collision.contacts.size(); ++i)
    if (!ApplyImpact(collision, impulse, m)) return;
}

bool LivingBehaviour::ApplyImpact(const engine::Collision2D& collision, float impulse, float m) {
  const engine::Vec2 point = collision.contacts.front().point;
  // The striking object's multiplier lowers the threshold: 200 with a multiplier of 2 is reached
  // at an impulse of 100. The damage rows below scale their strengths in the same way.
  if (impulse >= bruiseThreshold / m) {
    if (isImmortal) return false;
    Bruise(point, impulse, m);
  }
  // Rows add up, since the loop does not stop at the first match. With strengths 100 and 200 and
  // damages 5 and 10, an impulse of 250 takes 15 before the divider.
  for (const PhysicalDamage& row : physicalDamage) {
    if (!(row.strength / m <= impulse)) continue;
    if (isImmortal) return false;
    Damage(row.damage, false, true, false, 1.0f);
    ApplyDamageRow(row, collision, m);
  }
  return true;
}

void LivingBehaviour::Bruise(engine::Vec2 point, float impulse, float m) {
  if (!woundBehaviour) return;
  // Whole numbers from 1 up to but excluding 2.
  float rx = static_cast<float>(engine::Random::Range(1, 2));
  float ry = static_cast<float>(engine::Random::Range(1, 2));
  // With both random values at 1 the bruise is 3 by 3, and the critical wound, laid at the same
  // point after it, is 1 by 1.
  woundBehaviour->CreateWound(point, {rx + 2, ry + 2}, WoundType::Wound, true, nullptr, kBruiseMultiWoundRadius,
                              kBruiseAlphaLost, 1.0f);
  if (impulse >= criticalBruiseThreshold / m)
    woundBehaviour->CreateWound(point, {rx, ry}, WoundType::Critical, true, nullptr, kCriticalBruiseMultiWoundRadius,
                                engine::Random::Range(criticalBruiseAlphaLost[0], criticalBruiseAlphaLost[1]), 1.0f);
}

void LivingBehaviour::ApplyDamageRow(const PhysicalDamage& row, const engine::Collision2D& collision, float m) {
  const engine::Vec2 point = collision.contacts.front().point;
  // Decals need gore switched on; the damage to the part's breaking further down does not.
  if (woundBehaviour && woundBehaviour->isGoreEnabled && row.spawnDecal) {
    if (collision.gameObject)
      if (Mask* mask = collision.gameObject->GetComponent<Mask>())
        Utility::SetDecal(decal.get(), mask, {point.x, point.y, 0.0f}, 0, changedParticleColor,
                          isChangeParticleColor);
    Utility::SetDecalOnClothes(physicalBehaviour.get(), point, changedParticleColor, isChangeParticleColor, false);
  }
  if (row.destructionDamage > 0.0f && physicalBehaviour && physicalBehaviour->destruction) {
    // A row of 30 gives 30 / 0.5 = 60 at multiplier 0.5, 30 / 1.5 = 20 at 1, and 30 / 3 = 10 at 2.
    float k = m < 1.0f ? m : m * 1.5f;
    physicalBehaviour->destruction->Damage(row.destructionDamage / k, true);
  }
}

// True starts the loss and false ends it. Neither this nor RecoverOxygen touches the other's
// coroutine, so a caller changing from one to the other has to switch off the first itself.
void LivingBehaviour::WasteOxygen(bool value) {
  if (isDead || isImmortal || isUnderwaterBreathing) return;
  if (value) {
    // One routine at a time: a second one could never be stopped and would drown the part
    // after it left the water.
    if (oxygenWastingCoroutine) StopCoroutine(oxygenWastingCoroutine);
    oxygenWastingCoroutine = StartCoroutine(WastingOxygen());
    if (emoteController && drowningEmoteID >= 0) emoteController->SetEmote(drowningEmoteID);
    return;
  }
  if (!oxygenWastingCoroutine) return;
  StopCoroutine(oxygenWastingCoroutine);
  oxygenWastingCoroutine = {};
  if (emoteController && emoteController->currentEmoteID == drowningEmoteID) emoteController->StopCurrentEmote(false);
}

engine::Routine LivingBehaviour::WastingOxygen() {
  while (true) {
    co_await engine::wait::Seconds(kOxygenWasteSeconds);
    oxygen -= kOxygenStep;
    if (oxygen <= 0.0f) {
      // Has to come before the damage: once the part is dead WasteOxygen returns at its first
      // check, and the coroutine handle would stay set.
      WasteOxygen(false);
      Damage(health, false, false, false, 1.0f);
      co_return;
    }
  }
}

void LivingBehaviour::RecoverOxygen(bool value) {
  if (isDead) return;
  if (value) {
    if (oxygenRecoveringCoroutine) StopCoroutine(oxygenRecoveringCoroutine);
    oxygenRecoveringCoroutine = StartCoroutine(RecoveringOxygen());
    // Without a drowning emote both ids may be -1; StopCurrentEmote then finds no face object and
    // returns.
    if (emoteController && emoteController->currentEmoteID == drowningEmoteID)
      emoteController->StopCurrentEmote(false);
    return;
  }
  if (oxygenRecoveringCoroutine) StopCoroutine(oxygenRecoveringCoroutine);
  oxygenRecoveringCoroutine = {};
}

engine::Routine LivingBehaviour::RecoveringOxygen() {
  while (true) {
    co_await engine::wait::Seconds(kOxygenRecoverSeconds);
    oxygen += kOxygenStep;
    if (oxygen >= kFullOxygen) {
      RecoverOxygen(false);
      co_return;
    }
  }
}

void LivingBehaviour::UpdateHurtEmote() {
  if (!emoteController || hurtEmoteID < 0) return;
  // With a maximum of 100 and a threshold of 0.5 the emote starts below 50, not at 50, and ends
  // once health is back at 50 or the part is dead. The id check keeps further hits from restarting
  // it.
  if (!isDead && health < maxHealth * hurtEmoteThreshold) {
    if (emoteController->currentEmoteID != hurtEmoteID) emoteController->SetEmote(hurtEmoteID);
  } else if (emoteController->currentEmoteID == hurtEmoteID) {
    emoteController->StopCurrentEmote(false);
  }
}

void LivingBehaviour::ContactBurn(engine::Vec2 point, float sourceTemperature, float deltaTime) {
  float excess = sourceTemperature - ContactBurnTemperature;
  if (excess <= 0.0f || isFireproof) return;
  float now = engine::Time::time();
  // A contact broken off for more than a second starts its marks small again.
  if (now - lastContactBurnTime > 1.0f) contactBurnDuration = 0.0f;
  lastContactBurnTime = now;
  contactBurnDuration += deltaTime;
  // An object at 150 degrees is 90 above the limit and takes 90 * 0.08 = 7.2 health per second
  // before the divider. Scaling by deltaTime keeps that rate the same however often the contact is
  // reported.
  Damage(excess * ContactBurnDamagePerDegree * deltaTime, false, true, false, 1.0f);
  PlayContactBurnSound(point);
  // Damage and sound come before this limit, so only the marks are held to one per interval.
  if (now < nextContactBurnPaintTime) return;
  nextContactBurnPaintTime = now + ContactBurnPaintInterval;
  float heat = std::clamp(excess / 180.0f, 0.0f, 1.0f);
  // At 150 degrees heat is 0.5 and the base size 5.25. Two seconds of contact make it 5.25 * 1.5 =
  // 7.875; from six seconds on growth stops at 5.25 * 2.5 = 13.125.
  float size = (3.5f + 3.5f * heat) * (1.0f + std::min(contactBurnDuration / ContactBurnGrowthTime, ContactBurnMaxGrowth));
  if (WoundBehaviour* wounds = woundBehaviour.get())
    wounds->CreateWound(point, {size, size}, WoundType::Burn, false, nullptr, 0.2f, 0.55f, 0.6f + 0.6f * heat);
}

void LivingBehaviour::PlayContactBurnSound(engine::Vec2 point) {
  GlobalVars* vars = GlobalVars::Instance();
  if (!vars || !vars->contactBurnSound || !AudioManager::instance) return;
  float now = engine::Time::time();
  if (now < nextContactBurnSoundTime) return;
  // The pause is drawn anew after each sound and shared by all contacts of this part, so several
  // hot objects do not stack sounds on it.
  nextContactBurnSoundTime = now + engine::Random::Range(0.8f, 1.4f);
  AudioManager::SpawnSource({point.x, point.y, 0.0f}, vars->contactBurnSound, engine::Random::Range(0.9f, 1.15f), 1.0f,
                            engine::Random::Range(0.25f, 0.4f));
}

void LivingBehaviour::StartBurning() {
  // With gore off no painting starts, so the fire is not ended from here either.
  if (!woundBehaviour || !woundBehaviour->isGoreEnabled) return;
  StagePainting(burnColor, boneBurnColor, kBurnStageSeconds, "StopBurning", burningTime, pixelsPerBurn,
                kBoneBurnTransparency, kBurnThroughBlue, [this] { return BurnSpeed(); });
}

void LivingBehaviour::StopBurning() {
  if (FireDamage* fire = physicalBehaviour ? physicalBehaviour->fireDamage.get() : nullptr) fire->StopBurning();
}

float LivingBehaviour::BurnSpeed() const {
  FireDamage* fire = physicalBehaviour ? physicalBehaviour->fireDamage.get() : nullptr;
  return fire ? fire->BurnSpeed() : 1.0f;
}

void LivingBehaviour::StagePainting(engine::Color color, engine::Color boneColor, float interval,
                                    const std::string& endingMethod, int paintingTime, int pixelsPerPaint,
                                    float bonePaintTransparency, float minBlackValue, std::function<float()> speed) {
  StagePaint paint;
  paint.running = color;
  paint.boneColor = boneColor;
  paint.interval = interval;
  paint.endingMethod = endingMethod;
  // A burningTime of 100 at one-second stages gives 100 cycles, which take 100 seconds at speed 1
  // and 50 at speed 2.
  paint.cyclesCount = static_cast<float>(paintingTime) / interval;
  paint.pixelsPerPaint = pixelsPerPaint;
  paint.bonePaintTransparency = bonePaintTransparency;
  paint.minBlackValue = minBlackValue;
  paint.speed = std::move(speed);
  // Without a texture both sizes stay 0 and nothing is painted, but the stages still count and the
  // ending method still runs.
  if (woundBehaviour && woundBehaviour->woundedTexture) {
    paint.width = woundBehaviour->woundedTexture->width();
    paint.height = woundBehaviour->woundedTexture->height();
  }
  // A bone colour with zero alpha switches bone painting off.
  paint.isPaintBone = boneColor.a != 0.0f;
  // On an inactive object no coroutine starts, so the ending method is not invoked.
  if (!gameObject()->activeInHierarchy()) return;
  stagePaintingCoroutine = StartCoroutine(PaintStages(std::move(paint)));
}

engine::Routine LivingBehaviour::PaintStages(StagePaint paint) {
  float progress = 0.0f;
  while (progress < paint.cyclesCount) {
    co_await engine::wait::Seconds(paint.interval);
    // Speed is read anew each stage and scales both pixels and progress: at speed 2, 35 pixels
    // become 70 and the stage counts double, so the total stays near 35 * 100. While speed is 0
    // nothing is painted and the end does not come nearer.
    float s = paint.speed ? paint.speed() : 1.0f;
    PaintStage(paint, engine::Mathf::RoundToInt(s * static_cast<float>(paint.pixelsPerPaint)));
    progress += s;
  }
  Invoke(paint.endingMethod, 0.0f);
}

void LivingBehaviour::PaintStage(StagePaint& paint, int count) {
  WoundBehaviour* wounds = woundBehaviour.get();
  if (count <= 0 || !wounds || !wounds->woundedTexture || paint.width <= 0 || paint.height <= 0) return;
  bool skinPainted = false;
  bool bonePainted = false;
  for (int i = 0; i < count; ++i) {
    engine::Vec2Int at{engine::Random::Range(0, paint.width), engine::Random::Range(0, paint.height)};
    skinPainted |= PaintStagePixel(paint, at, bonePainted);
  }
  // Pixels are written one by one but applied once per stage, and only if something changed, which
  // spares an upload for each pixel.
  if (skinPainted) wounds->woundedTexture->Apply(false);
  if (bonePainted && wounds->paintedBoneTexture) wounds->paintedBoneTexture->Apply(false);
}

// The running colour carries from pixel to pixel and stage to stage, so skin burnt again
// darkens step by step until it burns through to the bone.
bool LivingBehaviour::PaintStagePixel(StagePaint& paint, engine::Vec2Int at, bool& bonePainted) {
  WoundBehaviour* wounds = woundBehaviour.get();
  const engine::Color p = wounds->woundedTexture->GetPixel(at.x, at.y);
  engine::Color& c = paint.running;
  // Done before the transparency check, so even a skipped pixel changes the running colour.
  c = engine::Color(c.r * p.r, c.g * p.g, c.b * p.b, p.a);
  if (p.a == 0.0f) return false;
  // With running blue and pixel blue both 0.5 the product is 0.25, and moving 80 percent back
  // toward 0.5 gives 0.45. A pixel so loses at most a fifth of its brightness per hit.
  c = engine::Color(c.r + (p.r - c.r) * kStageSkinKeep, c.g + (p.g - c.g) * kStageSkinKeep,
                    c.b + (p.b - c.b) * kStageSkinKeep, c.a + (p.a - c.a) * kStageSkinKeep);
  // A pixel blue of 0.007 under a running blue of 0.1 comes to 0.00574, below 0.0063, and burns
  // through. Its alpha of 0 makes later stages skip it. A minBlackValue of 0 turns burning through
  // off.
  if (paint.minBlackValue != 0.0f && c.b < paint.minBlackValue) {
    c.a = 0.0f;
    engine::Color b = paint.isPaintBone ? wounds->GetBonePixel(at) : engine::Color::clear();
    // Bone is painted only where the bone picture has a visible pixel, and that pixel keeps its
    // own alpha.
    if (b.a > 0.0f) {
      float t = engine::Mathf::Clamp01(paint.bonePaintTransparency);
      wounds->PaintBonePixel(at, engine::Color(p.r * engine::Mathf::Lerp(c.r, b.r, t), p.g * engine::Mathf::Lerp(c.g, b.g, t),
                                               p.b * engine::Mathf::Lerp(c.b, b.b, t), b.a));
      bonePainted = true;
    }
  }
  wounds->PaintPixel(at, c);
  wounds->AddPaintedPixel(at);
  return true;
}

}  // namespace game
