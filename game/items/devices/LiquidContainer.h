#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"
#include "game/core/StoredData.h"
#include "game/masking/Mask.h"

namespace game {

class LiquidBehaviour;
class LiquidPipeBehaviour;
class LiquidSource;
class LiquidZone;

// A vessel of liquid portions up to a capacity. While pulling it draws units through its
// pipes from the sources at their other ends, growing a portion of each source's liquid;
// while pushing it sends its own units out, shrinking its last portion and growing a copy
// in a receiving container.
class LiquidContainer : public engine::Behaviour {
 public:
  static constexpr int kLiquidTutorial = 1;
  // Push switched off with less than this left empties the container.
  static constexpr float kEmptyRest = 0.05f;
  static constexpr float kInsertImpulse = 0.025f;
  // Keys of what a saved scene keeps of the container in its stored data.
  static constexpr const char* kUnitsKey = "LiquidUnits";
  static constexpr const char* kContentsKey = "LiquidContents";
  static constexpr const char* kKindKey = "LiquidKind";

  engine::Ref<engine::Collider2D> borderCollider;
  std::vector<engine::Ref<LiquidBehaviour>> containedLiquids;
  std::vector<engine::Color> containedLiquidsColors;
  std::vector<int32_t> containedLiquidsNumber;
  std::vector<int32_t> containedLiquidsId;
  engine::Ref<LiquidZone> liquidZone;
  engine::Ref<engine::Transform> insertingPosition;
  engine::Ref<Mask> spriteMask;
  float capacity = 100.0f;
  int32_t growthDivider = 11;
  engine::Ref<LiquidSource> mainSource;
  std::vector<engine::Ref<LiquidPipeBehaviour>> connectedPipes;
  std::vector<engine::Ref<LiquidPipeBehaviour>> activePipes;
  engine::Ref<engine::Text> stateText;
  std::string idleText = "IDLE";
  std::string pullText = "PULLING";
  std::string pushText = "PUSHING";
  bool abortIfNoConditions = true;
  bool isPulling = false;
  bool isPushing = false;
  bool isBlockedState = false;
  engine::Ref<LiquidBehaviour> currentLiquid;
  engine::Ref<LiquidBehaviour> transferLiquid;
  // Where the container keeps its units and portions for saved scenes; none: not saved.
  engine::Ref<StoredData> storedData;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetPull(bool value);
  void SetPush(bool value);
  void Idle();
  void Pull(LiquidPipeBehaviour& pipe);
  void Push(LiquidPipeBehaviour& pipe);
  // A copy of `liquid` appears at the inserting point and joins the container; null
  // without a liquid.
  LiquidBehaviour* InsertLiquid(const LiquidBehaviour* liquid, const LiquidSource* liquidSource);
  void ExtractLiquid();
  void ResetTransferredUnits();
  // Enters a portion's id and colour in the books.
  void RecountPortion(LiquidBehaviour& portion);
  void UncountPortion(const LiquidBehaviour& portion);
  // What an extracted portion leaves in the books: its colour number, colour and id.
  void ForgetPortion(const LiquidBehaviour& portion);

  // A broken container lets its liquid out.
  void Spill();
  // Keeps the stored data in step with units and portions, for saved scenes.
  void RecordForSave();
  // Rebuilds units and portions from the stored data of a saved scene.
  void LoadSavedLiquid();

 private:
  void UpdatePulling();
  void UpdatePushing();
  bool IsActive(const LiquidPipeBehaviour* pipe) const;
  void SetActive(LiquidPipeBehaviour* pipe, bool active);
  void ShowState(const std::string& text);

  float savedUnits_ = -1.0f;
  size_t savedPortions_ = static_cast<size_t>(-1);
};

}  // namespace game
