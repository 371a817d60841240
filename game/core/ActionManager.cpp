/*
 * Records what is added to the scene in lists by kind and in a common undo order, and takes it out
 * again singly through Undo or all together through ClearWorld. The static Add methods find the
 * current registry themselves and only log a warning when there is none. Clearing destroys the
 * objects, empties the lists and then puts the map's own props and contraption back. The lists
 * hold handles, so an object destroyed elsewhere leaves an entry that reads as null.
 */
#include "game/core/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/core/BodyLink.h"
#include "game/core/DialogueManager.h"
#include "game/core/UIButtonsManager.h"
#include "game/core/MapBuildMode.h"
#include "game/core/MapPropSpawner.h"
#include "game/core/Spawner.h"

namespace game {

namespace {
engine::Ref<ActionManager> gInstance;

// Removes the first entry naming `target`, destroyed or not (handles compare by id).
template <typename T, typename U>
bool RemoveFirst(std::vector<engine::Ref<T>>& list, const U* target) {
  // The handle is built from a non-const pointer, hence the cast; the target is only compared,
  // never changed.
  engine::Ref<T> key(const_cast<U*>(target));
  auto it = std::find(list.begin(), list.end(), key);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void DestroyObjects(ActionManager::ObjectList& list) {
  for (auto& entry : list)
    if (entry) engine::Object::Destroy(entry.get());
}
}  // namespace

ActionManager* ActionManager::Instance() { return gInstance.get(); }

void ActionManager::Reflect(engine::ComponentType& t) {
  t.Op("Undo", &ActionManager::Undo);
  t.Op("ClearWorldConfirmation", &ActionManager::ClearWorldConfirmation);
  t.Op("ClearWorld", &ActionManager::ClearWorld);
}

void ActionManager::Awake() { gInstance = this; }

ActionManager* ActionManager::Expect(const char* operation) {
  ActionManager* registry = Instance();
  if (!registry) engine::Log::Warning(std::string("ActionManager::") + operation + ": no registry in this scene");
  return registry;
}

void ActionManager::AddObject(engine::GameObject* target) {
  if (engine::IsNull(target)) return;
  if (ActionManager* registry = Expect("AddObject")) {
    registry->createdObjects.push_back(target);
    registry->allObjects.push_back(target);
  }
}

void ActionManager::AddWire(const engine::Ref<WireBehaviour>& target) {
  BodyLink* wire = BodyLink::Of(target);
  if (!wire) return;
  if (ActionManager* registry = Expect("AddWire")) {
    registry->createdWires.push_back(target);
    // The undo order holds game objects, so a wire enters it as its carrier, and RemoveFromHash
    // finds the wire again by that carrier.
    registry->allObjects.push_back(wire->carrier());
  }
}

void ActionManager::AddDebris(engine::GameObject* target) {
  if (engine::IsNull(target)) return;
  if (ActionManager* registry = Expect("AddDebris")) {
    registry->createdDebris.push_back(target);
    registry->allObjects.push_back(target);
  }
}

// Living parts and debris leave only their own list: their undo entries stay, so undo
// passes over them one press each.
void ActionManager::RemoveFromHash(engine::GameObject* gameObject) {
  if (!gameObject) return;
  // There is no return after this removal, because a living part or debris can stand in
  // createdObjects as well.
  RemoveFirst(createdObjects, gameObject);
  if (RemoveFirst(createdLiving, gameObject)) return;
  if (RemoveFirst(createdDebris, gameObject)) return;
  auto carried = std::find_if(createdWires.begin(), createdWires.end(), [&](const engine::Ref<WireBehaviour>& wire) {
    BodyLink* link = BodyLink::Of(wire);
    return link && link->carrier() == gameObject;
  });
  if (carried != createdWires.end()) createdWires.erase(carried);
  RemoveFirst(allObjects, gameObject);
}

void ActionManager::Undo() {
  if (allObjects.empty()) return;
  engine::GameObject* last = allObjects.back().get();
  // An entry whose object is already gone uses up one press: with A, B and a destroyed C, the
  // first press drops C and the second destroys B.
  if (!last) {
    allObjects.pop_back();
    return;
  }
  // Done here because RemoveFromHash returns early for living parts and debris and would leave
  // their undo entry in place.
  RemoveFirst(allObjects, last);
  RemoveFromHash(last);
  engine::Object::Destroy(last);
}

std::vector<std::function<void()>>& ActionManager::WorldSweeps() {
  // A local static is built on first use, so a source file can add its sweep during static
  // initialisation whatever the order of the files.
  static std::vector<std::function<void()>> sweeps;
  return sweeps;
}

void ActionManager::ClearWorld(bool resetContraption) {
  DestroyClearableObjects();
  for (const auto& sweep : WorldSweeps()) sweep();
  for (auto& kept : objectsToReset)
    if (kept) kept->gameObject()->SetActive(true);
  // createdObjects is emptied before ClearLiving and ClearDebris run, so their own removals from
  // it matter only when they are called by themselves. Pins are just forgotten by this method, not
  // destroyed through their list.
  allObjects.clear();
  createdObjects.clear();
  createdPins.clear();
  ClearLiving();
  ClearDebris();
  ClearWires();
  UIButtonsManager::bindedSaves = {};
  if (MapPropSpawner::active) {
    RespawnMapProps();
    // A false result ends the clearing without onWorldCleared, after the lists are emptied and the
    // props are back.
    if (resetContraption && !customMapContraptionData.objects.empty() && !RespawnMapContraption()) return;
  }
  onWorldCleared.Invoke();
}

// Inactive objects count too: a part switched off instead of destroyed is still in the world.
void ActionManager::DestroyClearableObjects() {
  for (PhysicalBehaviour* object : engine::FindObjectsOfType<PhysicalBehaviour>(true)) {
    if (!object->isClearable) continue;
    bool kept = std::any_of(objectsToReset.begin(), objectsToReset.end(),
                            [&](const engine::Ref<PhysicalBehaviour>& r) { return r.get() == object; });
    if (!kept) engine::Object::Destroy(object->gameObject());
  }
}

// Needs an active MapPropSpawner, which ClearWorld checks first. The records in mapPropsData stay,
// so each clearing can rebuild the props from them.
void ActionManager::RespawnMapProps() {
  DestroyObjects(spawnedMapProps);
  spawnedMapProps.clear();
  for (const MapPropData& record : mapPropsData)
    if (engine::GameObject* prop = MapPropSpawner::active->SpawnProp(record, false)) spawnedMapProps.push_back(prop);
}

// False when the clearing must stop here: the map editor's build mode keeps the map's
// contraption out and hears no clearing.
bool ActionManager::RespawnMapContraption() {
  if (MapBuildMode::active && MapBuildMode::active->IsBuildMode()) return false;
  Spawner* spawner = Spawner::active;
  if (!spawner) {
    engine::Log::Warning("ActionManager: no spawner to put the map's contraption back");
    // Returning true lets ClearWorld go on to its event even though no contraption was put back.
    return true;
  }
  // The map's contraption is spawned unflipped whatever the spawner is set to, and the setting is
  // restored afterwards.
  bool flipped = spawner->isFlipped;
  spawner->isFlipped = false;
  spawner->SelectContraption(customMapContraptionData);
  std::vector<PhysicalBehaviour*> spawned;
  spawner->SpawnContraption(spawned, customMapContraptionCenter);
  spawner->isFlipped = flipped;
  return true;
}

void ActionManager::ClearLiving() {
  for (auto& part : createdLiving) {
    if (!part) continue;
    RemoveFirst(createdObjects, part.get());
    engine::Object::Destroy(part.get());
  }
  createdLiving.clear();
}

void ActionManager::ClearDebris() {
  for (auto& debris : createdDebris) {
    if (!debris) continue;
    RemoveFirst(createdObjects, debris.get());
    engine::Object::Destroy(debris.get());
  }
  createdDebris.clear();
}

void ActionManager::ClearWires() {
  for (auto& wire : createdWires)
    if (BodyLink* link = BodyLink::Of(wire)) engine::Object::Destroy(link->carrier());
  createdWires.clear();
}

void ActionManager::ClearWorldConfirmation() {
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) {
    engine::Log::Warning("ActionManager: no dialogue to confirm clearing the world");
    return;
  }
  // The dialogue may be answered after this registry is destroyed, so the callback holds a handle
  // and tests it.
  engine::Ref<ActionManager> self = this;
  dialogue->ConfigureButtons(
      [self] {
        if (self) self->ClearWorld(true);
      },
      [] {});
  dialogue->ShowDialogue(DialogueType::Information, "Are you sure you want to clear the world?", true, true, "Yes",
                         "No", "Untitled");
}

}  // namespace game
