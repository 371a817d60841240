/*
 * Keeps liquid in two forms, as units in its source and as a list of visible portions, and moves
 * both through the connected pipes. Each frame Update runs the pulling or the pushing pass, then
 * records the contents for saving. A pass decides which pipes are active and calls Pull or Push on
 * them; these shift units by transfer speed and frame time while a portion grows and, when
 * pushing, another shrinks. The list of portions and the books of ids, colours and colour numbers
 * describe the same contents, so code that changes one has to change the others.
 */
#include "game/items/devices/LiquidContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/core/TutorialManager.h"
#include "game/core/Utility.h"
#include "game/items/devices/LiquidBehaviour.h"
#include "game/items/devices/LiquidContents.h"
#include "game/items/devices/LiquidPipeBehaviour.h"
#include "game/items/devices/LiquidSource.h"
#include "game/items/devices/LiquidZone.h"

namespace game {

namespace {
// Colours equal when their squared RGBA distance is below this.
constexpr float kTransparentSq = 1e-10f;
// How long spilled portions lie about before they dry up, seconds of game time.
constexpr float kSpillLifetime = 8.0f;

float SquaredLength(engine::Color c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a; }
}  // namespace

void LiquidContainer::Reflect(engine::ComponentType& t) {
  t.Op("SetPull", &LiquidContainer::SetPull);
  t.Op("SetPush", &LiquidContainer::SetPush);
  t.Op("Idle", &LiquidContainer::Idle);
  t.Op("ExtractLiquid", &LiquidContainer::ExtractLiquid);
  t.Op("ResetTransferredUnits", &LiquidContainer::ResetTransferredUnits);
  t.Op("LoadSavedLiquid", &LiquidContainer::LoadSavedLiquid);
  t.Op("Spill", &LiquidContainer::Spill);
}

void LiquidContainer::Awake() {
  if (!spriteMask) spriteMask = GetComponent<Mask>();
  if (!storedData) storedData = GetComponent<StoredData>();
}

void LiquidContainer::Start() {
  if (LiquidSource* source = mainSource.get()) {
    source->capacity = capacity;
    // A source that already names a container keeps it.
    if (!source->container) source->container = this;
  }
  if (TutorialManager* tutorials = TutorialManager::Instance) tutorials->OpenTutorial(kLiquidTutorial);
}

void LiquidContainer::Update() {
  // SetPull and SetPush each clear the other flag, so the two directions do not run together.
  // Recording comes last, to catch what this frame moved.
  if (isPulling) UpdatePulling();
  else if (isPushing) UpdatePushing();
  RecordForSave();
}

void LiquidContainer::OnDestroy() {
  // A pipe that has since been attached to another container keeps its connection.
  for (const auto& pipe : connectedPipes)
    if (pipe && pipe->connectedContainer.get() == this) pipe->isConnected = false;
}

bool LiquidContainer::IsActive(const LiquidPipeBehaviour* pipe) const {
  return std::any_of(activePipes.begin(), activePipes.end(), [pipe](const auto& p) { return p.get() == pipe; });
}

void LiquidContainer::SetActive(LiquidPipeBehaviour* pipe, bool active) {
  // Repeating the present state does nothing, which keeps a pipe from being listed twice.
  if (active == IsActive(pipe)) return;
  if (active) activePipes.push_back(pipe);
  else std::erase(activePipes, engine::Ref<LiquidPipeBehaviour>(pipe));
}

void LiquidContainer::UpdatePulling() {
  // A missing source or pipe ends pulling only with abortIfNoConditions set; otherwise the state
  // stays on and waits. A full container stops in either case.
  if (!mainSource || connectedPipes.empty()) {
    if (abortIfNoConditions) {
      SetPull(false);
      return;
    }
  } else if (mainSource->fluidUnits >= capacity) {
    SetPull(false);
    activePipes.clear();
    return;
  }
  // The loop walks a copy, so changes to connectedPipes during the pass cannot invalidate it.
  std::vector<engine::Ref<LiquidPipeBehaviour>> pipes = connectedPipes;
  for (const auto& ref : pipes) {
    LiquidPipeBehaviour* pipe = ref.get();
    LiquidSource* source = pipe ? pipe->connectedSource.get() : nullptr;
    if (!source) continue;
    if (!IsActive(pipe)) {
      if (source->fluidUnits > 0) SetActive(pipe, true);
      else if (activePipes.empty()) SetPull(false);
    } else if (source->fluidUnits <= 0) {
      // A pipe whose source has run dry gets its start colour back and leaves the active list.
      // Pulling ends when the last active pipe has left.
      pipe->SetStartColor();
      SetActive(pipe, false);
      if (activePipes.empty()) SetPull(false);
    }
    if (IsActive(pipe)) Pull(*pipe);
  }
}

// The counterpart of UpdatePulling: here the container's own source must hold something, and a
// pipe drops out when the source at its far end is full.
void LiquidContainer::UpdatePushing() {
  if (!mainSource || connectedPipes.empty()) {
    if (abortIfNoConditions) {
      SetPush(false);
      return;
    }
  } else if (mainSource->fluidUnits <= 0) {
    SetPush(false);
    return;
  }
  std::vector<engine::Ref<LiquidPipeBehaviour>> pipes = connectedPipes;
  for (const auto& ref : pipes) {
    LiquidPipeBehaviour* pipe = ref.get();
    LiquidSource* source = pipe ? pipe->connectedSource.get() : nullptr;
    if (!source) continue;
    if (IsActive(pipe)) {
      if (source->IsFull()) {
        pipe->SetStartColor();
        SetActive(pipe, false);
        if (activePipes.empty()) SetPush(false);
      } else if (mainSource && mainSource->fluidUnits <= 0) {
        SetPush(false);
      }
    } else if (!source->IsFull()) {
      SetActive(pipe, true);
    }
    if (IsActive(pipe)) Push(*pipe);
  }
}

void LiquidContainer::Pull(LiquidPipeBehaviour& pipe) {
  LiquidSource* source = pipe.connectedSource.get();
  if (!source || !mainSource || source == mainSource.get()) return;
  // The speed is in units a second: 10 at a frame time of 0.02 moves 0.2 units.
  float amount = pipe.transferSpeed * engine::Time::deltaTime();
  // When the source's Pull returns true, the step ends before units are added here.
  if (source->Pull(amount)) return;
  mainSource->fluidUnits += amount;
  // One portion grows at a time. A new one is made when none is growing and the pipe's transfer
  // flag is clear, and both are reset once the portion is full, so the next frame can start
  // another.
  if (!currentLiquid && !pipe.isFluidTransfer) {
    pipe.isFluidTransfer = true;
    currentLiquid = InsertLiquid(source->liquid.get(), source);
    // What came in last is what this container gives when something draws from it.
    if (source->liquid) mainSource->liquid = source->liquid;
    if (!pipe.isColorChanged && source->liquid && currentLiquid) pipe.SetColor(currentLiquid->color());
  }
  if (LiquidBehaviour* growing = currentLiquid.get()) {
    // The divider turns units into scale: 0.2 units with a divider of 10 grow the portion by 0.02.
    if (growing->Growth(amount / static_cast<float>(growthDivider))) {
      pipe.isFluidTransfer = false;
      currentLiquid = nullptr;
    }
  }
}

// Sends units out while two portions change size together: the newest one here shrinks as
// currentLiquid, and its copy in the receiving container grows as transferLiquid.
void LiquidContainer::Push(LiquidPipeBehaviour& pipe) {
  LiquidSource* source = pipe.connectedSource.get();
  if (!source || !mainSource || source == mainSource.get()) return;
  float amount = pipe.transferSpeed * engine::Time::deltaTime();
  if (source->Push(amount)) return;
  mainSource->fluidUnits -= amount;
  if (!currentLiquid && !pipe.isFluidTransfer) {
    pipe.isFluidTransfer = true;
    if (!containedLiquids.empty() && containedLiquids.back()) {
      currentLiquid = containedLiquids.back();
      if (LiquidContainer* receiver = source->container.get()) {
        transferLiquid = receiver->InsertLiquid(currentLiquid.get(), mainSource.get());
        // The receiver's source now gives out the kind it was last filled with.
        if (mainSource->liquid && receiver->mainSource) receiver->mainSource->liquid = mainSource->liquid;
      }
    }
  }
  if (LiquidBehaviour* growing = transferLiquid.get()) {
    if (growing->Growth(amount / static_cast<float>(growthDivider))) {
      pipe.isFluidTransfer = false;
      transferLiquid = nullptr;
    }
  }
  if (LiquidBehaviour* shrinking = currentLiquid.get()) {
    if (!pipe.isColorChanged) pipe.SetColor(shrinking->color());
    // The same step that grows the copy shrinks the original. Extract itself takes a finished
    // portion out of containedLiquids and the books.
    bool ended = shrinking->Extract(amount / static_cast<float>(growthDivider), &containedLiquids);
    source->InsertLiquid(shrinking);
    if (ended) {
      pipe.isFluidTransfer = false;
      currentLiquid = nullptr;
    }
  }
}

// Makes a copy of a liquid or template inside this container and enters it into the list and the
// books. Null comes back when there is no liquid, the copy fails or it carries no LiquidBehaviour.
// The copy is left at full size; the first Growth call takes that size as its goal and shrinks it.
LiquidBehaviour* LiquidContainer::InsertLiquid(const LiquidBehaviour* liquid, const LiquidSource* liquidSource) {
  if (!liquid) return nullptr;
  engine::Vec3 at = insertingPosition ? insertingPosition->position() : transform()->position();
  engine::GameObject* copy = engine::Instantiate(liquid->gameObject(), at, engine::Quaternion::identity());
  if (!copy) return nullptr;
  copy->SetActive(true);
  auto* portion = copy->GetComponent<LiquidBehaviour>();
  if (!portion) return nullptr;
  float s = portion->insertedLiquidScale;
  copy->transform()->SetLocalScale({s, s, 0});
  // Portion and border ignore each other until Spill turns their collision back on.
  if (portion->collider && borderCollider) engine::Physics2D::IgnoreCollision(portion->collider.get(), borderCollider.get());
  if (engine::Rigidbody2D* body = portion->rigidbody.get())
    body->AddForce(copy->transform()->right() * engine::Random::Range(-kInsertImpulse, kInsertImpulse),
                   engine::ForceMode2D::Impulse);
  if (LiquidZone* zone = liquidZone.get()) zone->liquids.push_back(copy->transform());
  copy->transform()->SetParent(transform(), true);
  // A livingColor with all four parts near zero counts as unset and the copy keeps its own colour.
  // Opaque black has a squared length of 1 and is applied.
  if (liquidSource && SquaredLength(liquidSource->livingColor) >= kTransparentSq) portion->SetColor(liquidSource->livingColor);
  if (MaskedSprite* masked = portion->maskedSprite.get()) {
    masked->SetEnabled(true);
    masked->Mask = spriteMask;
    masked->ApplyMask();
  }
  portion->currentContainer = this;
  // A copy of a grown portion grows afresh in its new container.
  portion->isInitialized = false;

  containedLiquids.push_back(portion);
  // The colour has to be final by now, because the books are filled from it.
  RecountPortion(*portion);
  return portion;
}

// A portion's colour number is its index in containedLiquidsColors. With red and blue listed,
// another blue portion gets number 1 and adds no colour, while a green one adds a third entry and
// gets 2.
void LiquidContainer::RecountPortion(LiquidBehaviour& portion) {
  containedLiquidsId.push_back(portion.id);
  engine::Color c = portion.color();
  if (Utility::GetColorIndex(containedLiquidsColors, c) < 0) containedLiquidsColors.push_back(c);
  portion.colorNumberInContainer = Utility::GetColorIndex(containedLiquidsColors, c);
  containedLiquidsNumber.push_back(portion.colorNumberInContainer);
}

// Colour numbers above a removed colour move down with it, so every portion keeps
// naming its own colour.
void LiquidContainer::ForgetPortion(const LiquidBehaviour& portion) {
  // The zone is handled apart from the books, because LoadSavedLiquid takes a portion out of the
  // books and puts it back while it stays in the zone.
  UncountPortion(portion);
  if (LiquidZone* zone = liquidZone.get()) zone->Remove(portion.transform());
}

void LiquidContainer::UncountPortion(const LiquidBehaviour& portion) {
  int32_t number = portion.colorNumberInContainer;
  // Entries with the same number are interchangeable, so removing the first match is enough.
  auto entry = std::find(containedLiquidsNumber.begin(), containedLiquidsNumber.end(), number);
  if (entry != containedLiquidsNumber.end()) containedLiquidsNumber.erase(entry);
  bool colourLeft = std::find(containedLiquidsNumber.begin(), containedLiquidsNumber.end(), number) !=
                    containedLiquidsNumber.end();
  // The colour goes when its last user goes. Removing the portion numbered 1 from numbers 0, 1, 2
  // drops the middle colour and turns the remaining 0, 2 into 0, 1.
  if (!colourLeft && number >= 0 && number < static_cast<int32_t>(containedLiquidsColors.size())) {
    containedLiquidsColors.erase(containedLiquidsColors.begin() + number);
    for (int32_t& n : containedLiquidsNumber)
      if (n > number) --n;
    for (const auto& other : containedLiquids)
      if (other && other.get() != &portion && other->colorNumberInContainer > number) --other->colorNumberInContainer;
  }
  auto id = std::find(containedLiquidsId.begin(), containedLiquidsId.end(), portion.id);
  if (id != containedLiquidsId.end()) containedLiquidsId.erase(id);
}

// Removes the newest portion at once, without shrinking it. An entry whose object is already gone
// is just dropped from the list.
void LiquidContainer::ExtractLiquid() {
  if (containedLiquids.empty()) return;
  LiquidBehaviour* last = containedLiquids.back().get();
  containedLiquids.pop_back();
  if (!last) return;
  ForgetPortion(*last);
  Destroy(last->gameObject());
}

void LiquidContainer::ShowState(const std::string& text) {
  if (engine::Text* label = stateText.get()) label->text = text;
}

void LiquidContainer::SetPull(bool value) {
  // A blocked container keeps its present state, whether asked to start or to stop.
  if (isBlockedState) return;
  isPushing = false;
  isPulling = value;
  ShowState(value ? pullText : idleText);
  ResetTransferredUnits();
}

void LiquidContainer::SetPush(bool value) {
  if (isBlockedState) return;
  isPulling = false;
  isPushing = value;
  // When pushing stops with less than kEmptyRest units left, the rest is set to zero and the
  // newest portion removed, so a tiny remainder does not stay behind as visible liquid.
  if (!value && mainSource && mainSource->fluidUnits < kEmptyRest) {
    mainSource->fluidUnits = 0;
    if (!containedLiquids.empty()) ExtractLiquid();
  }
  ShowState(value ? pushText : idleText);
  ResetTransferredUnits();
}

// Unlike SetPull and SetPush this ignores isBlockedState, so Spill can also stop a blocked
// container.
void LiquidContainer::Idle() {
  isPulling = false;
  isPushing = false;
  activePipes.clear();
  ShowState(idleText);
  ResetTransferredUnits();
}

void LiquidContainer::ResetTransferredUnits() {
  for (const auto& pipe : connectedPipes) {
    if (!pipe) continue;
    if (LiquidSource* source = pipe->connectedSource.get()) source->transferredUnits = 0;
    // A transfer flag left set would keep the next run from starting a new portion through this
    // pipe.
    pipe->isFluidTransfer = false;
    pipe->SetStartColor();
  }
}

// A broken container lets its portions go: they fall out unclipped and dry up a little
// later.
void LiquidContainer::Spill() {
  for (const auto& ref : containedLiquids) {
    LiquidBehaviour* portion = ref.get();
    if (!portion) continue;
    if (MaskedSprite* masked = portion->maskedSprite.get()) masked->SetEnabled(false);
    if (portion->collider && borderCollider)
      engine::Physics2D::IgnoreCollision(portion->collider.get(), borderCollider.get(), false);
    // Without a container the portion reacts to collisions again and can pass itself to a source
    // it falls on. Detaching it from the parent lets it outlast this object.
    portion->currentContainer = nullptr;
    portion->transform()->SetParent(nullptr, true);
    Destroy(portion->gameObject(), kSpillLifetime);
  }
  // The list and all books are emptied together, so there is no need to forget the portions one by
  // one.
  containedLiquids.clear();
  containedLiquidsColors.clear();
  containedLiquidsNumber.clear();
  containedLiquidsId.clear();
  if (LiquidZone* zone = liquidZone.get()) zone->liquids.clear();
  currentLiquid = nullptr;
  if (mainSource) mainSource->fluidUnits = 0;
  Idle();
}

namespace {
// Tells an amount that was never saved from a saved zero.
bool HasFloat(StoredData& stored, const std::string& key) {
  const auto& list = stored.GetFloatList();
  return std::any_of(list.begin(), list.end(), [&key](const StoredData::FloatKV& kv) { return kv.id == key; });
}

float FillOf(const LiquidBehaviour& portion) {
  // A portion not yet initialised still has its full size as its scale and counts as 1. One with a
  // full size of 2.8 and a present scale of 1.4 counts as 0.5.
  float full = portion.isInitialized ? portion.startScale.x : std::abs(portion.transform()->localScale().x);
  if (full <= 0) return 1.0f;
  return std::clamp(std::abs(portion.transform()->localScale().x) / full, 0.0f, 1.0f);
}
}  // namespace

// Written only when something changed, so a still container costs a comparison a frame.
void LiquidContainer::RecordForSave() {
  StoredData* stored = storedData.get();
  LiquidSource* source = mainSource.get();
  if (!stored || !source) return;
  // Portions that are growing or shrinking force a write, since their fill changes even when the
  // number of portions does not.
  if (source->fluidUnits == savedUnits_ && containedLiquids.size() == savedPortions_ && !currentLiquid &&
      !transferLiquid)
    return;
  savedUnits_ = source->fluidUnits;
  savedPortions_ = containedLiquids.size();
  std::vector<SavedPortion> portions;
  for (const auto& ref : containedLiquids)
    if (const LiquidBehaviour* portion = ref.get()) portions.push_back({portion->id, FillOf(*portion), portion->color()});
  stored->SetFloat(kUnitsKey, source->fluidUnits);
  // -1 stands for a source without a liquid.
  stored->SetFloat(kKindKey, source->liquid ? static_cast<float>(source->liquid->id) : -1.0f);
  stored->SetString(kContentsKey, FormatLiquidContents(portions));
}

void LiquidContainer::LoadSavedLiquid() {
  StoredData* stored = storedData.get();
  LiquidSource* source = mainSource.get();
  // With no saved amount the container keeps the contents it has.
  if (!stored || !source || !HasFloat(*stored, kUnitsKey)) return;
  float units = stored->GetFloat(kUnitsKey);
  if (!std::isfinite(units) || units < 0) {
    engine::Log::Warning("Saved liquid: the container's amount is not a number of units, it starts empty");
    units = 0;
  } else if (units > capacity) {
    engine::Log::Warning("Saved liquid: the container's amount is above its capacity, it is filled to the brim");
    units = capacity;
  }
  while (!containedLiquids.empty()) ExtractLiquid();
  source->fluidUnits = units;
  float kind = stored->GetFloat(kKindKey);
  // A kind that is not finite or not registered leaves the source's liquid as it was.
  if (LiquidBehaviour* liquid = std::isfinite(kind) ? LiquidBehaviour::FindKind(static_cast<int32_t>(kind)) : nullptr)
    source->liquid = liquid;
  for (const SavedPortion& saved : ParseLiquidContents(stored->GetString(kContentsKey))) {
    LiquidBehaviour* kindTemplate = LiquidBehaviour::FindKind(saved.id);
    if (!kindTemplate) {
      engine::Log::Warning("Saved liquid: no liquid of kind " + std::to_string(saved.id) + ", its portion is left out");
      continue;
    }
    LiquidBehaviour* portion = InsertLiquid(kindTemplate, nullptr);
    if (!portion) continue;
    // Inserted portions count their colour at once; the saved colour replaces it.
    UncountPortion(*portion);
    portion->SetColor(saved.color);
    RecountPortion(*portion);
    // InsertLiquid left the portion at full size, which is kept as startScale before the saved
    // fill is applied: 2.8 at a fill of 0.5 becomes 1.4. Marking it initialised stops Growth and
    // Extract from taking 1.4 as the full size.
    engine::Vec3 full = portion->transform()->localScale();
    portion->startScale = {std::abs(full.x), full.y, 0};
    portion->isInitialized = true;
    portion->transform()->SetLocalScale({full.x * saved.fill, full.y * saved.fill, 0});
  }
  // The restored amount is never negative, so -1 cannot match it and the record is written anew.
  savedUnits_ = -1;
  RecordForSave();
}

}  // namespace game
