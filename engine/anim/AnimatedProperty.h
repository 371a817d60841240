#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;

// One value a clip animates: the object at `path` below the animated object ("" is that
// object itself, "Arm/Hand" walks children by name) and the setter that writes a sampled
// value onto it. Transform channels and the active flag are built in; other modules add
// theirs (renderer colour channels, sprite swaps by index) through Custom.
struct AnimatedProperty {
  std::string path;
  std::string name;  // what it writes, for messages
  std::function<void(GameObject&, float)> set;
  // Set by the transform channels: the setter writes nothing but the target's transform,
  // so a value already written onto an unchanged transform need not be written again.
  bool writesTransformOnly = false;

  static AnimatedProperty LocalPositionX(const std::string& path = {});
  static AnimatedProperty LocalPositionY(const std::string& path = {});
  static AnimatedProperty LocalPositionZ(const std::string& path = {});
  static AnimatedProperty LocalRotationZ(const std::string& path = {});  // degrees
  static AnimatedProperty LocalScaleX(const std::string& path = {});
  static AnimatedProperty LocalScaleY(const std::string& path = {});
  static AnimatedProperty LocalScaleZ(const std::string& path = {});
  // Active while the sampled value is above 0.5.
  static AnimatedProperty Active(const std::string& path = {});
  static AnimatedProperty Custom(const std::string& path, const std::string& name,
                                 std::function<void(GameObject&, float)> set);
};

}  // namespace engine
