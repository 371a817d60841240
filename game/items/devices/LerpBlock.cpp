/*
 * Turns changes of the From, To and Time inputs and the on/off switch into a number that moves
 * over time. Most changes end in RestartTowards, which either starts a timed move from the present
 * value or snaps to the target. Update advances a running move each frame, and Push sends results
 * to the output socket and remembers the last one sent.
 */
#include "game/items/devices/LerpBlock.h"

#include <algorithm>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "game/items/devices/LogicBlocks.h"

namespace game {

using namespace logicblocks;

namespace {
float Now() { return engine::Time::time(); }
}  // namespace

void LerpBlock::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &LerpBlock::Interact);
  t.Op("SetEnabled", &LerpBlock::SetEnabled);
  t.Op("SetA", &LerpBlock::SetA);
  t.Op("SetB", &LerpBlock::SetB);
  t.Op("SetT", &LerpBlock::SetT);
  t.Op("SetDefaultDuration", &LerpBlock::SetDefaultDuration);
}

void LerpBlock::Start() {
  LogicComponentBase* host = logicBase.get();
  inputA = MakeInput(this, host, PointOf(aPoint), LogicSocketType::Number, kValueSocketScale, true,
                     &LerpBlock::OnAChanged);
  if (inputA) inputA->AddCommentary("From");
  inputT = MakeInput(this, host, PointOf(tPoint), LogicSocketType::Number, kTimeSocketScale, false,
                     &LerpBlock::OnTChanged);
  if (inputT) inputT->AddCommentary("Time");
  inputB = MakeInput(this, host, PointOf(bPoint), LogicSocketType::Number, kValueSocketScale, false,
                     &LerpBlock::OnBChanged);
  if (inputB) inputB->AddCommentary("To");
  output = MakeOutput(host, PointOf(outPoint), LogicSocketType::Number, kValueSocketScale);
  SetDefaultDuration();
  current = aValue;
  Push(aValue);
  UpdateFillVisual();
  stepping_ = false;
}

// A number on a connected Time socket wins, then the incoming value, then the default. Each is
// raised to at least minDuration.
float LerpBlock::GetEffectiveDuration(const LogicValuePtr& incoming) const {
  if (inputT && inputT->ConnectedOutput)
    if (const NumberValue* wired = AsNumber(inputT->CurrentValue)) return std::max(minDuration, wired->Value);
  if (const NumberValue* n = AsNumber(incoming)) return std::max(minDuration, n->Value);
  return std::max(minDuration, defaultDuration);
}

// The move starts at the present value, so switching direction halfway causes no jump, but the way
// back takes the full duration again.
void LerpBlock::RestartTowards(float target) {
  targetValue = target;
  duration = GetEffectiveDuration(nullptr);
  if (duration > minDuration && std::abs(current - target) > kCloseness) {
    startValue = current;
    startTime = Now();
    interpolating = true;
    stepping_ = true;
  } else {
    SnapTo(target);
  }
}

void LerpBlock::SnapTo(float value) {
  current = value;
  Push(value);
  UpdateFillVisual();
  interpolating = false;
  stepping_ = false;
}

void LerpBlock::Push(float value) {
  lastSent = value;
  if (output) output->TransmitValue(std::make_shared<NumberValue>(value));
}

void LerpBlock::Update() {
  if (!stepping_ || !interpolating) return;
  float t = std::clamp((Now() - startTime) / std::max(duration, minDuration), 0.0f, 1.0f);
  float v = startValue + (targetValue - startValue) * t;
  // Steps are cut toward zero: a third of the way from 0 to 1 gives 0.33. Several frames can share
  // one step, and the check below sends it once.
  v = std::trunc(v * 100.0f) / 100.0f;
  current = v;
  if (std::abs(v - lastSent) > kSendThreshold) Push(v);
  UpdateFillVisual();
  // SnapTo sends the exact target, which a cut step can miss: a target of 0.255 would otherwise
  // end at 0.25.
  if (t >= 1.0f || (snapWhenTinyDelta && std::abs(current - targetValue) <= kCloseness)) SnapTo(targetValue);
}

void LerpBlock::OnAChanged(const LogicValuePtr& value) {
  const NumberValue* n = AsNumber(value);
  if (!n) return;
  aValue = n->Value;
  // While on, a new From value restarts the move toward To. While off and at rest, the output
  // takes the new value at once.
  if (isEnabled || interpolating) {
    RestartTowards(isEnabled ? bValue : aValue);
    return;
  }
  current = aValue;
  Push(aValue);
  UpdateFillVisual();
}

void LerpBlock::OnBChanged(const LogicValuePtr& value) {
  const NumberValue* n = AsNumber(value);
  if (!n) return;
  bValue = n->Value;
  if (isEnabled) RestartTowards(bValue);
  else if (offMode == HoldMode::HoldAtSource) RestartTowards(aValue);
}

void LerpBlock::OnTChanged(const LogicValuePtr& value) {
  duration = GetEffectiveDuration(value);
  // A running move starts over from where it stands, so a new duration does not make the output
  // jump.
  if (!interpolating) return;
  startValue = current;
  startTime = Now();
  if (duration <= minDuration) SnapTo(targetValue);
  else stepping_ = true;
}

void LerpBlock::Interact() {
  isEnabled = !isEnabled;
  RestartTowards(isEnabled ? bValue : aValue);
}

void LerpBlock::SetEnabled(bool value) {
  // Setting the state it already has restarts nothing.
  if (value != isEnabled) Interact();
}

void LerpBlock::SetDefaultDuration() {
  if (parameterBehaviour) defaultDuration = std::max(minDuration, parameterBehaviour->_float);
  // With a Time socket connected, a running move is left alone.
  if ((!inputT || !inputT->ConnectedOutput) && interpolating) RestartTowards(targetValue);
}

void LerpBlock::UpdateFillVisual() {
  if (!fillBar) return;
  float f = 0;
  // Equal ends would divide by zero, so the bar is simply full or empty. Otherwise From 2, To 6
  // and a current value of 3 fill a quarter.
  if (std::abs(bValue - aValue) < 1e-6f) f = std::abs(current - bValue) <= kCloseness ? 1.0f : 0.0f;
  else f = std::clamp((current - aValue) / (bValue - aValue), 0.0f, 1.0f);
  float x = minFillX + f * (maxFillX - minFillX);
  engine::Vec3 s = fillBar->localScale();
  if (std::abs(s.x - x) > kCloseness) fillBar->SetLocalScale({x, s.y, s.z});
}

}  // namespace game
