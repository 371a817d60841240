/*
 * Runs one mixing pass on a container as a coroutine. Interact blocks the container and starts
 * MixLiquid, which prepares a mean colour, a fade table per colour and a new mixed liquid, then
 * changes the portions in timed steps. The early steps also move effects: into the mixed liquid,
 * back to the portions, then the recipes' own. At the end the colour list shrinks to the mean, and
 * after a pause the block is lifted. isMixing keeps a second pass from starting and lets the rotor
 * turn.
 */
#include "game/items/devices/LiquidMixer.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "game/core/Utility.h"
#include "game/items/devices/LiquidBehaviour.h"
#include "game/items/devices/LiquidContainer.h"
#include "game/items/devices/LiquidSource.h"

namespace game {

namespace {
// Two effects are the same when they sit on objects of one name and are of one type.
std::string EffectKey(const engine::Component& effect) {
  const engine::GameObject* owner = effect.gameObject();
  return (owner ? owner->name : std::string()) + " (" + (effect.type() ? effect.type()->name : std::string()) + ")";
}

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

void LiquidMixer::Reflect(engine::ComponentType& t) { t.Op("Interact", &LiquidMixer::Interact); }

void LiquidMixer::Update() {
  if (!isMixing || !backgroundRotor) return;
  backgroundRotor->Rotate(-static_cast<float>(backgroundRotorSpeed) * engine::Time::deltaTime());
}

void LiquidMixer::ShowState(const std::string& text) {
  if (engine::Text* label = stateText.get()) label->text = text;
}

void LiquidMixer::Interact() {
  if (isMixing || !liquidContainer) return;
  isMixing = true;
  liquidContainer->Idle();
  liquidContainer->isBlockedState = true;
  ShowState(mixingState);
  StartCoroutine(MixLiquid(stepCount));
}

// An empty container has no mean colour; the last one stays.
void LiquidMixer::CombineColor() {
  // The mean is taken over the colour list, so an entry weighs the same however many portions use
  // it. Red (1, 0, 0, 1) and blue (0, 0, 1, 1) give (0.5, 0, 0.5, 1).
  const auto& colors = liquidContainer->containedLiquidsColors;
  if (colors.empty()) return;
  engine::Color sum{0, 0, 0, 0};
  for (const engine::Color& c : colors) sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
  float n = static_cast<float>(colors.size());
  combinedColor = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

void LiquidMixer::CreateLiquid() {
  if (!liquidTemplate) return;
  engine::GameObject* copy =
      engine::Instantiate(liquidTemplate.get(), transform()->position(), engine::Quaternion::identity());
  if (!copy) return;
  copy->SetActive(false);
  copy->transform()->SetParent(transform(), true);
  if (auto* portion = copy->GetComponent<LiquidBehaviour>()) {
    mixedLiquid = portion;
    portion->SetColor(combinedColor);
  }
  if (LiquidSource* source = liquidContainer->mainSource.get()) source->liquid = mixedLiquid;
}

engine::Routine LiquidMixer::MixLiquid(int32_t steps) {
  const int32_t s = std::max(steps, 1);
  CombineColor();
  dividedColors.clear();
  for (const engine::Color& c : liquidContainer->containedLiquidsColors) {
    DividedColor divided;
    divided.stages.push_back(combinedColor);
    float t = 1.0f;
    // stages[0] is the mean and stages[s] the liquid's own colour. With s = 8, stages[2] has t =
    // 0.75, three quarters of the way to the mean. The clamp keeps the extra last entry at the own
    // colour, where t falls below 0.
    for (int32_t k = 1; k <= s + 1; ++k) {
      t -= 1.0f / static_cast<float>(s);
      float f = std::clamp(t, 0.0f, 1.0f);
      divided.stages.push_back({c.r + (combinedColor.r - c.r) * f, c.g + (combinedColor.g - c.g) * f,
                                c.b + (combinedColor.b - c.b) * f, c.a + (combinedColor.a - c.a) * f});
    }
    dividedColors.push_back(std::move(divided));
  }
  CreateLiquid();
  std::vector<std::string> keys;

  for (int32_t j = 0; j <= s; ++j) {
    // The loop waits s + 1 times, so 8 steps of 0.25 seconds take 2.25 seconds. The container may
    // be destroyed during a wait, which is why it is checked after each one and its portion list
    // is fetched again.
    co_await engine::wait::Seconds(stepTime);
    if (!liquidContainer) co_return;
    auto& portions = liquidContainer->containedLiquids;
    for (size_t i = 0; i < portions.size(); ++i) {
      LiquidBehaviour* portion = portions[i].get();
      if (!portion) continue;
      // Merging has to finish for all portions before copying back begins, hence the separate
      // steps; otherwise the first portion would miss the effects of later ones.
      if (j == 0) MergeEffects(*portion, keys);
      if (j == 1) CopyEffectsBack(*portion);
      if (j == 2) ApplyRecipes(*portion);
      if (portion->colorNumberInContainer < static_cast<int32_t>(dividedColors.size()) &&
          portion->colorNumberInContainer >= 0) {
        // The table is read backwards: s - j starts at the own colour and ends at the mean.
        portion->SetColor(dividedColors[static_cast<size_t>(portion->colorNumberInContainer)].stages[static_cast<size_t>(s - j)]);
        if (i < liquidContainer->containedLiquidsNumber.size()) liquidContainer->containedLiquidsNumber[i] = 0;
      }
      // The number picks the fade table in every step, so it is reset only in the last one, to
      // match the single colour left in the list below.
      if (j == s) portion->colorNumberInContainer = 0;
    }
  }

  if (!liquidContainer->containedLiquidsColors.empty()) liquidContainer->containedLiquidsColors = {combinedColor};
  isMixing = false;
  ShowState(endMixingState);
  liquidContainer->RecordForSave();
  co_await engine::wait::Seconds(kEndPause);
  if (!liquidContainer) co_return;
  liquidContainer->isBlockedState = false;
  liquidContainer->Idle();
}

void LiquidMixer::MergeEffects(LiquidBehaviour& portion, std::vector<std::string>& keys) {
  for (const auto& ref : portion.behaviours) {
    engine::Component* effect = ref.get();
    if (!effect) continue;
    std::string key = EffectKey(*effect);
    if (std::find(keys.begin(), keys.end(), key) == keys.end() && mixedLiquid) {
      keys.push_back(key);
      if (engine::Component* copy = Utility::CopyComponent(effect, mixedLiquid->gameObject()))
        mixedLiquid->behaviours.push_back(copy);
    }
    Destroy(effect);
  }
  portion.behaviours.clear();
}

// Each of the mixed liquid's effects, in its order, with its settings.
void LiquidMixer::CopyEffectsBack(LiquidBehaviour& portion) {
  if (!mixedLiquid) return;
  for (size_t n = 0; n < mixedLiquid->behaviours.size(); ++n)
    if (engine::Component* copy = Utility::CopyComponent(mixedLiquid->behaviours[n].get(), portion.gameObject()))
      portion.behaviours.push_back(copy);
}

void LiquidMixer::ApplyRecipes(LiquidBehaviour& portion) {
  const auto& present = liquidContainer->containedLiquidsId;
  for (size_t r = 0; r < secretResults.size(); ++r) {
    auto index = static_cast<int32_t>(r);
    if (Contains(portion.appliedSecretResults, index)) continue;
    const SecretResult& recipe = secretResults[r];
    // Each listed id is looked up by itself: a recipe of {3, 5} matches present ids {3, 5, 7} with
    // a count of 2, and extra liquids don't matter.
    size_t count = std::count_if(recipe.liquidIds.begin(), recipe.liquidIds.end(),
                                 [&present](int32_t id) { return Contains(present, id); });
    if (count != recipe.liquidIds.size()) continue;
    if (engine::Component* copy = Utility::CopyComponent(recipe.behaviour.get(), portion.gameObject()))
      portion.secretBehaviours.push_back(copy);
    // The index is remembered on the portion, so another mixing doesn't add the same recipe's
    // effect again.
    portion.appliedSecretResults.push_back(index);
  }
}

}  // namespace game
