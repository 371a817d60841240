/*
 * Carries a game object from registration to teardown and sends its components the callbacks that
 * go with each step. Activity is cached per object and flows downwards: SetActive changes the
 * object's own flag, RefreshActive recomputes the cached result and recurses into the children,
 * and RefreshComponent turns it into Awake, OnEnable and OnDisable. Attach and Detach keep the
 * listener list and version clocks in step with the component list. Callbacks may change
 * components or the tree midway, so state is recorded before a callback runs and checked again
 * after it.
 */
#include "engine/object/GameObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/object/Runtime.h"
#include "engine/object/SceneInternal.h"

namespace engine {

namespace {
uint64_t s_layerChanges = 0;

// A std::exception is logged and stops here, so one failing callback does not keep other
// components from theirs; anything else thrown passes through.
template <typename Fn>
void Guarded(Component* c, const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(e, std::string(what) + " of " + (c->type() ? c->type()->name : std::string("component")) +
                          " on \"" + (c->gameObject() ? c->gameObject()->name : std::string()) + "\"");
  }
}
}  // namespace

GameObject::GameObject() {
  transform_.owner_ = this;
  Runtime::Get().RegisterGameObject(this);
}

GameObject::~GameObject() {
  // Frees the components while the other members still exist; member destruction alone would end
  // transformListeners_ first, as it is declared later.
  components_.clear();
}

GameObject* GameObject::Create(const std::string& name) {
  auto* go = new GameObject();
  go->name = name;
  go->transform_.name = name;
  // Must come before ParentChainActive, which asks the scene handle because a new object has no
  // parent yet.
  go->sceneHandle_ = detail::CreationSceneHandle();
  go->activeInHierarchy_ = go->ParentChainActive();
  return go;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  GameObject* go = Create(name);
  if (parent) go->transform_.SetParent(parent, false);
  return go;
}

Scene GameObject::scene() const {
  const GameObject* root = this;
  while (root->parentObject()) root = root->parentObject();
  return detail::SceneOfHandle(root->sceneHandle_);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
    return;
  }
  if (layer != layer_) ++s_layerChanges;
  layer_ = layer;
}

uint64_t GameObject::layerChanges() { return s_layerChanges; }

// Reads the parent's cached flag rather than walking up, so a parent must be up to date before its
// children ask.
bool GameObject::ParentChainActive() const {
  if (!activeSelf_) return false;
  if (GameObject* p = parentObject()) return p->activeInHierarchy_;
  return detail::SceneHandleActive(sceneHandle_);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  bool now = ParentChainActive();
  // Children depend on this object only through the cached flag, so an unchanged result ends the
  // walk. Under an inactive parent, SetActive(true) changes activeSelf_ and stops here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  transform_.HierarchyChanged();
  // A parent wakes and enables before its children; on the way down it disables first too.
  for (size_t i = 0; i < components_.size(); ++i) RefreshComponent(components_[i].get());
  auto children = transform_.children();  // callbacks may re-parent
  for (Transform* child : children)
    if (child->parent() == &transform_) child->gameObject()->RefreshActive();
}

void GameObject::RefreshComponent(Component* c) {
  if (activeInHierarchy_ && !c->awoken_) {
    // Set before the call, so a refresh triggered from inside Awake cannot wake the component
    // twice.
    c->awoken_ = true;
    Guarded(c, "Awake", [&] { c->Awake(); });
    if (c->owner_ != this) return;  // destroyed itself while waking
  }
  // Worked out after Awake: if Awake deactivates the object, want is false, enabledState_ is still
  // false, and neither OnEnable nor OnDisable runs.
  bool want = activeInHierarchy_ && c->awoken_ && c->IsEnabledSelf();
  if (want == c->enabledState_) return;
  c->enabledState_ = want;
  auto* b = dynamic_cast<Behaviour*>(c);
  if (want) {
    if (b) Runtime::Get().BehaviourEnabled(b);
    Guarded(c, "OnEnable", [&] { c->OnEnable(); });
  } else {
    if (b) Runtime::Get().BehaviourDisabled(b);
    Guarded(c, "OnDisable", [&] { c->OnDisable(); });
  }
}

// Takes ownership. The component is in the list before it is refreshed, so its Awake can already
// find it through GetComponent. On an inactive object it stays unwoken until the object becomes
// active.
void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  if (raw->name.empty()) raw->name = name;
  TrackListener(raw);
  components_.push_back(std::move(c));
  ComponentsChanged();
  NoteStayHearer(raw);
  RefreshComponent(raw);
}

namespace {
uint64_t s_componentsClock = 0;
uint64_t s_stayHearersClock = 0;
int HearsPhysicsPose(uint32_t ignored) { return (ignored & kPoseFromPhysics) ? 0 : 1; }
}  // namespace

void GameObject::ComponentsChanged() {
  // All objects draw from one clock: if it stands at 7, this object gets 8 and the next change, on
  // whichever object, gets 9.
  componentsVersion_ = ++s_componentsClock;
  transform_.HierarchyChanged();
}
uint64_t GameObject::componentsClock() { return s_componentsClock; }
uint64_t GameObject::stayHearersClock() { return s_stayHearersClock; }

void GameObject::NoteStayHearer(const Component* c) {
  if (c->callbackMask() & (kCbCollisionStay | kCbTriggerStay)) ++s_stayHearersClock;
}

void GameObject::TrackListener(Component* c) {
  if (!c->receivesTransformChanges_) return;
  // The ignored mask is copied, so UntrackListener later subtracts exactly what was counted here,
  // even if the component's own mask has changed.
  transformListeners_.push_back({c, c->ignoredTransformChanges_});
  transform_.CountListeners(1, HearsPhysicsPose(c->ignoredTransformChanges_));
}

int GameObject::poseListenerCount() const {
  return static_cast<int>(std::count_if(transformListeners_.begin(), transformListeners_.end(),
                                        [](const TransformListener& l) { return HearsPhysicsPose(l.ignored) != 0; }));
}

void GameObject::UntrackListener(Component* c) {
  auto it = std::find_if(transformListeners_.begin(), transformListeners_.end(),
                         [c](const TransformListener& l) { return l.component == c; });
  if (it == transformListeners_.end()) return;
  int pose = HearsPhysicsPose(it->ignored);
  transformListeners_.erase(it);
  transform_.CountListeners(-1, -pose);
}

Component* GameObject::AddComponent(const std::string& typeName) {
  const ComponentType* t = ComponentRegistry::Find(typeName);
  // RegisterComponent leaves add unset for a type that cannot be default-constructed, so such a
  // type can be refused here too.
  if (!t || !t->add) {
    Log::Error("Can't add component: unknown component type \"" + typeName + "\"");
    return nullptr;
  }
  return t->add(*this);
}

void GameObject::Detach(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  if (c->enabledState_) {
    // Cleared before OnDisable, so a nested Detach or refresh does not send it a second time.
    c->enabledState_ = false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) Runtime::Get().BehaviourDisabled(b);
    Guarded(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (auto* b = dynamic_cast<Behaviour*>(c)) Runtime::Get().CancelInvokes(b, nullptr);
  if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
  // OnDestroy may have added or removed components: look again before freeing.
  it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  // Both calls read c, so they must come before the erase that frees it.
  UntrackListener(c);
  NoteStayHearer(c);
  components_.erase(it);
  ComponentsChanged();
}

void GameObject::DestroyNow() {
  if (destroying_) return;
  // Makes a repeated destroy from one of the callbacks below return at once.
  destroying_ = true;
  // Leave the hierarchy's active state first so every component sees OnDisable...
  bool wasActive = activeInHierarchy_;
  activeSelf_ = false;
  if (wasActive) RefreshActive();
  DestroyTree();
}

// Children are torn down and freed before this object's own components get OnDestroy. The list is
// copied because the tree changes during the loop.
void GameObject::DestroyTree() {
  auto children = transform_.children();
  for (Transform* child : children) {
    GameObject* cg = child->gameObject();
    cg->destroying_ = true;
    cg->DestroyTree();
  }
  // ...then OnDestroy for what had woken, last component first.
  for (size_t i = components_.size(); i-- > 0;) {
    // OnDestroy may shrink the list: with five components, if the call at index 4 removes two,
    // index 3 is skipped and the loop goes on at 2.
    if (i >= components_.size()) continue;
    Component* c = components_[i].get();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      Runtime::Get().StopRoutinesOf(b);
      Runtime::Get().CancelInvokes(b, nullptr);
    }
    if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  Runtime::Get().onObjectDestroyed(this);
  transform_.Unlink();
  transform_.children_.clear();
  Runtime::Get().UnregisterGameObject(this);
  // Nothing may touch the object after this. The base destructor gives up the id, so each Ref to
  // it then reads as null.
  delete this;
}

namespace {
// Returns the first match in the registry's visiting order, passing over objects whose destruction
// is already requested. The visit itself runs on after a match, but pred is not called again.
GameObject* FindWhere(bool includeInactive, const std::function<bool(GameObject*)>& pred) {
  GameObject* found = nullptr;
  Runtime::Get().ForEachGameObject([&](GameObject* go) {
    if (!found && (includeInactive || go->activeInHierarchy()) && !go->IsDestroyRequested() && pred(go)) found = go;
  });
  return found;
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    // "root/child/grandchild" finds by path from an active root.
    auto slash = name.find('/');
    // "A/B/C" looks for a root named "A" and then for "B/C" below it. Only the first active root
    // of that name is tried.
    GameObject* root = FindWhere(false, [&](GameObject* go) {
      return !go->parentObject() && go->name == name.substr(0, slash);
    });
    if (!root) return nullptr;
    Transform* t = root->transform()->Find(name.substr(slash + 1));
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
  }
  return FindWhere(false, [&](GameObject* go) { return go->name == name; });
}

GameObject* GameObject::FindIncludingInactive(const std::string& name) {
  return FindWhere(true, [&](GameObject* go) { return go->name == name; });
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  return FindWhere(false, [&](GameObject* go) { return go->tag == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  Runtime::Get().ForEachGameObject([&](GameObject* go) {
    if (go->activeInHierarchy() && go->tag == tag && !go->IsDestroyRequested()) out.push_back(go);
  });
  return out;
}

}  // namespace engine
