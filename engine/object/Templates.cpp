/*
 * Registers template builders, builds their hidden trees on demand, and copies object trees. Get
 * runs a builder inside the template store and remembers the root by instance id. The Instantiate
 * overloads lead to CloneAndPlace, which has CloneTree copy the whole tree while filling a map
 * from original ids to copies, and hands that map to EndClone. Name, scene, parent and pose are
 * set next, and activation comes last.
 */
#include "engine/object/Templates.h"

#include <map>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/SceneInternal.h"

namespace engine {

namespace detail {
// CloneAndPlace puts the first pair around a whole tree; CloneTree puts the second around each
// component's cloner.
void BeginClone();
void EndClone(const std::unordered_map<InstanceId, Object*>& map);
void BeginComponentCopy();
void EndComponentCopy();
}  // namespace detail

namespace {
struct TemplateEntry {
  Templates::Builder builder;
  // An id rather than a pointer: Get looks it up each time and builds again when it no longer
  // leads to a GameObject. Zero means not built.
  InstanceId built = 0;
};
std::map<std::string, TemplateEntry>& Entries() {
  static std::map<std::string, TemplateEntry> e;
  return e;
}
}  // namespace

void Templates::Register(const std::string& name, Builder builder) {
  auto& e = Entries()[name];
  e.builder = std::move(builder);
  e.built = 0;
}

bool Templates::Has(const std::string& name) { return Entries().count(name) > 0; }

std::vector<std::string> Templates::Names() {
  std::vector<std::string> out;
  for (auto& [n, e] : Entries()) out.push_back(n);
  return out;
}

GameObject* Templates::CreateRoot(const std::string& name) {
  detail::PushCreationScene(kTemplateSceneHandle);
  GameObject* root = GameObject::Create(name);
  detail::PopCreationScene();
  return root;
}

GameObject* Templates::Get(const std::string& name) {
  auto it = Entries().find(name);
  if (it == Entries().end()) {
    Log::Error("Unknown template \"" + name + "\"");
    return nullptr;
  }
  if (auto* built = dynamic_cast<GameObject*>(Object::FromId(it->second.built))) return built;
  // The store stays on the creation stack while the builder runs, so child objects land there too.
  // A builder may call Get for another template, which pushes and pops its own entry, but not for
  // its own name, whose id is not recorded yet.
  detail::PushCreationScene(kTemplateSceneHandle);
  GameObject* root = GameObject::Create(name);
  try {
    // After a std::exception the partly built root is still recorded and returned, so the builder
    // is not tried again on the next Get.
    if (it->second.builder) it->second.builder(*root);
  } catch (const std::exception& e) {
    Log::Exception(e, "building template \"" + name + "\"");
  }
  detail::PopCreationScene();
  it->second.built = root->GetInstanceID();
  return root;
}

void Templates::ResetForTests() {
  for (auto& [n, e] : Entries()) e.built = 0;
}

GameObject* CloneTree(const GameObject& src, std::unordered_map<InstanceId, Object*>& map) {
  GameObject* copy = new GameObject();
  copy->name = src.name;
  copy->transform_.name = src.transform_.name;
  copy->tag = src.tag;
  copy->layer_ = src.layer_;
  copy->activeSelf_ = src.activeSelf_;
  copy->transform_.localPosition_ = src.transform_.localPosition_;
  copy->transform_.localRotation_ = src.transform_.localRotation_;
  copy->transform_.localScale_ = src.transform_.localScale_;
  map[src.GetInstanceID()] = copy;
  // The transform has an id of its own and needs its own entry, because a component may refer to
  // it instead of the object.
  map[src.transform_.GetInstanceID()] = &copy->transform_;
  for (auto& c : src.components_) {
    // A component without a cloner gets no map entry either.
    if (!c->cloner_) {
      Log::Warning("Component of \"" + src.name + "\" can't be copied and was left out of the clone");
      continue;
    }
    detail::BeginComponentCopy();
    std::unique_ptr<Component> cc = c->cloner_(*c);
    detail::EndComponentCopy();
    if (!cc) continue;
    cc->owner_ = copy;
    map[c->GetInstanceID()] = cc.get();
    copy->TrackListener(cc.get());
    GameObject::NoteStayHearer(cc.get());
    copy->components_.push_back(std::move(cc));
  }
  copy->ComponentsChanged();
  for (Transform* child : src.transform_.children()) {
    GameObject* cc = CloneTree(*child->gameObject(), map);
    // Link leaves the copied local pose alone and sends no callbacks. The child's subtree is
    // complete by now, so its listener counts reach the new parent in one step.
    cc->transform_.Link(&copy->transform_);
  }
  return copy;
}

GameObject* CloneAndPlace(const GameObject* original, Transform* parent, const Vec3* pos, const Quaternion* rot,
                          bool worldPositionStays) {
  if (!original) {
    Log::Error("The object you want to instantiate is null.");
    return nullptr;
  }
  std::unordered_map<InstanceId, Object*> map;
  detail::BeginClone();
  GameObject* copy = CloneTree(*original, map);
  detail::EndClone(map);
  copy->name = original->name + "(Clone)";
  copy->transform_.name = copy->name;
  // A child goes to its parent's scene. A root goes to the creation scene, which is the store
  // while a template is being built.
  copy->sceneHandle_ = parent ? parent->gameObject()->scene().handle : detail::CreationSceneHandle();
  if (detail::CreationSceneHandle() == kTemplateSceneHandle && !parent) copy->sceneHandle_ = kTemplateSceneHandle;

  const Transform& src = original->transform_;
  Vec3 worldPos = src.position(), worldScale = src.lossyScale();
  Quaternion worldRot = src.rotation();
  Transform& t = copy->transform_;
  // Linked before the pose is set, because SetPosition and SetRotation convert world values
  // through the parent.
  if (parent) t.Link(parent);
  // An original at local x 1 under a parent at x 5 is at world x 6. Copied to a root it stays at
  // 6; copied under a parent at x 10 it keeps local 1 and lands at 11, unless worldPositionStays
  // holds it at 6. A given position or rotation is in world space, even under a parent.
  if (pos || rot) {
    if (pos) t.SetPosition(*pos);
    if (rot) t.SetRotation(*rot);
  } else if (worldPositionStays || (!parent && src.parent())) {
    t.SetPosition(worldPos);
    t.SetRotation(worldRot);
    if (!parent) t.SetLocalScale(worldScale);
  }
  // Wake and enable the copy now that it is in place: parents before children, each
  // object's components in order.
  copy->RefreshActive();
  return copy;
}

GameObject* Instantiate(const GameObject* original) { return CloneAndPlace(original, nullptr, nullptr, nullptr, false); }

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  return CloneAndPlace(original, parent, nullptr, nullptr, worldPositionStays);
}

GameObject* Instantiate(const GameObject* original, Vec3 position, Quaternion rotation, Transform* parent) {
  return CloneAndPlace(original, parent, &position, &rotation, false);
}

GameObject* Instantiate(const std::string& templateName, Vec3 position, Quaternion rotation, Transform* parent) {
  GameObject* t = Templates::Get(templateName);
  return t ? Instantiate(t, position, rotation, parent) : nullptr;
}

}  // namespace engine
