/*
 * Keeps the scene registry, the active scene and a queued load in one shared state, and switches
 * between scenes. LoadScene checks the request, then calls DoLoad at once or, inside a frame,
 * leaves the index for ProcessPendingLoad. DoLoad destroys the old scene's objects and installs
 * the new active scene before it runs the builder, so that what the builder creates gets the new
 * handle through CreationSceneHandle. A scene holds no object list: membership is a handle on the
 * object, and GetRootGameObjects filters the runtime's objects by it.
 */
#include "engine/object/Scene.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/SceneInternal.h"

namespace engine {

namespace {
struct SceneEntry {
  std::string name;
  SceneManager::Builder builder;
};
struct SceneState {
  std::vector<SceneEntry> registered;
  // Handle 1 is valid before any load, so objects created early already belong to a scene; loads
  // count on from 2.
  Scene active{1, "", -1};
  int nextHandle = 2;
  int pendingLoad = -1;
  bool hooksRan = false;
  std::vector<std::function<void()>> hooks;
  std::vector<int> creationStack;
  Event<Scene> loaded;
};
SceneState& S() {
  static SceneState s;
  return s;
}
int IndexOf(const std::string& name) {
  auto& reg = S().registered;
  for (size_t i = 0; i < reg.size(); ++i)
    if (reg[i].name == name) return static_cast<int>(i);
  return -1;
}
}  // namespace

namespace detail {
int CreationSceneHandle() {
  auto& s = S();
  return s.creationStack.empty() ? s.active.handle : s.creationStack.back();
}
void PushCreationScene(int handle) { S().creationStack.push_back(handle); }
// Every pop must match an earlier push, since pop_back on an empty vector is undefined.
void PopCreationScene() { S().creationStack.pop_back(); }
bool SceneHandleActive(int handle) { return handle != kTemplateSceneHandle; }
Scene SceneOfHandle(int handle) {
  if (handle == kPersistentSceneHandle) return {kPersistentSceneHandle, "DontDestroyOnLoad", -1};
  if (handle == kTemplateSceneHandle) return {kTemplateSceneHandle, "Templates", -1};
  if (handle == S().active.handle) return S().active;
  return {handle, "", -1};
}
}  // namespace detail

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  Runtime::Get().ForEachGameObject(
      [&](GameObject* go) {
        if (!go->parentObject() && go->scene().handle == handle) roots.push_back(go);
      },
      handle == kTemplateSceneHandle);
  return roots;
}

void SceneManager::Register(const std::string& name, Builder builder) {
  int i = IndexOf(name);
  // Replacing only the builder keeps the scene's build index; a new name goes to the end, so
  // existing indices never shift.
  if (i >= 0) S().registered[i].builder = std::move(builder);
  else S().registered.push_back({name, std::move(builder)});
}

bool SceneManager::Has(const std::string& name) { return IndexOf(name) >= 0; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().registered.size()); }
std::string SceneManager::NameOfIndex(int buildIndex) {
  auto& reg = S().registered;
  return buildIndex >= 0 && buildIndex < static_cast<int>(reg.size()) ? reg[buildIndex].name : std::string();
}

bool SceneManager::LoadScene(const std::string& name) {
  int i = IndexOf(name);
  if (i < 0) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  return LoadScene(i);
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: no such scene");
    return false;
  }
  // There is one slot, so the last request of a frame wins: asking for 2 and then 3 loads only 3.
  if (Runtime::Get().inFrame()) S().pendingLoad = buildIndex;
  else DoLoad(buildIndex);
  return true;
}

void SceneManager::ProcessPendingLoad() {
  int index = S().pendingLoad;
  if (index < 0) return;
  // Cleared before the load, so a request queued while DoLoad runs is kept for the next call.
  S().pendingLoad = -1;
  DoLoad(index);
}

void SceneManager::DoLoad(int index) {
  auto& s = S();
  if (!s.hooksRan) {
    // Set before the loop: a hook that adds another hook then has it run at once, instead of
    // growing the vector being iterated.
    s.hooksRan = true;
    for (auto& hook : s.hooks) hook();
  }
  Runtime::Get().DestroySceneObjects(s.active.handle);
  // Reloading the same index still takes a new handle, so a Scene kept from the earlier load
  // compares unequal.
  s.active = Scene{s.nextHandle++, s.registered[index].name, index};
  Builder builder = s.registered[index].builder;  // the builder may register scenes
  // A std::exception from the builder is only logged: the scene stays active with whatever was
  // built, and the loaded event still fires.
  try {
    if (builder) builder();
  } catch (const std::exception& e) {
    Log::Exception(e, "building scene \"" + s.active.name + "\"");
  }
  s.loaded(s.active);
}

Scene SceneManager::GetActiveScene() { return S().active; }
Event<Scene>& SceneManager::sceneLoaded() { return S().loaded; }

void SceneManager::AddLoadTimeHook(std::function<void()> hook) {
  if (S().hooksRan) hook();
  else S().hooks.push_back(std::move(hook));
}

void SceneManager::ResetForTests() {
  auto& s = S();
  // The handle counter runs on. Registered scenes and hooks stay too, and the hooks run again at
  // the next load.
  s.active = Scene{s.nextHandle++, "", -1};
  s.pendingLoad = -1;
  s.hooksRan = false;
  s.creationStack.clear();
}

void DontDestroyOnLoad(GameObject* root) {
  if (!root) return;
  if (root->parentObject()) {
    Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  root->sceneHandle_ = kPersistentSceneHandle;
}

}  // namespace engine
