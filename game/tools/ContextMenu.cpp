/*
 * Opens a menu for a tapped object, fills it with entries that suit the object, and places it on
 * the screen. ShowContextMenu confirms the tap, removes old entries, stores the object, builds the
 * new entries and only then positions the menu, since its height depends on them. Captions show
 * the state at opening, while the selection is looked up when an entry is pressed. Sub-lists are
 * rebuilt each time they open, and number, weight and save entries go through DialogueManager.
 * Entry actions hold checked references, because objects can vanish while the menu or a dialogue
 * is open.
 */
#include "game/tools/ContextMenu.h"

#include "game/tools/JoinedObjects.h"

#include <algorithm>
#include <charconv>

#include "engine/base/Strings.h"
#include "engine/object/Layers.h"
#include "engine/object/Runtime.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/DialogueManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/core/InspectManager.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/HumanoidController.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/HumanoidEmoteController.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextActions.h"
#include "game/tools/ContextButton.h"
#include "game/tools/ContraptionStore.h"
#include "game/tools/GameInput.h"
#include "game/tools/RaycastController.h"
#include "game/tools/ScreenPlacement.h"
#include "game/tools/SelectingManager.h"

namespace game {

namespace {
// All three are static and would otherwise keep their values across a runtime reset.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  ContextMenu::instance = nullptr;
  ContextMenu::active = nullptr;
  ContextMenu::isContextOpened = false;
}, true);

constexpr int kLayerDigits = 3;
constexpr int kAngleDigits = 10;
constexpr int32_t kExtraFieldSibling = 999;

// Accepts the text only if all of it is a number: 2.5 passes, while 2.5kg or an empty field fails.
// Parsing does not depend on the locale, so the decimal separator is a point.
bool ParseDecimal(const std::string& text, float& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// Goes from a body part through its living data to the humanoid that owns it, giving null as soon
// as a link is absent. Callers can therefore pass a crate or a null part and simply test the
// result.
HumanoidBehaviour* BodyOf(const PhysicalBehaviour* part) {
  if (!part || !part->living || !part->living->livingPart) return nullptr;
  return part->living->livingPart->humanBeh.get();
}

void Entry(const std::string& text, std::function<void()> action, int32_t position, bool border = false) {
  ContextButton::Create(text, std::move(action), position, false, 0, border, false);
}
}  // namespace

// The two pointers are checked separately because they need not name the same menu; the opened
// flag belongs to the one in instance.
void ContextMenu::OnDestroy() {
  if (active == this) active = nullptr;
  if (instance == this) {
    instance = nullptr;
    isContextOpened = false;
  }
}

// While the flag is up HideContextMenu does nothing. This protects a menu that has just opened,
// and one whose sub-list entry was just pressed, from the hide request that comes with the same
// press. The wait is in real time, so it does not depend on the game's time scale.
engine::Routine ContextMenu::CloseCooldown() {
  isCloseCooldown = true;
  co_await engine::wait::SecondsRealtime(kCloseCooldown);
  isCloseCooldown = false;
}

void ContextMenu::HideContextMenu() {
  if (isCloseCooldown) return;
  if (contextMenu) contextMenu->gameObject()->SetActive(false);
  if (extraField) extraField->gameObject()->SetActive(false);
  isContextOpened = false;
  ContextButton::ClearButtons();
}

// The tap must still be on the object and off the interface: the pointer ray is cast
// again, since the object's click may come from a press made elsewhere.
bool ContextMenu::PointerStillOn(engine::GameObject* obj) const {
  // The hit is shared static state, so it must be refreshed before it is compared with the object.
  RaycastController::UseRaycast();
  return RaycastController::hit.gameObject() == obj && !Utility::IsPointerOverUIObject();
}

// The order matters: old entries go before new ones are recorded, hitObject is set before
// ManageButtons reads it, and placement comes last because it measures the finished list. If the
// pointer has left the object, the previous menu and its target stay as they were, though the
// cooldown has started.
void ContextMenu::ShowContextMenu(engine::GameObject* obj) {
  if (engine::IsNull(obj)) return;
  StartCoroutine(CloseCooldown());
  if (!PointerStillOn(obj)) return;
  RemoveCreatedButtons();
  hitObject = obj;
  ManageButtons();
  PlaceAtPointer();
  isContextOpened = true;
}

// Both anchors go to the parent's lower left corner first, so the anchored position is counted
// from there. Fitting must come before KeptOnScreen, which reads the frame's final height.
void ContextMenu::PlaceAtPointer() {
  auto* rect = contextMenu ? contextMenu->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  rect->SetAnchors({0, 0}, {0, 0});
  engine::Vec2 at = AnchorPointInParent(*rect, GameInput::ScreenPosition(), nullptr);
  engine::RectTransform* parent = rect->parentRectTransform();
  float floor = FloorAboveStopButtons(*rect);
  if (parent) FitToEntries(*rect, parent->rect().height - kScreenMargin - floor);
  // It hangs down from a tap in the upper half and stands up from one in the lower half,
  // and is pushed back inside the screen where it would cross an edge.
  bool upperHalf = !parent || at.y > parent->rect().height * 0.5f;
  // The pivot decides which edge sits at the tap. In a parent 1000 high, a tap at 700 puts the top
  // edge there and the menu extends down; a tap at 300 puts the bottom edge there and it extends
  // up.
  rect->SetPivot({0, upperHalf ? 1.0f : 0.0f});
  if (parent) at = KeptOnScreen(*rect, *parent, at, upperHalf, floor);
  rect->SetAnchoredPosition(at);
}

// The stop-follow and stop-resize buttons sit over the bottom of the screen and take the
// presses there: while one shows, the menu's lowest edge stays above it, so no entry lies
// under it.
float ContextMenu::FloorAboveStopButtons(const engine::RectTransform& frame) const {
  // The floor starts at the plain margin and rises to the highest corner of a showing button plus
  // the margin. With a margin of 10 and a button reaching up to 90, the floor becomes 100. Corners
  // are converted with the same function as the tap, so both heights can be compared.
  float floor = kScreenMargin;
  if (!contextActions) return floor;
  for (const engine::Ref<engine::GameObject>& button : contextActions->buttons) {
    if (!button || !button->activeInHierarchy()) continue;
    auto* rect = button->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    for (const engine::Vec3& corner : rect->GetWorldCorners())
      floor = std::max(floor, AnchorPointInParent(frame, {corner.x, corner.y}, nullptr).y + kScreenMargin);
  }
  return floor;
}

// A menu with more entries than the screen holds is as tall as the screen and scrolls.
void ContextMenu::FitToEntries(engine::RectTransform& frame, float room) {
  auto* list = buttonsList ? buttonsList->GetComponent<engine::RectTransform>() : nullptr;
  // If the list is the frame itself there is nothing to scroll inside, so the size is left alone.
  if (!list || list == &frame) return;
  // The entries were added just now and layout normally waits until later in the frame; without
  // this the height read below would be that of the previous menu.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // With 880 of room, a list 300 high gives a frame of 300 and a list 1200 high gives 880.
  // Negative room counts as zero.
  float height = std::min(list->rect().height, std::max(room, 0.0f));
  frame.SetSizeDelta({frame.sizeDelta().x, height});
  // Returns the list to its start, so scrolling from an earlier opening does not carry over.
  list->SetAnchoredPosition({list->anchoredPosition().x, 0});
}

// Clamps the pivot point, not the centre, so the limits depend on which edge the pivot is on. In
// both directions the lower limit is applied last: when the menu is too big for the space, the
// left margin and the floor win over the right and top edges.
engine::Vec2 ContextMenu::KeptOnScreen(const engine::RectTransform& frame, const engine::RectTransform& parent,
                                       engine::Vec2 at, bool hangsDown, float floor) const {
  engine::Vec2 size = frame.rect().size();
  engine::Vec2 screen = parent.rect().size();
  // Room on the right for the sub-list that opens beside the menu.
  float beside = 0;
  if (auto* extra = extraField ? extraField->GetComponent<engine::RectTransform>() : nullptr)
    beside = extra->rect().width + kExtraFieldGap;
  // For a screen 1000 wide, a margin of 10, a menu 200 wide and 210 kept beside it, the limit is
  // 580, so a tap at 900 opens the menu at 580.
  float right = screen.x - kScreenMargin - size.x - beside;
  at.x = std::max(kScreenMargin, std::min(at.x, right));
  // When hanging, the point is the top edge and needs the full height below it: a menu 500 high
  // over a floor of 100 cannot start under 600, so a tap at 550 is raised to 600. When standing,
  // the point is the bottom edge and the height is taken off the upper limit instead.
  float low = hangsDown ? size.y + floor : floor;
  float high = hangsDown ? screen.y - kScreenMargin : screen.y - kScreenMargin - size.y;
  at.y = std::max(low, std::min(at.y, high));
  return at;
}

// Sets hitObjectBehaviour first, because the groups below read it. It is null for an object that
// is no physical body, which then gets the general entries only. The order of the calls shapes the
// order of the entries, since each is inserted relative to those already there.
void ContextMenu::ManageButtons() {
  hitObjectBehaviour = hitObject->GetComponent<PhysicalBehaviour>();
  auto* rb = hitObject->GetComponent<engine::Rigidbody2D>();
  GeneralEntries(rb);
  LivingEntries();
  if (hitObjectBehaviour) {
    hitObjectBehaviour->SetContextButtons();
    AttachmentEntries();
    SaveEntries();
    PhysicsEntries(rb);
  }
  if (contextMenu) contextMenu->gameObject()->SetActive(true);
}

void ContextMenu::GeneralEntries(engine::Rigidbody2D* rb) {
  ContextActions* actions = ContextActions::instance;
  if (!actions) return;
  // Actions capture Ref copies and test them when pressed, as the object or the service may be
  // destroyed while the menu is open.
  engine::Ref<ContextActions> act = actions;
  engine::Ref<PhysicalBehaviour> body = hitObjectBehaviour;
  if (rb) {
    bool frozen = rb->bodyType() != engine::RigidbodyType2D::Dynamic;
    Entry(frozen ? "Unfreeze" : "Freeze", [act] { if (act) act->Freeze(); }, kEndPosition);
  }
  if (body && body->isCanBeFlipped) Entry("Flip", [act, body] { if (act) act->Flip(body.get()); }, kEndPosition);
  CameraMovement* camera = CameraMovement::Instance;
  // The target alone is not enough: the flag must also say that a follow is running.
  bool followed = CameraMovement::isFollowing && camera && camera->followTarget == hitObject->transform();
  if (followed) Entry("Unfollow", [] { ContextActions::StopFollowing(); }, kEndPosition);
  else Entry("Follow", [act] { if (act) act->FollowCamera(); }, kEndPosition);
  bool resizing = actions->currentlyResizable == hitObject->transform();
  if (resizing) Entry("Stop resizing", [act] { if (act) act->StopResizing(); }, kEndPosition);
  else Entry("Resize", [act] { if (act) act->Resize(); }, kEndPosition);
  engine::Ref<ContextMenu> self = this;
  // The remaining two entries read the body's sprite and rotation, so they need a physical body.
  if (!body) return;
  Entry("Set Layer", [self, body] {
    if (!self || !body || !body->spriteRenderer) return;
    self->NumberDialogue("Enter a layer value", std::to_string(body->spriteRenderer->sortingOrder), kLayerDigits,
                         &ContextActions::SetLayer);
  }, kEndPosition);
  Entry("Set Angle", [self, body] {
    if (!self || !body) return;
    self->NumberDialogue("Enter an angle value", engine::Strings::FormatGeneral(body->transform()->eulerAngles().z),
                         kAngleDigits, &ContextActions::SetAngle);
  }, kEndPosition);
}

void ContextMenu::LivingEntries() {
  if (!hitObjectBehaviour || !hitObjectBehaviour->living) return;
  // The tapped part is only the fallback: SelectionOr runs at the press, so with a selection these
  // poses go to the selected bodies even if the tapped one is not among them.
  engine::Ref<PhysicalBehaviour> tapped = hitObjectBehaviour;
  engine::Ref<ContextMenu> self = this;
  Entry("Set Emote >", [self] { if (self) self->ToggleExtraField(&ContextMenu::GenerateEmotes); }, kTopPosition, true);
  Entry("More Poses >", [self] { if (self) self->ToggleExtraField(&ContextMenu::GenerateExtraAnimations); },
        kTopPosition);
  Entry("Run", [tapped] {
    for (PhysicalBehaviour* part : ContextActions::SelectionOr(tapped.get()))
      if (HumanoidBehaviour* body = BodyOf(part)) body->SetAnimation(kRunAnimation);
  }, kTopPosition);
  Entry("Walk", [tapped] {
    for (PhysicalBehaviour* part : ContextActions::SelectionOr(tapped.get()))
      if (HumanoidBehaviour* body = BodyOf(part))
        body->SetAnimation(part->living->isZombie ? body->zombieWalkAnimationID : body->walkAnimationID);
  }, kTopPosition);
  Entry("Sit", [tapped] {
    for (PhysicalBehaviour* part : ContextActions::SelectionOr(tapped.get()))
      if (HumanoidBehaviour* body = BodyOf(part)) body->Sit();
  }, kTopPosition);
  HumanoidBehaviour* body = BodyOf(hitObjectBehaviour.get());
  // Offered according to the tapped body alone; pressed, it still stops each humanoid in the
  // selection.
  if (body && body->isAnimating)
    Entry("Stop animation", [tapped] {
      for (PhysicalBehaviour* part : ContextActions::SelectionOr(tapped.get()))
        if (HumanoidBehaviour* body = BodyOf(part)) body->StopAnimation();
    }, kTopPosition);
  FightEntries(body);
}

// Only for a body that can fight: its team, the fighting mode, inspection and control.
void ContextMenu::FightEntries(HumanoidBehaviour* body) {
  BerserkModBehaviour* fighter = body ? body->berserkModBehaviour.get() : nullptr;
  if (!fighter) return;
  engine::Ref<ContextMenu> self = this;
  engine::Ref<PhysicalBehaviour> tapped = hitObjectBehaviour;
  Entry("Berserk Team >", [self] { if (self) self->ToggleExtraField(&ContextMenu::GenerateTeams); }, kTopPosition, true);
  Entry(fighter->isBerserkModeActivated ? "Exit Berserk" : "Go Berserk", [tapped] {
    // The same call enters and leaves the mode, and a selection can hold several parts of one
    // body. Without this list, two selected limbs of one fighter would switch it on and straight
    // off again.
    std::vector<BerserkModBehaviour*> done;
    for (PhysicalBehaviour* part : ContextActions::SelectionOr(tapped.get())) {
      HumanoidBehaviour* owner = BodyOf(part);
      BerserkModBehaviour* mode = owner ? owner->berserkModBehaviour.get() : nullptr;
      if (!mode || std::find(done.begin(), done.end(), mode) != done.end()) continue;
      done.push_back(mode);
      mode->GoBerserk();
    }
  }, kTopPosition);
  // LivingEntries has already returned if living was null. Inspection takes the tapped body and
  // ignores the selection.
  engine::Ref<LivingBehaviour> living = hitObjectBehaviour->living;
  Entry("Inspect", [living] {
    if (InspectManager::Instance && living) InspectManager::Instance->SetTarget(living.get());
  }, kTopPosition);
  if (!body->isCanBeControlled) return;
  // The caption alone differs; both states run the same call on the tapped body.
  bool controlled = HumanoidController::Instance && HumanoidController::Instance->humanBehaviour.get() == body;
  engine::Ref<HumanoidBehaviour> owner = body;
  Entry(controlled ? "Stop Control" : "Control", [owner] { if (owner) owner->SetHumanoidControl(); }, kTopPosition);
}


// Each entry is inserted at the top, so later attachments land above earlier ones, and only the
// first brings a separator. For attachments A and B the list begins B, A, separator, which puts
// the line below the whole group.
void ContextMenu::AttachmentEntries() {
  auto* weapon = hitObject->GetComponent<WeaponBehaviour>();
  if (!weapon) return;
  engine::Ref<WeaponBehaviour> gun = weapon;
  bool first = true;
  for (const auto& attachment : weapon->attachments) {
    if (!attachment) continue;
    engine::Ref<WeaponAttachmentBehaviour> part = attachment;
    Entry("Detach " + attachment->attachmentName, [gun, part] {
      if (gun && part) gun->DetachAttachment(part.get());
    }, 0, first);
    first = false;
  }
}

void ContextMenu::SaveEntries() {
  engine::Ref<ContextMenu> self = this;
  Entry("Save", [self] { if (self) self->SaveDialogue(); }, kEndPosition);
  Entry("Copy", [self] { if (self) self->Copy(); }, kEndPosition);
}

// Must be called with hitObjectBehaviour set, as ManageButtons does; rb may be null, which leaves
// out the gravity entry.
void ContextMenu::PhysicsEntries(engine::Rigidbody2D* rb) {
  engine::Ref<ContextActions> act = ContextActions::instance;
  engine::Ref<PhysicalBehaviour> body = hitObjectBehaviour;
  engine::Ref<ContextMenu> self = this;
  engine::Ref<engine::Rigidbody2D> rigid = rb;
  DestructionBehaviour* destruction = body->destruction.get();
  // A body that is unbreakable on purpose gets no entry to change that.
  if (destruction && !destruction->isUnbreakableOnPurpose) {
    engine::Ref<DestructionBehaviour> d = destruction;
    Entry(destruction->isUnbreakable ? "Set breakable" : "Set unbreakable",
          [act, d] { if (act) act->SwitchUnbreakable(d.get()); }, kEndPosition);
  }
  Entry("Set weight", [self, rigid] { if (self) self->WeightDialogue(rigid.get()); }, kEndPosition);
  Entry("Collision Layer >", [self] { if (self) self->ToggleExtraField(&ContextMenu::GenerateCollisionLayers); },
        kEndPosition);
  bool noCollision = hitObject->layer() == kNoCollisionLayer;
  // The choice is fixed when the menu opens, so all targets receive the same state instead of each
  // flipping its own. The -1 makes ApplyPhysicLayer put back each body's own starting layer.
  Entry(noCollision ? "Enable collision" : "Disable collision", [act, noCollision] {
    if (act) act->SetPhysicLayer(noCollision ? -1 : kNoCollisionLayer, false);
  }, kEndPosition);
  if (rb) {
    // Having gravity means being exactly at the starting scale. With a start of 2, a body at 2 is
    // offered disabling, which sets 0, and one at 0 is offered enabling, which sets 2. A selection
    // gets the tapped body's value throughout.
    bool startGravity = rb->gravityScale() == body->startGravityScale;
    float start = body->startGravityScale;
    Entry(startGravity ? "Disable gravity" : "Enable gravity", [act, rigid, startGravity, start] {
      if (act) act->SetGravityScale(rigid.get(), startGravity ? 0.0f : start);
    }, kEndPosition);
  }
  bool wiresOff = body->isWiresDisabled;
  // The old disabled state serves as the new active state: wires that were off are passed true.
  Entry(wiresOff ? "Enable wires" : "Disable wires", [body, wiresOff] {
    for (PhysicalBehaviour* target : ContextActions::SelectionOr(body.get())) target->SetWiresActive(wiresOff);
  }, kEndPosition);
}

// The cooldown is started first because the press goes on to ask the menu to hide, and that
// request is ignored while the cooldown lasts. If a sub-list is showing, the press only closes it,
// whichever entry opened it; otherwise the generator fills the list before it is shown.
void ContextMenu::ToggleExtraField(void (ContextMenu::*generate)()) {
  StartCoroutine(CloseCooldown());
  if (extraField && extraField->gameObject()->activeSelf()) {
    extraField->gameObject()->SetActive(false);
    return;
  }
  (this->*generate)();
  if (extraField) extraField->gameObject()->SetActive(true);
}

void ContextMenu::GenerateCollisionLayers() {
  ContextButton::ClearExtraFieldButtons();
  engine::Ref<ContextActions> act = ContextActions::instance;
  for (size_t i = 0; i < CollisionLayers.size(); ++i) {
    // A name that matches no layer gives a negative number; its entry still appears, but pressing
    // it does nothing.
    int layer = engine::Layers::NameToLayer(CollisionLayers[i]);
    // Captions count from 1, so the first name in the table reads Layer 1 whatever its layer
    // number is.
    std::string caption = "Layer " + std::to_string(i + 1);
    if (hitObject && layer >= 0 && hitObject->layer() == layer) caption = "<color=#00FF00>" + caption + "</color>";
    ContextButton::Create(caption, [act, layer] {
      if (act && layer >= 0) act->SetPhysicLayer(layer, true);
    }, kExtraFieldSibling, true, kEndPosition, false, true);
  }
}

namespace {
// The controller hangs on the body's main living part, so tapping a hand or a foot finds the same
// one.
HumanoidEmoteController* EmotesOf(const PhysicalBehaviour* part) {
  HumanoidBehaviour* body = BodyOf(part);
  return body && body->mainLivingBehaviour ? body->mainLivingBehaviour->emoteController.get() : nullptr;
}

// The custom index is switched on, so kEndPosition decides the place and kExtraFieldSibling is
// passed over.
void ExtraEntry(const std::string& text, std::function<void()> action) {
  ContextButton::Create(text, std::move(action), kExtraFieldSibling, true, ContextMenu::kEndPosition, false, true);
}
}  // namespace

void ContextMenu::GenerateEmotes() {
  ContextButton::ClearExtraFieldButtons();
  HumanoidEmoteController* faces = EmotesOf(hitObjectBehaviour.get());
  if (!faces) return;
  engine::Ref<PhysicalBehaviour> tapped = hitObjectBehaviour;
  for (size_t i = 0; i < faces->emotes.size(); ++i) {
    // The emote's place in the tapped body's list is what gets sent, and each selected body
    // applies that number to its own controller.
    int32_t index = static_cast<int32_t>(i);
    ExtraEntry(faces->emotes[i].name, [tapped, index] {
      for (PhysicalBehaviour* part : ContextActions::SelectionOr(tapped.get()))
        if (HumanoidEmoteController* controller = EmotesOf(part)) controller->SetEmote(index);
    });
  }
}

// The index is the pose's place in the whole pose table.
void ContextMenu::GenerateExtraAnimations() {
  ContextButton::ClearExtraFieldButtons();
  HumanoidBehaviour* body = BodyOf(hitObjectBehaviour.get());
  if (!body) return;
  engine::Ref<PhysicalBehaviour> tapped = hitObjectBehaviour;
  for (size_t i = 0; i < body->animations.size(); ++i) {
    if (!body->animations[i].isExtraAnimation) continue;
    // Counting must not skip the ordinary poses: if only poses 1 and 3 are extra, their entries
    // send 1 and 3, not 0 and 1.
    int32_t index = static_cast<int32_t>(i);
    ExtraEntry(body->animations[i].animationName, [tapped, index] {
      for (PhysicalBehaviour* part : ContextActions::SelectionOr(tapped.get()))
        if (HumanoidBehaviour* target = BodyOf(part)) target->SetAnimation(index);
    });
  }
}

// The apply method reads the input field itself when Apply is pressed, so only the method and its
// fallback body are stored here. The body is captured now because hitObjectBehaviour may belong to
// another object by then.
void ContextMenu::NumberDialogue(const std::string& text, const std::string& preset, int limit,
                                 void (ContextActions::*apply)(PhysicalBehaviour*)) {
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) return;
  engine::Ref<ContextActions> act = ContextActions::instance;
  engine::Ref<PhysicalBehaviour> body = hitObjectBehaviour;
  dialogue->ConfigureButtons([act, body, apply] { if (act) (act.get()->*apply)(body.get()); }, [] {});
  dialogue->ShowDialogue(DialogueType::InputField, text, true, true, "Apply", "Cancel", preset);
  dialogue->SetInputContentType(engine::ContentType::DecimalNumber);
  dialogue->SetInputCharacterLimit(limit);
}

// Parses the field here as a decimal instead of using NumberDialogue, whose methods accept whole
// numbers only. Text that does not parse leaves the mass as it is.
void ContextMenu::WeightDialogue(engine::Rigidbody2D* rb) {
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue || !rb) return;
  engine::Ref<ContextActions> act = ContextActions::instance;
  engine::Ref<engine::Rigidbody2D> rigid = rb;
  dialogue->ConfigureButtons([act, rigid] {
    float value = 0.0f;
    if (act && DialogueManager::Instance && ParseDecimal(DialogueManager::Instance->GetValueFromInputField(), value))
      act->SetWeight(rigid.get(), value);
  }, [] {});
  dialogue->ShowDialogue(DialogueType::InputField, "Enter a weight", true, true, "Apply", "Cancel",
                         engine::Strings::FormatGeneral(rb->mass()));
  dialogue->SetInputContentType(engine::ContentType::DecimalNumber);
}

// Saving and copying work on the selection; a tap alone saves the tapped object with
// everything pinned, cabled or jointed to it, so that each saved link keeps both ends.
void ContextMenu::SelectMenuObjectWhenNothingIs() {
  // An existing selection is used as it stands, without adding joined objects.
  if (!SelectingManager::selectedObjects.empty() || !hitObjectBehaviour) return;
  for (PhysicalBehaviour* body : JoinedObjects::Of(hitObjectBehaviour.get())) {
    // Stores the colour as it is at the moment the body joins the selection.
    if (body->spriteRenderer) body->savedColor = body->spriteRenderer->color;
    SelectingManager::selectedObjects.push_back(body);
  }
}

// The selection is settled before the dialogue opens, while hitObjectBehaviour still refers to
// this menu's object. The name and the store are looked up only when Apply is pressed.
void ContextMenu::SaveDialogue() {
  SelectMenuObjectWhenNothingIs();
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) return;
  dialogue->ConfigureButtons([] {
    if (!ContraptionStore::active || !DialogueManager::Instance) return;
    ContraptionData data;
    engine::Vec3 centre;
    (void)ContraptionStore::active->SaveContraption(DialogueManager::Instance->GetValueFromInputField(), data, centre,
                                                     false, false);
  }, [] {});
  dialogue->ShowDialogue(DialogueType::InputField, "Enter a save name", true, true, "Apply", "Cancel", "Untitled");
}

void ContextMenu::Copy() {
  SelectMenuObjectWhenNothingIs();
  if (!ContraptionStore::active) return;
  ContraptionData data;
  engine::Vec3 centre;
  (void)ContraptionStore::active->SaveContraption("Copied", data, centre, true, false);
}

// An unset list falls back to the menu's own transform, so new entries still get a parent.
engine::Transform* ContextMenu::ListTransform(bool extra) const {
  engine::Transform* list = extra ? extraList.get() : buttonsList.get();
  return list ? list : transform();
}

// Reaches only recorded objects, so the fixed entries survive. The test skips sub-list entries
// that RemoveExtraFieldButtons has already destroyed.
void ContextMenu::RemoveCreatedButtons() {
  for (auto& button : createdButtons)
    if (button) engine::Object::Destroy(button.get());
  createdButtons.clear();
}

// The list keeps the destroyed entries until the next full clear.
void ContextMenu::RemoveExtraFieldButtons() {
  // Entries are told apart by parent alone. If both lists resolve to the same transform nothing is
  // destroyed, since the main entries would go too.
  engine::Transform* extra = ListTransform(true);
  for (auto& button : createdButtons)
    if (button && button->transform()->parent() == extra && extra != ListTransform(false))
      engine::Object::Destroy(button.get());
}

void ContextMenu::GenerateTeams() {
  ContextButton::ClearExtraFieldButtons();
  engine::Ref<PhysicalBehaviour> tapped = hitObjectBehaviour;
  using Team = BerserkModBehaviour::BerserkTeams;
  struct TeamEntry {
    Team team;
    const char* name;
    const char* colour;
  };
  const TeamEntry teams[] = {{Team::None, "None", "#FFFFFF"},
                             {Team::Red, "Red", "#FF0000"},
                             {Team::Blue, "Blue", "#0000FF"},
                             {Team::Green, "Green", "#00FF00"},
                             {Team::Yellow, "Yellow", "#FFFF00"}};
  // The team is copied into each action because the table is local and gone by the time of a
  // press. No check for repeated bodies is needed here: setting one team twice ends the same as
  // setting it once.
  for (const auto& [team, name, colour] : teams)
    ExtraEntry(std::string("Set <color=") + colour + ">" + name + "</color>", [tapped, team = team] {
      for (PhysicalBehaviour* part : ContextActions::SelectionOr(tapped.get()))
        if (HumanoidBehaviour* owner = BodyOf(part); owner && owner->berserkModBehaviour) owner->berserkModBehaviour->SetTeam(team);
    });
}

}  // namespace game
