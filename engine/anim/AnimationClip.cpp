#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {
GameObject* ResolvePath(GameObject& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* t = root.transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}
}  // namespace

void AnimationClip::SetCurve(AnimatedProperty property, AnimationCurve curve) {
  ++revision_;
  for (auto& b : bindings_)
    if (b.property.path == property.path && b.property.name == property.name) {
      b = Binding{std::move(property), std::move(curve)};
      return;
    }
  bindings_.push_back({std::move(property), std::move(curve)});
}

void AnimationClip::SetSteps(AnimatedProperty property, const std::vector<std::pair<float, float>>& steps) {
  std::vector<Keyframe> keys;
  for (auto [time, value] : steps)
    keys.push_back({time, value, AnimationCurve::kStepped, AnimationCurve::kStepped});
  SetCurve(std::move(property), AnimationCurve(std::move(keys)));
}

void AnimationClip::AddEvent(AnimationEvent event) {
  auto it = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(it, std::move(event));
}

float AnimationClip::GetLength() const {
  if (length > 0.0f) return length;
  float end = 0.0f;
  for (auto& b : bindings_) end = std::max(end, b.curve.endTime());
  for (auto& e : events_) end = std::max(end, e.time);
  return end;
}

double AnimationClip::ClipTime(double time) const {
  double len = GetLength();
  if (loop && len > 0.0) return std::fmod(std::max(time, 0.0), len);
  return std::clamp(time, 0.0, len);
}

void AnimationClip::Sample(GameObject& root, double time) const {
  time = ClipTime(time);
  for (auto& b : bindings_) {
    GameObject* go = ResolvePath(root, b.property.path);
    if (!go || !b.property.set) continue;
    b.property.set(*go, b.curve.Evaluate(static_cast<float>(time)));
  }
}

// Paths are looked up again whenever the hierarchy below the root changed shape (a child
// added, removed or reordered anywhere below it, among other changes). A rename alone
// does not move a binding: the objects a clip animates keep the names they were built with.
bool AnimationClip::StillResolved(const GameObject& root, const ClipSampleCache& cache) const {
  return cache.clip_ == this && cache.root_ == &root && cache.revision_ == revision_ &&
         cache.hierarchy_ == root.transform()->hierarchyVersion() && cache.slots_.size() == bindings_.size();
}

void AnimationClip::Resolve(GameObject& root, ClipSampleCache& cache) const {
  cache.clip_ = this;
  cache.root_ = &root;
  cache.revision_ = revision_;
  cache.hierarchy_ = root.transform()->hierarchyVersion();
  cache.slots_.assign(bindings_.size(), ClipSampleCache::Slot{});
  cache.transformsOnly_ = true;
  cache.steady_ = true;
  cache.sampled_ = false;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const Binding& b = bindings_[i];
    ClipSampleCache::Slot& slot = cache.slots_[i];
    slot.target = ResolvePath(root, b.property.path);
    if (!slot.target) continue;
    slot.transform = slot.target->transform();
    slot.transform->Watch();
    cache.transformsOnly_ = cache.transformsOnly_ && (b.property.writesTransformOnly || !b.property.set);
    cache.steady_ = cache.steady_ && b.curve.length() <= 1;
  }
}

// The targets' changes are counted on the root (they are watched), so when the values to
// write are those written last time and no target moved since, every write would be
// skipped: the targets need not be read at all. The root's count is the only one read.
bool AnimationClip::HeldStill(const GameObject& root, const ClipSampleCache& cache, float at) const {
  return cache.sampled_ && cache.transformsOnly_ && (cache.steady_ || cache.at_ == at) &&
         cache.watched_ == root.transform()->watchedChanges();
}

void AnimationClip::Sample(GameObject& root, double time, ClipSampleCache& cache) const {
  if (!StillResolved(root, cache)) Resolve(root, cache);
  float at = static_cast<float>(ClipTime(time));
  if (HeldStill(root, cache, at)) return;
  // A pose held still reads every target's stamp and writes nothing: the targets lie all
  // over memory, so their stamps are all asked for before the first is read.
  for (const ClipSampleCache::Slot& slot : cache.slots_)
    if (slot.transform) slot.transform->PrefetchChangeStamp();
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const Binding& b = bindings_[i];
    ClipSampleCache::Slot& slot = cache.slots_[i];
    if (!slot.target || !b.property.set) continue;
    float value = b.curve.Evaluate(at);
    bool unchanged = slot.written && slot.value == value && slot.stamp == slot.transform->changeStamp();
    if (unchanged && b.property.writesTransformOnly) continue;
    b.property.set(*slot.target, value);
    slot.value = value;
    slot.written = true;
  }
  // After every write: two channels on one transform each see the other's write as theirs.
  for (ClipSampleCache::Slot& slot : cache.slots_)
    if (slot.target) slot.stamp = slot.transform->changeStamp();
  cache.sampled_ = true;
  cache.at_ = at;
  cache.watched_ = root.transform()->watchedChanges();
}

void AnimationClip::FireEvents(GameObject& root, double from, double to) const {
  if (events_.empty() || !(to > from)) return;
  double len = GetLength();
  Ref<GameObject> alive(&root);
  if (!loop || len <= 0.0) {
    for (const auto& e : events_)
      if (e.time > from && e.time <= to && alive) Fire(root, e);
    return;
  }
  // Walk the cycles the span touches; a long frame may cross several.
  for (double cycle = std::floor(std::max(from, 0.0) / len); cycle * len <= to; cycle += 1.0)
    for (const auto& e : events_) {
      double at = cycle * len + e.time;
      if (at > from && at <= to && alive) Fire(root, e);
    }
}

void AnimationClip::Fire(GameObject& root, const AnimationEvent& event) const {
  std::vector<Ref<Component>> receivers;
  for (auto& c : root.components())
    if (ComponentRegistry::HasOp(*c, event.functionName)) receivers.emplace_back(c.get());
  if (receivers.empty()) {
    Log::Warning("Animation event \"" + event.functionName + "\" of clip \"" + name + "\" has no receiver on \"" +
                 root.name + "\"");
    return;
  }
  for (auto& r : receivers) {
    if (!r) continue;
    try {
      ComponentRegistry::Call(*r, event.functionName, event.parameter);
    } catch (const std::exception& e) {
      Log::Exception(e, "animation event " + event.functionName);
    }
  }
}

}  // namespace engine
