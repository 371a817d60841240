/*
 * Makes animation channels that each write one float to a game object. A channel pairs a path and
 * a property name with a setter, and the factories differ mainly in that setter. Position, scale
 * and rotation share one template that changes a single axis, while Active turns the number into a
 * switch and Custom takes the caller's function.
 */
#include "engine/anim/AnimatedProperty.h"

#include "engine/object/GameObject.h"

namespace engine {

namespace {
// The setter reads the whole vector, replaces one component and writes it back. Channels for x and
// y can therefore drive the same object without erasing each other's value. The member pointers
// are captured by value, so the setter stays valid after this function returns.
template <typename Get, typename Put>
AnimatedProperty Channel(const std::string& path, const char* name, Get get, Put put, float Vec3::*axis) {
  return AnimatedProperty{path, name, [get, put, axis](GameObject& go, float v) {
                            Transform* t = go.transform();
                            Vec3 value = (t->*get)();
                            value.*axis = v;
                            (t->*put)(value);
                          },
                          true};
}
AnimatedProperty Position(const std::string& path, const char* name, float Vec3::*axis) {
  return Channel(path, name, &Transform::localPosition, &Transform::SetLocalPosition, axis);
}
AnimatedProperty Scale(const std::string& path, const char* name, float Vec3::*axis) {
  return Channel(path, name, &Transform::localScale, &Transform::SetLocalScale, axis);
}
}  // namespace

AnimatedProperty AnimatedProperty::LocalPositionX(const std::string& path) {
  return Position(path, "localPosition.x", &Vec3::x);
}
AnimatedProperty AnimatedProperty::LocalPositionY(const std::string& path) {
  return Position(path, "localPosition.y", &Vec3::y);
}
AnimatedProperty AnimatedProperty::LocalPositionZ(const std::string& path) {
  return Position(path, "localPosition.z", &Vec3::z);
}
AnimatedProperty AnimatedProperty::LocalScaleX(const std::string& path) { return Scale(path, "localScale.x", &Vec3::x); }
AnimatedProperty AnimatedProperty::LocalScaleY(const std::string& path) { return Scale(path, "localScale.y", &Vec3::y); }
AnimatedProperty AnimatedProperty::LocalScaleZ(const std::string& path) { return Scale(path, "localScale.z", &Vec3::z); }

AnimatedProperty AnimatedProperty::LocalRotationZ(const std::string& path) {
  return Channel(path, "localEulerAngles.z", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, &Vec3::z);
}

AnimatedProperty AnimatedProperty::Active(const std::string& path) {
  return AnimatedProperty{path, "active", [](GameObject& go, float v) {
                            // Exactly 0.5 counts as off, and SetActive is called only when the
                            // state really changes.
                            bool on = v > 0.5f;
                            if (go.activeSelf() != on) go.SetActive(on);
                          }};
}

AnimatedProperty AnimatedProperty::Custom(const std::string& path, const std::string& name,
                                          std::function<void(GameObject&, float)> set) {
  return AnimatedProperty{path, name, std::move(set)};
}

}  // namespace engine
