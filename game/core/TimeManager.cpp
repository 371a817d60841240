/*
 * Switches the engine's time scale between stopped, slowed and full speed. Player actions end in
 * CalculatePercent, which reads the scale back from the engine, so the label, mixer pitch and
 * listeners follow what was really set; the scale must therefore be set before it runs. ForcePause
 * goes round that path and changes the scale alone.
 */
#include "game/core/TimeManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "game/core/GlobalVars.h"
#include "game/core/PlayerDrag.h"

namespace game {

namespace {
// The comma expression yields true, so initialising this constant is what registers the handler;
// the statics outlive any scene object and need it.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  TimeManager::Instance = nullptr;
  TimeManager::isPaused = false;
  TimeManager::slowMotionValue = 20.0f;
}, true);

void EndRunningDrag() {
  if (PlayerDrag* tool = PlayerDrag::active; tool && tool->isDrag) tool->ForceStopDrag();
}
}  // namespace

void TimeManager::Reflect(engine::ComponentType& t) {
  t.Op("ChangeTime", &TimeManager::ChangeTime);
  t.Op("SlowTime", &TimeManager::SlowTime);
  t.Op("Resume", &TimeManager::Resume);
  t.Op("CalculatePercent", &TimeManager::CalculatePercent);
  t.Op("ForcePause", &TimeManager::ForcePause);
}

void TimeManager::Awake() { Instance = this; }

// A scene starts with time running, whatever the last one left.
void TimeManager::Start() {
  if (GlobalVars* vars = GlobalVars::Instance()) effectsMixerGroup = vars->effectsMixerGroup;
  if (pausedImage) resumedSprite = pausedImage->sprite;
  Resume();
}

void TimeManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TimeManager::Resume() {
  engine::Time::SetTimeScale(1.0f);
  isPaused = false;
  SetIcon(resumedSprite);
  CalculatePercent();
}

// At the default value of 20 the scale becomes 0.2 and the label reads 20. Called during a pause,
// it replaces the pause with slow motion.
void TimeManager::SlowTime() {
  if (slowMo) {
    Resume();
    slowMo = false;
  } else {
    engine::Time::SetTimeScale(slowMotionValue / 100.0f);
    isPaused = false;
    SetIcon(resumedSprite);
    slowMo = true;
  }
  CalculatePercent();
}

void TimeManager::ChangeTime() {
  EndRunningDrag();
  if (isPaused) {
    Resume();
  } else {
    engine::Time::SetTimeScale(0.0f);
    SetIcon(pausedSprite);
    isPaused = true;
    CalculatePercent();
  }
  // Slow motion does not survive a pause: from 0.2 the first call gives 0 and the second 1.0, so
  // the flag must drop.
  slowMo = false;
}

void TimeManager::CalculatePercent() {
  float scale = engine::Time::timeScale();
  if (timePercent) timePercent->text = std::to_string(engine::Mathf::RoundToInt(scale * 100.0f)) + "\n%";
  if (effectsMixerGroup && effectsMixerGroup->audioMixer())
    effectsMixerGroup->audioMixer()->SetFloat(effectPitchParametre, scale);
  onTimeStateChanged.Invoke();
}

void TimeManager::ForcePause(bool value) {
  if (value) {
    // Whatever scale is found comes back, so a span begun in slow motion returns to 0.2.
    savedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
  } else {
    engine::Time::SetTimeScale(savedTimeScale);
  }
}

void TimeManager::SetIcon(const std::shared_ptr<engine::Sprite>& sprite) {
  if (pausedImage) pausedImage->sprite = sprite;
}

}  // namespace game
