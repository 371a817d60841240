#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vec3.h"

namespace engine {

class GameObject;
class Transform;

// Object templates: hidden GameObject trees built once by a builder function and kept
// for the whole run. They never receive callbacks; Instantiate makes live copies.
class Templates {
 public:
  using Builder = std::function<void(GameObject& root)>;
  static void Register(const std::string& name, Builder builder);
  static bool Has(const std::string& name);
  // Builds the template on first use; null (with an error) for an unknown name.
  static GameObject* Get(const std::string& name);
  static std::vector<std::string> Names();
  // Creates an empty template root that no builder made (for code-made templates).
  static GameObject* CreateRoot(const std::string& name);
  // Forgets built templates (they are rebuilt on the next Get); registrations stay.
  static void ResetForTests();
};

// A copy of `original` (a template or a live object) with its whole tree. References
// held by the copied components that point into the original tree point into the copy;
// the rest stay as they were. The copy keeps the original's own active flag, so an
// inactive original gives an inactive copy. Without a parent it is a root of the active
// scene.
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vec3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& templateName, Vec3 position, Quaternion rotation,
                        Transform* parent = nullptr);

}  // namespace engine
