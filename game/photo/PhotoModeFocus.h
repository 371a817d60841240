#pragma once
#include <vector>

#include "engine/base/Event.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "game/photo/core/PhotoModeMath.h"

namespace engine {
class Camera;
class Collider2D;
}  // namespace engine

namespace game {

class PhotoModeConfigSO;

// Where the photo is sharp and what its subject is, like a camera's autofocus:
// continuous focus on what is under the viewfinder's centre, point focus where the
// player taps (let go when the camera drifts or zooms away), and a lock that holds the
// subject. The subject is remembered by a marker object parented to it, so the focus
// and the subject-following framings move with it.
class PhotoModeFocus {
 public:
  static constexpr int MaxOverlapResults = 16;

  // Throws std::invalid_argument naming "config" without one.
  explicit PhotoModeFocus(const PhotoModeConfigSO* config);
  ~PhotoModeFocus();
  PhotoModeFocus(const PhotoModeFocus&) = delete;
  PhotoModeFocus& operator=(const PhotoModeFocus&) = delete;

  PhotoModeFocusState State = PhotoModeFocusState::Continuous;
  engine::Vec2 ScreenPoint;
  engine::Vec2 FocusUv{0.5f, 0.5f};
  engine::Vec2 WorldPoint;
  // Raised when the player changes the focus; continuous refocusing is silent.
  engine::Event<> OnFocusChanged;

  bool IsLocked() const { return State == PhotoModeFocusState::Locked; }
  bool ReticleVisible() const { return State != PhotoModeFocusState::Continuous; }
  engine::Transform* Subject() const { return _marker.get(); }

  void FocusAt(engine::Camera* camera, engine::Vec2 screenPoint, const PhotoModeViewfinderMapping& mapping);
  void ToggleLock(engine::Camera* camera, engine::Vec2 screenPoint, const PhotoModeViewfinderMapping& mapping);
  void ReleaseToContinuous();
  void Tick(engine::Camera* camera, float unscaledDeltaTime, const PhotoModeViewfinderMapping& mapping);
  void Dispose();

  static bool TryResolveWorldPoint(engine::Camera* camera, engine::Vec2 screenPoint, const PhotoModeViewfinderMapping& mapping,
                                   engine::Vec2& world);
  // The collider the subject is picked from at a world point: small ones under the
  // finger win over large ones around it.
  engine::Transform* FindSubject(engine::Vec2 worldPoint);

 private:
  void Pick(engine::Camera* camera, engine::Vec2 worldPoint, engine::Vec2 screenPoint,
            const PhotoModeViewfinderMapping& mapping);
  void TrackSubject(engine::Camera* camera, const PhotoModeViewfinderMapping& mapping);

  const PhotoModeConfigSO* _config;
  std::vector<engine::Collider2D*> _overlapBuffer;
  engine::Ref<engine::Transform> _marker;
  engine::Vec2 _pickPosition;
  float _pickOrthographicSize = 1.0f;
  float _continuousCooldown = 0.0f;
};

}  // namespace game
