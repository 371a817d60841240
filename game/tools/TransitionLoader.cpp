/*
 * Stores the requested scene, plays the "Fade in" trigger and loads once the screen is covered.
 * With an animator, SetTransition only fires the trigger, and CompleteLoad and CloseTransition are
 * left to calls by operation name; without one, a coroutine completes the load a frame later, and
 * any other trigger closes the overlay at once.
 */
#include "game/tools/TransitionLoader.h"

#include <algorithm>
#include <cctype>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"

namespace game {

void TransitionLoader::Reflect(engine::ComponentType& t) {
  t.Op("SetTransition", &TransitionLoader::SetTransition);
  t.Op("LoadScene", static_cast<void (TransitionLoader::*)(const std::string&)>(&TransitionLoader::LoadScene));
  t.Op("CompleteLoad", &TransitionLoader::CompleteLoad);
  t.Op("CloseTransition", &TransitionLoader::CloseTransition);
}

void TransitionLoader::Awake() {
  if (startTransition) SetTransition("Fade out");
}

void TransitionLoader::SetTransition(const std::string& triggerName) {
  if (transitionObject) transitionObject->SetActive(true);
  if (transitionAnimator) {
    transitionAnimator->SetTrigger(triggerName);
    return;
  }
  if (triggerName == "Fade in") StartCoroutine(CompleteNextFrame());
  else CloseTransition();
}

void TransitionLoader::LoadScene(int id) {
  loadSceneID = id;
  SetTransition("Fade in");
}

void TransitionLoader::LoadScene(const std::string& sceneName) {
  loadSceneName = sceneName;
  SetTransition("Fade in");
}

void TransitionLoader::CompleteLoad() {
  engine::Time::SetTimeScale(1.0f);
  bool blank = std::all_of(loadSceneName.begin(), loadSceneName.end(),
                           [](unsigned char c) { return std::isspace(c); });
  // An empty name also counts as blank, since all_of is true for an empty range; any visible
  // character makes the name win over the id.
  if (blank) engine::SceneManager::LoadScene(loadSceneID);
  else engine::SceneManager::LoadScene(loadSceneName);
}

void TransitionLoader::CloseTransition() {
  if (transitionObject) transitionObject->SetActive(false);
}

engine::Routine TransitionLoader::CompleteNextFrame() {
  co_await engine::wait::NextFrame();
  CompleteLoad();
}

}  // namespace game
