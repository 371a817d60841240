/*
 * Builds an animator's state machine as plain vectors: states and parameters are referred to by
 * position, or looked up by name with a linear search that gives -1 for an unknown name. New
 * transitions and parameters are returned by reference so that settings can be chained onto them.
 * Such a reference lasts only until the next addition to the same vector, which may move the
 * elements.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/base/Log.h"

namespace engine {

AnimatorTransition& AnimatorTransition::When(AnimatorConditionMode mode, const std::string& parameter,
                                             float threshold) {
  conditions.push_back({mode, parameter, threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime < 0.0f ? 0.0f : normalizedTime;
  return *this;
}

int AnimatorController::AddState(const std::string& name, std::shared_ptr<AnimationClip> motion, float speed) {
  states.push_back({name, std::move(motion), speed, {}});
  return static_cast<int>(states.size()) - 1;
}

AnimatorParameter& AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type) {
  int existing = FindParameter(name);
  if (existing >= 0) {
    Log::Warning("Animator parameter \"" + name + "\" is already defined");
    // A repeated name retypes the existing entry and leaves its position and defaults alone, so
    // indexes already held stay valid.
    parameters[existing].type = type;
    return parameters[existing];
  }
  parameters.push_back({name, type});
  return parameters.back();
}

AnimatorTransition& AnimatorController::AddTransition(int from, int to) {
  static AnimatorTransition discarded;
  if (from < 0 || from >= static_cast<int>(states.size()) || to < 0 || to >= static_cast<int>(states.size())) {
    Log::Error("Animator transition between unknown states " + std::to_string(from) + " and " + std::to_string(to));
    // Reset on each failed call, so settings chained onto an earlier rejected transition do not
    // carry over.
    discarded = {};
    return discarded;
  }
  states[from].transitions.push_back({to});
  return states[from].transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(int to) {
  anyStateTransitions.push_back({to});
  return anyStateTransitions.back();
}

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
