/*
 * Carries out the menu's commands on game objects. Most commands choose targets the same way: the
 * selection when it has entries, else the menu's object or the component the caller passed in;
 * following and resizing use the menu's object alone. SetLayer and SetAngle first read a number
 * from the dialogue's input field and do nothing if it does not parse. The static instance is set
 * in Awake and cleared on destruction or runtime reset, while StopFollowing is also reachable
 * through a ViewCamera hook and so has to cope without an instance.
 */
#include "game/tools/ContextActions.h"

#include <charconv>
#include <string>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/DialogueManager.h"
#include "game/core/DynamicLayerGroup.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/ViewCamera.h"
#include "game/items/weapons/DroneController.h"
#include "game/living/HumanoidController.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextMenu.h"
#include "game/tools/Resizer.h"
#include "game/tools/SelectingManager.h"

namespace game {

namespace {
// The comma expression adds the handler while statics are initialised and leaves true for the
// constant. The pointer is static, so it would otherwise keep its value across a reset.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { ContextActions::instance = nullptr; }, true);
// Bodies that stop the camera following them hide the stop-follow button too.
const bool kStopFollowingHooked = (ViewCamera::StopFollowingHook() = &ContextActions::StopFollowing, true);
constexpr size_t kStopFollowButton = 0;
constexpr size_t kStopResizeButton = 1;
}  // namespace

// Another component's Awake may have taken the pointer over, so it is cleared only by the one that
// still holds it.
void ContextActions::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ContextActions::Reflect(engine::ComponentType& t) {
  t.Op("Activate", &ContextActions::Activate);
  t.Op("Delete", &ContextActions::Delete);
  t.Op("Freeze", &ContextActions::Freeze);
  t.Op("FollowCamera", &ContextActions::FollowCamera);
  t.Op("Resize", &ContextActions::Resize);
  t.Op("StopResizing", &ContextActions::StopResizing);
}

engine::GameObject* ContextActions::MenuObject() {
  return ContextMenu::instance ? ContextMenu::instance->hitObject.get() : nullptr;
}

bool ContextActions::HasSelection() { return !SelectingManager::selectedObjects.empty(); }

// Builds a new list instead of exposing the selection, so an action may change selectedObjects
// while its caller walks the result. Empty references are left out, which is why callers use the
// pointers unchecked. A selection made up only of empty references yields an empty list, not the
// fallback.
std::vector<PhysicalBehaviour*> ContextActions::SelectionOr(PhysicalBehaviour* fallback) {
  std::vector<PhysicalBehaviour*> targets;
  if (HasSelection()) {
    for (auto& body : SelectingManager::selectedObjects)
      if (body) targets.push_back(body.get());
  } else if (fallback) {
    targets.push_back(fallback);
  }
  return targets;
}

std::vector<PhysicalBehaviour*> ContextActions::Targets() {
  return SelectionOr(ContextMenu::instance ? ContextMenu::instance->hitObjectBehaviour.get() : nullptr);
}

// An index past the end or an unset slot is ignored, so a scene may leave these buttons out.
void ContextActions::ShowButton(size_t index, bool value) {
  if (index < buttons.size() && buttons[index]) buttons[index]->SetActive(value);
}

// The menu's object must exist even when the selection supplies the targets; without it nothing is
// activated.
void ContextActions::Activate() {
  engine::GameObject* object = MenuObject();
  if (!object) return;
  if (!HasSelection()) {
    if (auto* item = object->GetComponent<Interactable>()) item->Interact();
    return;
  }
  for (PhysicalBehaviour* body : Targets())
    if (auto* item = body->GetComponent<Interactable>()) item->Interact();
}

void ContextActions::Delete() {
  engine::GameObject* object = MenuObject();
  if (!object) return;
  if (!HasSelection()) {
    auto* body = object->GetComponent<PhysicalBehaviour>();
    // A body marked disableInsteadDestroy is only switched off, so its object stays in existence.
    if (body && body->disableInsteadDestroy) object->SetActive(false);
    else Destroy(object);
    return;
  }
  for (PhysicalBehaviour* body : Targets()) {
    if (body->disableInsteadDestroy) body->gameObject()->SetActive(false);
    else Destroy(body->gameObject());
  }
  // Cleared after the loop, because the selected bodies have just been destroyed or switched off.
  SelectingManager::ClearSelecting();
}

// A static body thaws; anything else, kinematic included, freezes.
void ContextActions::Freeze() {
  // Each body toggles from its own type, so a selection of one static and one dynamic body ends as
  // one dynamic and one static.
  auto toggle = [](engine::Rigidbody2D* rb) {
    if (!rb) return;
    bool frozen = rb->bodyType() == engine::RigidbodyType2D::Static;
    rb->SetBodyType(frozen ? engine::RigidbodyType2D::Dynamic : engine::RigidbodyType2D::Static);
  };
  if (!HasSelection()) {
    engine::GameObject* object = MenuObject();
    toggle(object ? object->GetComponent<engine::Rigidbody2D>() : nullptr);
    return;
  }
  for (PhysicalBehaviour* body : Targets()) toggle(body->rb.get());
}

// Works as a toggle: asking again for the object the camera already follows ends the follow.
void ContextActions::FollowCamera() {
  engine::GameObject* object = MenuObject();
  if (!object) return;
  CameraMovement* camera = CameraMovement::Instance;
  if (camera && camera->followTarget == object->transform()) {
    StopFollowing();
    return;
  }
  // The camera is handed over: a controlled body's follow ends before the new one starts.
  if (HumanoidController* human = HumanoidController::Instance; human && human->isFollowing) human->StopFollow();
  if (camera) camera->SetFollow(object->transform(), true);
  ShowButton(kStopFollowButton, true);
}

// A follow is ended by whoever runs it. If the humanoid or drone controller is following the same
// transform as the camera, its own StopFollow is called; otherwise the camera is released
// directly, and with no camera only the shared flag is lowered. The target is read before any of
// these calls, since they may change it.
void ContextActions::StopFollowing() {
  if (instance) instance->ShowButton(kStopFollowButton, false);
  engine::Transform* followed = CameraMovement::Instance ? CameraMovement::Instance->followTarget.get() : nullptr;
  HumanoidController* human = HumanoidController::Instance;
  DroneController* drone = DroneController::Instance;
  if (human && human->isFollowing && human->currentlyFollowing.get() == followed) {
    human->StopFollow();
  } else if (drone && drone->isFollowing && drone->currentlyFollowing.get() == followed) {
    drone->StopFollow();
  } else if (CameraMovement::Instance) {
    CameraMovement::Instance->SetFollow(nullptr, false);
  } else {
    CameraMovement::isFollowing = false;
  }
}

void ContextActions::Resize() {
  engine::GameObject* object = MenuObject();
  if (!object) return;
  // The instance needs no check here: MenuObject returned an object, which it can only do through
  // that instance.
  PhysicalBehaviour* body = ContextMenu::instance->hitObjectBehaviour.get();
  if (resizer) resizer->SetResizable(body);
  currentlyResizable = object->transform();
  ShowButton(kStopResizeButton, true);
  if (!body || !body->autoRemoveBiggerZone) return;
  // Removes the first trigger box and stops. With boxes solid, trigger, trigger, the second goes
  // and the third stays; clearing the flag below keeps a later resize from removing another.
  for (engine::BoxCollider2D* box : object->GetComponents<engine::BoxCollider2D>())
    if (box->isTrigger()) {
      Destroy(box);
      break;
    }
  body->autoRemoveBiggerZone = false;
}

void ContextActions::StopResizing() {
  if (resizer) {
    resizer->SetResizable(nullptr);
    resizer->gameObject()->SetActive(false);
  }
  currentlyResizable.reset();
  ShowButton(kStopResizeButton, false);
}

void ContextActions::Flip(PhysicalBehaviour* hitObjectBehaviour) {
  for (PhysicalBehaviour* body : SelectionOr(hitObjectBehaviour)) body->Flip();
}

void ContextActions::SetPhysicLayer(int layerOrder, bool isCollisionLayer) {
  for (PhysicalBehaviour* body : Targets()) ApplyPhysicLayer(body, layerOrder, isCollisionLayer);
}

// With isCollisionLayer the number goes to the body's own collision setting; otherwise it becomes
// the object's layer, where a negative number means the layer the body started on. For a body that
// started on 8, -1 gives 8 and 5 gives 5.
void ContextActions::ApplyPhysicLayer(PhysicalBehaviour* physicalBehaviour, int layerOrder, bool isCollisionLayer) {
  if (!physicalBehaviour) return;
  if (isCollisionLayer) {
    physicalBehaviour->SetCollisionLayer(layerOrder);
    return;
  }
  physicalBehaviour->gameObject()->SetLayer(layerOrder < 0 ? physicalBehaviour->startPhysicLayer : layerOrder);
}

// The passed rigidbody counts only when nothing is selected; with a selection it is ignored, and
// bodies without a rigidbody are skipped.
void ContextActions::SetGravityScale(engine::Rigidbody2D* rigidbody, float value) {
  if (!HasSelection()) {
    if (rigidbody) rigidbody->SetGravityScale(value);
    return;
  }
  for (PhysicalBehaviour* body : Targets())
    if (body->rb) body->rb->SetGravityScale(value);
}

void ContextActions::SetWeight(engine::Rigidbody2D* rigidbody, float value) {
  if (!HasSelection()) {
    if (rigidbody) rigidbody->SetMass(value);
    return;
  }
  for (PhysicalBehaviour* body : Targets())
    if (body->rb) body->rb->SetMass(value);
}

void ContextActions::SwitchUnbreakable(DestructionBehaviour* destruction) {
  if (!HasSelection()) {
    if (destruction) destruction->SwitchUnbreakable();
    return;
  }
  for (PhysicalBehaviour* body : Targets())
    if (body->destruction) body->destruction->SwitchUnbreakable();
}

// Succeeds only if the whole text is one int: 12 and -3 pass, while an empty field, 12.5 or a
// number too large for int fails. On failure value may already hold the leading digits, so callers
// must test the result before using it.
bool ContextActions::ReadWholeNumber(int& value) {
  if (!DialogueManager::Instance) return false;
  std::string text = DialogueManager::Instance->GetValueFromInputField();
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

void ContextActions::SetLayer(PhysicalBehaviour* physicalBehaviour) {
  int value = 0;
  if (!ReadWholeNumber(value)) return;
  for (PhysicalBehaviour* body : SelectionOr(physicalBehaviour)) {
    // A layer group takes precedence and the body's own sprite is left alone; the sprite's order
    // is set only when there is no group.
    if (auto* group = body->GetComponent<DynamicLayerGroup>()) group->SetLayer(value);
    else if (body->spriteRenderer) body->spriteRenderer->sortingOrder = value;
  }
}

void ContextActions::SetAngle(PhysicalBehaviour* physicalBehaviour) {
  int value = 0;
  if (!ReadWholeNumber(value)) return;
  for (PhysicalBehaviour* body : SelectionOr(physicalBehaviour)) {
    // Only z is replaced, so x and y rotation survive the change.
    engine::Vec3 euler = body->transform()->eulerAngles();
    body->transform()->SetEulerAngles({euler.x, euler.y, static_cast<float>(value)});
  }
}

}  // namespace game
