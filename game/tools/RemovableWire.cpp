/*
 * Puts a removal handle on a wire and moves it along with the line. Awake takes the ready-made
 * handle or builds one from the prefab; both ways end in SubInitializeDeleter, which adds it to
 * the shared list of ToolsManager and hides it unless wire deleting is on. Update then repositions
 * it as the line moves.
 */
#include "game/tools/RemovableWire.h"

#include "engine/object/Templates.h"
#include "game/tools/ToolsManager.h"

namespace game {

void RemovableWire::Awake() {
  if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
  if (preInitializedDeleter) {
    createdDeleter = preInitializedDeleter;
    createdDeleter->InitializeTransform();
    // Once detached, this handle no longer goes away with the wire, so OnDestroy has to destroy it
    // by itself.
    createdDeleter->transform()->SetParent(nullptr, true);
    SubInitializeDeleter();
  } else if (deleterPrefab) {
    InitializeDeleter();
  }
}

void RemovableWire::InitializeDeleter() {
  engine::GameObject* handle = engine::Instantiate(deleterPrefab.get(), transform());
  createdDeleter = handle->GetComponent<WireDeleter>();
  if (createdDeleter) createdDeleter->connectedRope = gameObject();
  SubInitializeDeleter();
}

void RemovableWire::SubInitializeDeleter() {
  if (!createdDeleter) return;
  engine::GameObject* handle = createdDeleter->gameObject();
  ToolsManager* tools = ToolsManager::Instance;
  if (tools) tools->wireDeleters.push_back(handle);
  if (!tools || !tools->isWireDeleting) handle->SetActive(false);
}

void RemovableWire::Update() {
  if (!createdDeleter || !lineRenderer) return;
  if (alignToTransform && transformToAlign) {
    createdDeleter->Move(transformToAlign->position());
    return;
  }
  int count = lineRenderer->positionCount();
  if (count == 0) return;
  if (straight && count >= 2) {
    createdDeleter->Move((lineRenderer->GetPosition(0) + lineRenderer->GetPosition(1)) * 0.5f);
    return;
  }
  // With 5 points this is index 2, the middle one; a single point gives index 0.
  createdDeleter->Move(lineRenderer->GetPosition(count / 2));
}

void RemovableWire::OnDestroy() {
  if (preInitializedDeleter) Destroy(preInitializedDeleter->gameObject());
}

}  // namespace game
