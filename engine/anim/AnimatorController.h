#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a bool or trigger; the others compare a float or int with threshold.
struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
  // Where the parameter was last found: names are unique, so one compare confirms it.
  mutable int parameterIndex = -1;
};

// Taken when every condition holds and, with hasExitTime, once the source state's
// normalised time has reached exitTime (1 is the end of its first cycle). Triggers its
// conditions name are consumed when it is taken. The switch is immediate.
struct AnimatorTransition {
  int destination = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;

  AnimatorTransition& When(AnimatorConditionMode mode, const std::string& parameter, float threshold = 0.0f);
  AnimatorTransition& ExitTime(float normalizedTime);
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> motion;  // may be empty: a state that only waits
  float speed = 1.0f;
  std::vector<AnimatorTransition> transitions;
};

// A state machine of one layer, built in code and shared by the animators that play it:
//   auto c = std::make_shared<AnimatorController>();
//   c->AddParameter("Shoot", AnimatorParameterType::Trigger);
//   int idle = c->AddState("Idle", idleClip), shoot = c->AddState("Shoot", shootClip);
//   c->AddTransition(idle, shoot).When(AnimatorConditionMode::If, "Shoot");
//   c->AddTransition(shoot, idle).ExitTime(1.0f);
class AnimatorController {
 public:
  // The first state added is the default one.
  int AddState(const std::string& name, std::shared_ptr<AnimationClip> motion = nullptr, float speed = 1.0f);
  AnimatorParameter& AddParameter(const std::string& name, AnimatorParameterType type);
  AnimatorTransition& AddTransition(int from, int to);
  // Checked before the current state's own transitions, from any state but the target.
  AnimatorTransition& AddAnyStateTransition(int to);

  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;

  std::vector<AnimatorState> states;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> anyStateTransitions;
  int defaultState = 0;
};

}  // namespace engine
