/*
 * Runs an animation state machine: a tick moves the state's clock, fires the clip events it
 * passed, takes at most one transition and samples the resulting state's clip. OnEnable hooks Tick
 * into the after-update pass and OnDisable unhooks it. Parameter values sit in values_, index for
 * index with the controller's parameter list, and conditions read them there. Setters also move
 * valuesVersion_, which lets TryTransitions skip a search that would fail as the last one did. The
 * transition helpers use the controller and current state unchecked, so Tick must establish both
 * first.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"

namespace engine {

namespace {
// Just before a state's start, so events at time 0 are met on its first step.
constexpr double kBeforeStart = -1e-9;

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "parameter";
}
}  // namespace

// ---- parameters ----

void Animator::EnsureParameters() {
  // Rebuilds only when the controller or its parameter count changes; a rebuild puts every
  // parameter back to its default.
  if (valuesFor_ == controller.get() && values_.size() == (controller ? controller->parameters.size() : 0)) return;
  valuesFor_ = controller.get();
  ++valuesVersion_;
  values_.clear();
  if (!controller) return;
  for (auto& p : controller->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

const Animator::Value* Animator::Find(const std::string& name, AnimatorParameterType type, const char* what) const {
  // Even a getter may have to build the values first, so both overloads share the lookup that
  // does.
  return const_cast<Animator*>(this)->Find(name, type, what);
}

Animator::Value* Animator::Find(const std::string& name, AnimatorParameterType type, const char* what) {
  EnsureParameters();
  int index = controller ? controller->FindParameter(name) : -1;
  // The type must match too: SetBool on a trigger warns and writes nothing.
  if (index >= 0 && controller->parameters[index].type == type) return &values_[index];
  std::string owner = gameObject() ? gameObject()->name : std::string();
  Log::Warning(std::string("Animator on \"") + owner + "\": " + what + " of unknown " + TypeName(type) +
               " parameter \"" + name + "\"");
  return nullptr;
}

// The trigger stays set until a transition that tests it is taken, ResetTrigger clears it or the
// values are rebuilt.
void Animator::SetTrigger(const std::string& name) {
  ++valuesVersion_;
  if (Value* v = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  ++valuesVersion_;
  if (Value* v = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
  ++valuesVersion_;
  if (Value* v = Find(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(const std::string& name) const {
  const Value* v = Find(name, AnimatorParameterType::Bool, "GetBool");
  return v && v->b;
}
void Animator::SetInteger(const std::string& name, int value) {
  ++valuesVersion_;
  if (Value* v = Find(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(const std::string& name) const {
  const Value* v = Find(name, AnimatorParameterType::Int, "GetInteger");
  return v ? v->i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  ++valuesVersion_;
  if (Value* v = Find(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(const std::string& name) const {
  const Value* v = Find(name, AnimatorParameterType::Float, "GetFloat");
  return v ? v->f : 0.0f;
}
bool Animator::HasParameter(const std::string& name) const {
  return controller && controller->FindParameter(name) >= 0;
}

// ---- states ----

const AnimatorState* Animator::current() const {
  // The index may be out of range after the controller is swapped; null then makes Tick enter the
  // default state.
  if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return nullptr;
  return &controller->states[state_];
}

// The result is above zero, so callers can divide by it.
double Animator::CycleLength() const {
  const AnimatorState* s = current();
  float len = s && s->motion ? s->motion->GetLength() : 0.0f;
  return len > 0.0f ? len : 1.0;  // a state with no motion counts one second per cycle
}

void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  // Needs state_ set first, since CycleLength reads the current state: 0.25 into a 2-second clip
  // gives 0.5 seconds.
  time_ = normalizedTime * CycleLength();
  fresh_ = true;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  int index = controller ? controller->FindState(stateName) : -1;
  if (index < 0) {
    Log::Warning("Animator on \"" + (gameObject() ? gameObject()->name : std::string()) + "\": no state \"" +
                 stateName + "\"");
    return;
  }
  Enter(index, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  const AnimatorState* s = current();
  // Before the first tick the default state is reported, at normalised time 0.
  if (!s && controller && !controller->states.empty()) s = &controller->states[controller->defaultState];
  if (!s) return info;
  double cycle = s == current() ? CycleLength() : (s->motion && s->motion->GetLength() > 0 ? s->motion->GetLength() : 1.0);
  float rate = std::fabs(speed * s->speed);
  info.name = s->name;
  info.speed = speed * s->speed;
  info.loop = s->motion && s->motion->loop;
  // A 2-second clip at a combined speed of 2 or -2 reports 1 second; at speed 0 the unscaled
  // length stands in for a division by zero.
  info.length = static_cast<float>(rate > 0.0f ? cycle / rate : cycle);
  info.normalizedTime = s == current() ? static_cast<float>(time_ / cycle) : 0.0f;
  return info;
}

// ---- transitions ----

// Every condition of the state's transitions is tested each frame: the index it found last
// time is checked before the parameters are searched by name.
int Animator::ParameterIndex(const AnimatorCondition& c) const {
  const auto& parameters = controller->parameters;
  int index = c.parameterIndex;
  // The name is compared because the parameter list may have changed since the index was stored. A
  // stored -1 fails the range test and is searched for again.
  if (index >= 0 && index < static_cast<int>(parameters.size()) && parameters[index].name == c.parameter) return index;
  index = controller->FindParameter(c.parameter);
  c.parameterIndex = index;
  return index;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  int index = ParameterIndex(c);
  // An unknown parameter fails its condition, so a transition that gets taken has a valid index
  // for each of its conditions.
  if (index < 0) return false;
  const Value& v = values_[index];
  AnimatorParameterType type = controller->parameters[index].type;
  float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
  switch (c.mode) {
    // Bools and triggers share this field, so If and IfNot serve both.
    case AnimatorConditionMode::If: return v.b;
    case AnimatorConditionMode::IfNot: return !v.b;
    case AnimatorConditionMode::Greater: return number > c.threshold;
    case AnimatorConditionMode::Less: return number < c.threshold;
    case AnimatorConditionMode::Equals: return number == c.threshold;
    case AnimatorConditionMode::NotEqual: return number != c.threshold;
  }
  return false;
}

bool Animator::Ready(const AnimatorTransition& t) const {
  if (t.destination < 0 || t.destination >= static_cast<int>(controller->states.size())) return false;
  // Exit time counts cycles: 0.75 of a 2-second clip is reached at 1.5 seconds. The clock is not
  // wrapped, so it stays reached in later loops; the small term absorbs rounding.
  if (t.hasExitTime && time_ / CycleLength() + 1e-6 < t.exitTime) return false;
  for (auto& c : t.conditions)
    if (!Holds(c)) return false;
  return true;
}

// Conditions read only the parameters, so while they and the state stay as they were when
// no transition was ready, none is, unless one waits for an exit time.
bool Animator::NothingReady() const {
  // The list sizes are compared so that adding or removing a transition forces a new search.
  return nothingReady_.controller == controller.get() && nothingReady_.state == state_ &&
         nothingReady_.values == valuesVersion_ && nothingReady_.anyState == controller->anyStateTransitions.size() &&
         nothingReady_.own == controller->states[state_].transitions.size();
}

void Animator::RememberNothingReady() {
  auto waits = [](const std::vector<AnimatorTransition>& ts) {
    return std::any_of(ts.begin(), ts.end(), [](const AnimatorTransition& t) { return t.hasExitTime; });
  };
  const auto& own = controller->states[state_].transitions;
  // An exit time can come due with no parameter written, so such a failure must not be remembered.
  if (waits(controller->anyStateTransitions) || waits(own)) return;
  nothingReady_ = {controller.get(), state_, valuesVersion_, controller->anyStateTransitions.size(), own.size()};
}

bool Animator::TryTransitions() {
  if (NothingReady()) return false;
  const AnimatorTransition* taken = nullptr;
  // Any-state transitions take precedence over the state's own, and the first ready one in list
  // order wins. Those leading to the current state are passed over, or a lasting condition would
  // restart it every frame.
  for (auto& t : controller->anyStateTransitions)
    if (t.destination != state_ && Ready(t)) {
      taken = &t;
      break;
    }
  if (!taken)
    for (auto& t : controller->states[state_].transitions)
      if (Ready(t)) {
        taken = &t;
        break;
      }
  if (!taken) {
    RememberNothingReady();
    return false;
  }
  // Only the taken transition's triggers are used up; others stay set for later ticks.
  for (auto& c : taken->conditions) {
    int index = ParameterIndex(c);
    if (controller->parameters[index].type == AnimatorParameterType::Trigger) values_[index].b = false;
  }
  Enter(taken->destination, 0.0f);
  return true;
}

// ---- frame ----

// Whether the animator is still there after the current state's events from `from` on.
// A clip with no events calls nothing, so its animator need not be looked up again.
bool Animator::FireEvents(const Ref<Animator>& self, double from) {
  const AnimatorState* s = current();
  if (!s->motion || s->motion->events().empty()) return true;
  s->motion->FireEvents(*gameObject(), from, time_);
  // The handlers just called may have destroyed this animator, so members must not be touched once
  // this is false.
  return static_cast<bool>(self);
}

void Animator::Tick(float dt) {
  if (!controller || controller->states.empty() || !gameObject()) return;
  // Has to precede the transition tests, which index values_ directly.
  EnsureParameters();
  if (!current()) Enter(std::clamp(controller->defaultState, 0, static_cast<int>(controller->states.size()) - 1), 0);
  Ref<Animator> self(this);
  GameObject* go = gameObject();
  double from = fresh_ ? kBeforeStart : time_;
  // Both speeds scale the step: dt 0.1 at speeds 2 and 0.5 adds 0.1 seconds. Playing backwards
  // stops at 0, and a non-finite dt leaves the clock alone.
  if (std::isfinite(dt)) time_ = std::max(0.0, time_ + static_cast<double>(dt) * speed * current()->speed);
  // Cleared before the events run, because a handler may call Play, which sets it again for the
  // next tick.
  fresh_ = false;
  if (!FireEvents(self, from)) return;  // an event destroyed the object
  if (TryTransitions()) {
    // The new state's events at time 0 are fired right here, so the next tick must not repeat
    // them.
    fresh_ = false;
    if (!FireEvents(self, kBeforeStart)) return;
  }
  // The state is looked up again, since an event or the transition may have changed it; after a
  // transition the new state is posed in this same tick.
  if (const AnimatorState* s = current(); s->motion) s->motion->Sample(*go, time_, sampled_);
}

void Animator::OnEnable() {
  // Makes current() null, so the next tick enters the default state. Parameter values are kept.
  state_ = -1;
  time_ = 0.0;
  // When enabled during a frame, that frame's tick runs with 0 seconds: it poses the default state
  // and fires its time-0 events without advancing it.
  int64_t enabledFrame = Runtime::Get().inFrame() ? Time::frameCount() : -1;
  hook_ = Runtime::Get().onAfterUpdate.Add([this, enabledFrame] {
    if (Time::frameCount() == enabledFrame) return Tick(0.0f);  // no time has passed for it yet
    Tick(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  });
}

void Animator::OnDisable() {
  // The hook captures this, so it must be gone before the animator is.
  Runtime::Get().onAfterUpdate.Remove(hook_);
  hook_ = 0;
}

}  // namespace engine
