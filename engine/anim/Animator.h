#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
  std::string name;
  float length = 0.0f;          // seconds one cycle takes at the current speeds
  float normalizedTime = 0.0f;  // cycles played since the state was entered
  float speed = 1.0f;
  bool loop = false;
  bool IsName(const std::string& n) const { return name == n; }
};

// Plays an AnimatorController on its object. Runs once per frame after every Update
// (so parameters set in any Update are seen the same frame): advances the current
// state, calls the clip's events, takes at most one transition and samples the clip.
// Normal mode follows game time (a time scale of 0 freezes it); UnscaledTime follows
// real frame time. Enabling it starts again from the default state.
class Animator : public Behaviour {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool applyRootMotion = false;  // for callers that toggle it; clips here move no root

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Jumps to a state at once (normalised time into it); an unknown name is a warning.
  void Play(const std::string& stateName, float normalizedTime = 0.0f);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

  // Advances by dt seconds now (also what the frame hook calls).
  void Tick(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  void EnsureParameters();
  Value* Find(const std::string& name, AnimatorParameterType type, const char* what);
  const Value* Find(const std::string& name, AnimatorParameterType type, const char* what) const;
  bool Holds(const AnimatorCondition& c) const;
  int ParameterIndex(const AnimatorCondition& c) const;
  bool Ready(const AnimatorTransition& t) const;
  bool TryTransitions();
  bool NothingReady() const;
  void RememberNothingReady();
  void Enter(int state, float normalizedTime);
  bool FireEvents(const Ref<Animator>& self, double from);
  const AnimatorState* current() const;
  double CycleLength() const;

  std::vector<Value> values_;
  const AnimatorController* valuesFor_ = nullptr;
  int state_ = -1;
  double time_ = 0.0;  // seconds into the current state (at its own speed)
  bool fresh_ = false;  // entered but not yet sampled: its time-0 events are still due
  ClipSampleCache sampled_;
  // Moves on with every write of a parameter.
  uint64_t valuesVersion_ = 0;
  // Where the last look found no transition ready.
  struct Unready {
    const AnimatorController* controller = nullptr;
    int state = -1;
    uint64_t values = 0;
    size_t anyState = 0, own = 0;
  };
  Unready nothingReady_;
  ListenerId hook_ = 0;
};

}  // namespace engine
