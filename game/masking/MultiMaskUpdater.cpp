#include "game/masking/MultiMaskUpdater.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "game/masking/MultiMaskHandler.h"

namespace game {

namespace {
engine::Ref<MultiMaskUpdater>& Instance() {
  static engine::Ref<MultiMaskUpdater> instance;
  return instance;
}
}  // namespace

void MultiMaskUpdater::Init() {
  if (Instance()) return;
  for (MultiMaskUpdater* u : engine::FindObjectsOfType<MultiMaskUpdater>(true)) {
    if (!Instance()) Instance() = u;
    else engine::Object::DestroyImmediate(u);
  }
  if (!Instance()) Instance() = engine::GameObject::Create(kObjectName)->AddComponent<MultiMaskUpdater>();
}

MultiMaskUpdater* MultiMaskUpdater::Get() {
  Init();
  return Instance().get();
}

// Marked at once rather than at Start, so a scene load in the frame it was made keeps it.
void MultiMaskUpdater::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void MultiMaskUpdater::LateUpdate() { MultiMaskHandler::UpdateMask(); }

}  // namespace game
