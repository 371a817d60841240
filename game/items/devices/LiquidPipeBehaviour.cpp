/*
 * Links a rope's two ends as source and container and colours the rope's line. TryConnect looks up
 * both ends and, when it has one of each kind, enters the pipe in the container's connectedPipes;
 * OnDestroy takes it out again. Awake must run before SetStartColor, since it saves the line's
 * colour that SetStartColor puts back.
 */
#include "game/items/devices/LiquidPipeBehaviour.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "game/items/devices/LiquidContainer.h"
#include "game/items/devices/LiquidSource.h"
#include "game/items/weapons/RopeLine.h"

namespace game {

namespace {
// The object a rope end hangs on: the end point is a marker child of it.
engine::GameObject* EndObject(engine::Transform* point) {
  engine::Transform* holder = point ? point->parent() : nullptr;
  return holder ? holder->gameObject() : nullptr;
}

template <typename T>
T* Find(engine::GameObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

void LiquidPipeBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("TryConnect", &LiquidPipeBehaviour::TryConnect);
  t.Op("SetStartColor", &LiquidPipeBehaviour::SetStartColor);
}

void LiquidPipeBehaviour::Awake() {
  if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
  if (lineRenderer) startColor = lineRenderer->startColor();
}

void LiquidPipeBehaviour::TryConnect() {
  auto* rope = GetComponent<RopeLine>();
  if (!rope || !rope->lineRendererPoints[0]) return;
  engine::GameObject* a = EndObject(rope->lineRendererPoints[0].get());
  engine::GameObject* b = EndObject(rope->lineRendererPoints[1].get());
  auto* sourceA = Find<LiquidSource>(a);
  auto* containerA = Find<LiquidContainer>(a);
  // A first end that has both parts counts as the container, and its source is then looked for at
  // the other end.
  if (sourceA && !containerA) {
    connectedSource = sourceA;
    connectedContainer = Find<LiquidContainer>(b);
  } else if (containerA) {
    connectedContainer = containerA;
    connectedSource = Find<LiquidSource>(b);
  }
  // With only one side found, the pipe stays out of the container's list and isConnected is not
  // set.
  if (!connectedSource || !connectedContainer) return;
  connectedContainer->connectedPipes.push_back(this);
  isConnected = true;
}

void LiquidPipeBehaviour::SetColor(engine::Color c) {
  isColorChanged = true;
  if (!lineRenderer) return;
  lineRenderer->SetStartColor(c);
  lineRenderer->SetEndColor(c);
}

void LiquidPipeBehaviour::SetStartColor() {
  isColorChanged = false;
  if (!lineRenderer) return;
  lineRenderer->SetStartColor(startColor);
  lineRenderer->SetEndColor(startColor);
}

void LiquidPipeBehaviour::OnDestroy() {
  LiquidContainer* container = connectedContainer.get();
  if (!container) return;
  // The container keeps references to its pipes, so a destroyed one must leave both lists; the
  // entries are compared with a reference of their own type.
  engine::Ref<LiquidPipeBehaviour> self(this);
  std::erase(container->connectedPipes, self);
  std::erase(container->activePipes, self);
}

}  // namespace game
