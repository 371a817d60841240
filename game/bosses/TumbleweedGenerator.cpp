/*
 * Spawns tumbleweeds at random intervals, pushes each one toward the middle of the view and starts
 * a separate coroutine that later shrinks and destroys it. The camera is looked up again for every
 * spawn, and without a camera or a prefab that turn passes with nothing spawned.
 */
#include "game/bosses/TumbleweedGenerator.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/tools/CameraMovement.h"

namespace game {

using engine::Vec3;

engine::Camera* TumbleweedGenerator::View() const {
  return camera ? camera.get() : CameraMovement::mainCamera.get();
}

void TumbleweedGenerator::Start() { StartCoroutine(Spawning()); }

engine::Routine TumbleweedGenerator::Spawning() {
  while (true) {
    co_await engine::wait::Seconds(engine::Random::Range(spawnIntervalMin, spawnIntervalMax));
    SpawnObject();
  }
}

// Just beyond the right edge of the view, low over the ground.
Vec3 TumbleweedGenerator::GetSpawnPosition() const {
  engine::Camera* view = View();
  if (!view) return {};
  Vec3 c = view->transform()->position();
  // Half the view's width is its orthographic size times the aspect: at size 10, aspect 1.6 and
  // camera x 0 this gives x 26. The height stays between 1 and 3 however high the camera is.
  return {c.x + view->orthographicSize * view->aspect() + 10, std::clamp(c.y + spawnHeight, 1.0f, 3.0f), 0};
}

void TumbleweedGenerator::SpawnObject() {
  engine::Camera* view = View();
  if (!objectPrefab || !view) return;
  Vec3 at = GetSpawnPosition();
  engine::GameObject* weed = engine::Instantiate(objectPrefab.get(), at, engine::Quaternion::identity());
  if (auto* body = weed->GetComponent<engine::Rigidbody2D>()) {
    Vec3 toward = view->transform()->position() - at;
    Vec3 direction = toward.magnitude() > 0.00001f ? toward.normalized() : Vec3{};
    body->AddForce(engine::Vec2{direction.x, direction.y} * forceStrength, engine::ForceMode2D::Impulse);
  }
  StartCoroutine(ShrinkAndDestroy(weed));
}

engine::Routine TumbleweedGenerator::ShrinkAndDestroy(engine::Ref<engine::GameObject> obj) {
  co_await engine::wait::Seconds(destroyTime);
  // The object may be destroyed elsewhere during a wait, so the handle is tested after each one.
  if (!obj) co_return;
  Vec3 scale = obj->transform()->localScale();
  for (float elapsed = 0; elapsed < shrinkDuration; elapsed += engine::Time::deltaTime()) {
    if (!obj) co_return;
    obj->transform()->SetLocalScale(scale * (1 - std::clamp(elapsed / shrinkDuration, 0.0f, 1.0f)));
    co_await engine::wait::NextFrame();
  }
  if (obj) engine::Object::Destroy(obj.get());
}

}  // namespace game
