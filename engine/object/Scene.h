#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

class GameObject;

// A loaded scene. Handles are never reused; the persistent scene (objects kept across
// loads) and the template store have fixed handles of their own.
struct Scene {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool IsValid() const { return handle != 0; }
  bool operator==(const Scene& o) const { return handle == o.handle; }
  std::vector<GameObject*> GetRootGameObjects() const;
};

inline constexpr int kPersistentSceneHandle = -1;
inline constexpr int kTemplateSceneHandle = -2;

class SceneManager {
 public:
  using Builder = std::function<void()>;
  // Scenes are registered by name; the build index is the order of registration.
  static void Register(const std::string& name, Builder builder);
  static bool Has(const std::string& name);
  static int sceneCountInBuildSettings();
  static std::string NameOfIndex(int buildIndex);

  // Loads a scene: the objects of the current one (but persistent ones) are destroyed,
  // then the builder runs and sceneLoaded fires. Inside a frame the load happens at the
  // end of that frame. An unknown name or index logs an error and changes nothing.
  static bool LoadScene(const std::string& name);
  static bool LoadScene(int buildIndex);
  static Scene GetActiveScene();

  static Event<Scene>& sceneLoaded();
  // Runs once per start, before the first scene's objects are created.
  static void AddLoadTimeHook(std::function<void()> hook);

  // Engine internals: the pending load (if any) is carried out now.
  static void ProcessPendingLoad();
  static void ResetForTests();

 private:
  static void DoLoad(int index);
};

// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* root);

}  // namespace engine
