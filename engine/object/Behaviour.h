#pragma once
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Routine.h"

namespace engine {

class Collision2D;
class Collider2D;
class Joint2D;

// Which frame callbacks a behaviour type overrides, so the frame loop skips the rest.
enum BehaviourCallback : uint32_t {
  kCbFixedUpdate = 1,
  kCbUpdate = 2,
  kCbLateUpdate = 4,
  kCbStart = 8,
  kCbCollisionStay = 16,
  kCbTriggerStay = 32,
};

// A component with an enabled switch and the frame, physics and application callbacks.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other);
  Behaviour& operator=(const Behaviour& other);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool IsEnabledSelf() const override { return enabled_; }

  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnJointBreak2D(Joint2D* joint) {}
  virtual void OnParticleCollision(GameObject* other) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}

  // Routines: run at once until their first wait; stop when this behaviour is disabled
  // or destroyed, or through the handle.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine handle);
  void StopAllCoroutines();

  // Operations called by registered name, after a delay in game seconds.
  void Invoke(const std::string& operation, float delay);
  void InvokeRepeating(const std::string& operation, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& operation);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& operation) const;

  bool started() const { return started_; }

 private:
  friend class Runtime;
  bool enabled_ = true;
  bool started_ = false;
  int liveRoutines_ = 0;
};

}  // namespace engine
