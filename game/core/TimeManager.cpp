#include "game/core/TimeManager.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "game/tools/DragTool.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  TimeManager::Instance = nullptr;
  TimeManager::isPaused = false;
}, true);

void EndRunningDrag() {
  if (DragTool* tool = DragTool::Instance; tool && tool->isDrag) tool->ForceStopDrag();
}
}  // namespace

void TimeManager::Reflect(engine::ComponentType& t) { t.Op("ChangeTime", &TimeManager::ChangeTime); }

void TimeManager::Awake() { Instance = this; }

// A scene starts with time running, whatever the last one left.
void TimeManager::Start() { Resume(); }

void TimeManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TimeManager::ChangeTime() {
  if (isPaused) {
    EndRunningDrag();
    Resume();
    return;
  }
  EndRunningDrag();
  engine::Time::SetTimeScale(0.0f);
  isPaused = true;
}

void TimeManager::Resume() {
  engine::Time::SetTimeScale(1.0f);
  isPaused = false;
}

}  // namespace game
