#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "game/core/IDamageable.h"
#include "game/core/IRestorableTerrain.h"

namespace engine {
class GameObject;
class PolygonCollider2D;
class Sprite;
class SpriteRenderer;
class Texture2D;
class ComponentType;
}  // namespace engine

namespace game {

// A terrain piece that blasts and bullets dig into. It draws from its own copy of the
// sprite's pixels; hits clear alpha inside a circle, and a short while after the last hit
// the polygon collider is traced again from the opaque pixels (marching squares, contour
// linking, simplification). Scratch buffers live on the component so steady-state rebuilds
// allocate almost nothing.
class DestructibleTerrain : public engine::Behaviour, public IDamageable, public IRestorableTerrain {
 public:
  using Path = std::vector<engine::Vec2>;

  float radiusDivider = 1.0f;
  int colliderStep = 4;
  float rebuildDelay = 0.1f;  // seconds of game time after the last effective hit
  float simplifyTolerance = 1.5f;  // texture pixels
  engine::Ref<engine::GameObject> digParticlePrefab;

  DestructibleTerrain() = default;
  // Copies keep the tuning only; the picture and scratch state belong to each piece.
  DestructibleTerrain(const DestructibleTerrain& other);
  DestructibleTerrain& operator=(const DestructibleTerrain&) = delete;
  ~DestructibleTerrain() override;

  static void Reflect(engine::ComponentType& t);

  bool TakeDamage(engine::Vec2 worldPos, float worldRadius) override;
  void Restore() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool rebuildPending() const { return rebuildPending_; }
  engine::Texture2D* texture() const { return tex_.get(); }
  float pixelsPerUnit() const { return ppu_; }
  // Counts the times the collider was traced again, so what stands on the ground can tell
  // when it changed.
  int rebuilds() const { return rebuilds_; }

  static float SignedArea(const Path& polygon);
  static float PerpDistSq(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b);

 private:
  struct Neighbour {
    uint64_t key;
    engine::Vec2 point;
  };
  using AdjList = std::vector<Neighbour>;

  // Spare lists handed out and taken back, so rebuilds reuse their storage.
  template <typename List>
  struct Pool {
    std::vector<std::unique_ptr<List>> store;
    std::vector<List*> spare;
    List* Get(size_t capacity);
    void Return(List* list);
  };

  bool InitTexture();
  bool CopySourcePixels(const engine::Texture2D& source, int x, int y);
  void RebuildCollider();
  void SampleGrid();
  void MarchSquares();
  void BuildContours();
  void Link(engine::Vec2 a, engine::Vec2 b);
  void TraceRing(uint64_t start);
  Path* Simplify(Path* poly, float eps);
  Path* RemoveCollinear(Path* poly);
  Path* DouglasPeuckerClosed(const Path& pts, float eps2);
  void DouglasPeucker(const Path& pts, int first, int last, float eps2);
  void SpawnDigParticle(engine::Vec2 pos);
  static uint64_t Key(engine::Vec2 p);

  Path* GetCtrList();
  void ReturnCtrList(Path* list);
  AdjList* GetAdjList();
  void ReturnAdjList(AdjList* list);

  engine::SpriteRenderer* sr_ = nullptr;
  engine::PolygonCollider2D* poly_ = nullptr;
  std::shared_ptr<engine::Texture2D> tex_;
  std::shared_ptr<engine::Sprite> originalSprite_;
  std::vector<engine::Color32> originalPixels_;
  float ppu_ = 100.0f;
  int w_ = 0, h_ = 0;
  bool rebuildPending_ = false;
  int rebuilds_ = 0;
  float rebuildAt_ = 0.0f;

  std::vector<bool> solidGrid_;
  int solidGridW_ = 0, solidGridH_ = 0;
  std::vector<std::pair<engine::Vec2, engine::Vec2>> segs_;
  std::unordered_map<uint64_t, AdjList*> adj_;
  std::unordered_map<uint64_t, engine::Vec2> ptByKey_;
  std::unordered_set<uint64_t> visited_;
  std::vector<uint64_t> adjKeys_;
  std::vector<Path*> contours_;
  std::vector<Path*> outPaths_;
  Pool<AdjList> adjPool_;
  Pool<Path> ctrPool_;
  std::vector<bool> keepBuf_;
};

}  // namespace game
