


#include "content/catalogue/Humans.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/catalogue/BodyEffects.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/Liquids.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ModularObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/Bone.h"
#include "game/living/EntityConnection.h"
#include "game/living/HandBehaviour.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/HumanoidEmoteController.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/LivingPart.h"
#include "game/living/WearableBehaviour.h"
#include "game/living/WoundBehaviour.h"
#include "game/core/WoundPoint.h"

using namespace engine;
using game::HumanoidBehaviour;
using game::LivingPart;

namespace content {

namespace {

constexpr float kPx = 1.0f / 32.0f;  // one sprite pixel in world units
constexpr Color kSkin = HumanLook{}.skin;
constexpr Color kShirt = HumanLook{}.shirt;
constexpr Color kTrousers = HumanLook{}.trousers;
const Color kBoneColour{0.93f, 0.91f, 0.84f, 1.0f};
const Color kBlood{0.55f, 0.02f, 0.02f, 1.0f};
const Color kZombie{0.36f, 0.5f, 0.3f, 1.0f};

// Pose ids of the human's pose table; every slot holds a pose. The fighting mode crouches
// with 10 and aims with 14 and 15.
enum Pose : int32_t {
  kWalk = 0,
  kSit = 1,
  kJump = 2,
  kFall = 3,
  kHandsUp = 4,
  kGetUpFaceDown = 5,
  kGetUpFaceUp = 6,
  kZombieWalk = 7,
  kShock = 8,
  kAgony = 9,
  kCrouch = 10,
  kWave = 11,
  kSinking = 12,
  kBurning = 13,
  kAim = 14,
  kAimOneHand = 15,
  kWrithe = 16,
  kPoint = 17,
  kThink = 18,
  kRun = 19,
  kCough = 20,
  kPoseCount = 21
};

// One part of the human: its name, size in pixels, centre and joint point relative to the
// torso's centre (pixels), colour, mass, hinge limits and draw order.
struct PartSpec {
  const char* name;
  int width, height;
  Vec2 centre, joint;
  Color colour;
  float mass;
  JointAngleLimits2D limits;
  int order;
  int parent;  // index into the part list; -1 for the torso
};

enum PartIndex { kTorso, kHead, kUpperArmBack, kLowerArmBack, kUpperArmFront, kLowerArmFront,
                 kUpperLegBack, kLowerLegBack, kUpperLegFront, kLowerLegFront, kPartCount };

const std::array<PartSpec, kPartCount> kParts{{
    {"Torso", 12, 22, {0, 0}, {0, 0}, kShirt, 18.0f, {0, 0}, 3, -1},
    {"Head", 12, 12, {0, 17}, {0, 11}, kSkin, 5.0f, {-35, 35}, 4, kTorso},
    {"UpperArmBack", 5, 14, {0, 2}, {0, 9}, kShirt, 2.5f, {-170, 170}, 1, kTorso},
    {"LowerArmBack", 5, 14, {0, -12}, {0, -5}, kSkin, 2.0f, {0, 145}, 1, kUpperArmBack},
    {"UpperArmFront", 5, 14, {0, 2}, {0, 9}, kShirt, 2.5f, {-170, 170}, 6, kTorso},
    {"LowerArmFront", 5, 14, {0, -12}, {0, -5}, kSkin, 2.0f, {0, 145}, 6, kUpperArmFront},
    {"UpperLegBack", 6, 16, {0, -19}, {0, -11}, kTrousers, 6.0f, {-90, 110}, 0, kTorso},
    {"LowerLegBack", 6, 16, {0, -35}, {0, -27}, kTrousers, 5.0f, {-145, 0}, 0, kUpperLegBack},
    {"UpperLegFront", 6, 16, {0, -19}, {0, -11}, kTrousers, 6.0f, {-90, 110}, 5, kTorso},
    {"LowerLegFront", 6, 16, {0, -35}, {0, -27}, kTrousers, 5.0f, {-145, 0}, 5, kUpperLegFront},
}};

// Balance pulls per second; the legs get more, by the weight they carry (BalanceLegs).
constexpr float kTorsoForce = 14.0f;
constexpr float kLimbForce = 9.0f;
constexpr float kFootFallStrength = 250.0f;
constexpr float kHandReach = 1.2f;
// Floatage per kilogram: a part floats with its centre about two thirds of a unit under.
constexpr float kFleshFloatage = 0.01f;

bool IsLimb(int i) { return i != kTorso && i != kHead; }
bool IsLeg(int i) { return i >= kUpperLegBack; }
bool IsFoot(int i) { return i == kLowerLegBack || i == kLowerLegFront; }
bool IsLowerArm(int i) { return i == kLowerArmBack || i == kLowerArmFront; }

Color LookOf(const PartSpec& spec, const HumanLook& look) {
  if (spec.colour == kSkin) return look.skin;
  if (spec.colour == kShirt) return look.shirt;
  return look.trousers;
}

std::shared_ptr<Sprite> SkinSprite(const PartSpec& spec, Color colour) {
  return PaintItemSprite(spec.width, spec.height, [spec, colour](int x, int y) {
    bool edge = x == 0 || x == spec.width - 1;
    return Painter::Shade(colour, edge ? 0.85f : 1.0f - 0.01f * y);
  });
}

// A bone as wide as half the part, running its whole length.
std::shared_ptr<Sprite> BoneSprite(const PartSpec& spec) {
  int half = spec.width / 4;
  return PaintItemSprite(spec.width, spec.height, [spec, half](int x, int y) {
    bool inside = x >= spec.width / 2 - half && x < spec.width / 2 + half + 1;
    return inside ? kBoneColour : Color::clear();
  });
}

struct Built {
  std::array<GameObject*, kPartCount> objects{};
  std::array<LivingPart*, kPartCount> motors{};
  std::array<game::LivingBehaviour*, kPartCount> livings{};
  std::array<game::EntityConnection*, kPartCount> nodes{};
  std::array<Transform*, kPartCount> targets{};
};

void BuildPart(GameObject& object, const PartSpec& spec, int index, HumanoidBehaviour* body, Built& built,
               const HumanLook& look) {
  BuildItemBody(object, SkinSprite(spec, LookOf(spec, look)), game::MaterialType::Flesh, spec.mass);
  object.GetComponent<SpriteRenderer>()->sortingOrder = spec.order * 2 + 1;
  // Water lifts each part by its floatage alone, whatever it weighs: flesh floats low.
  object.GetComponent<game::PhysicalBehaviour>()->floatage = kFleshFloatage * spec.mass;
  auto* living = object.AddComponent<game::LivingBehaviour>();
  living->isVital = index == kHead || index == kTorso;
  living->isLimb = IsLimb(index);
  living->burnColor = Color{0.18f, 0.1f, 0.07f, 1.0f};
  living->boneBurnColor = Color{0.2f, 0.18f, 0.15f, 1.0f};
  // The hardest blows also break a part that can burst.
  living->physicalDamage = {{60, 5, 0, false}, {150, 20, 0, true}, {400, 60, 0, true}, {900, 0, 120, true}};
  auto* motor = object.AddComponent<LivingPart>();
  motor->humanBeh = body;
  motor->force = index == kTorso ? kTorsoForce : kLimbForce;
  motor->stabilizing = IsFoot(index);
  // Landing on the feet, from a step or a jump, is no fall; a drop from high up still is.
  if (IsFoot(index)) motor->fallStrength = kFootFallStrength;
  motor->canBeKnockedOut = index == kHead;
  motor->canBreak = IsLimb(index) || index == kHead;
  motor->breakWoundRadius = {{3, 3}, {4, 4}};
  auto* boneObject = GameObject::Create("Bone", object.transform());
  auto* boneRenderer = boneObject->AddComponent<SpriteRenderer>();
  boneRenderer->sprite = BoneSprite(spec);
  boneRenderer->sortingOrder = spec.order * 2;
  auto* bone = boneObject->AddComponent<game::Bone>();
  bone->spriteRenderer = boneRenderer;
  auto* wounds = object.AddComponent<game::WoundBehaviour>();
  wounds->bone = bone;
  wounds->woundColor = kBlood;
  wounds->zombieColor = kZombie;
  auto* node = object.AddComponent<game::EntityConnection>();
  node->humanoidBehaviour = body;
  MakeLiquidSource(object, *living);
  DressBodyPart(object, body, kAgony);
  built.objects[index] = &object;
  built.motors[index] = motor;
  built.livings[index] = living;
  built.nodes[index] = node;
}

void JoinToParent(const PartSpec& spec, int index, Built& built) {
  GameObject& object = *built.objects[index];
  auto* hinge = object.AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(built.objects[spec.parent]->GetComponent<Rigidbody2D>());
  hinge->SetAnchor((spec.joint - spec.centre) * kPx);
  hinge->SetUseLimits(true);
  hinge->SetLimits(spec.limits);
  auto* connection = GameObject::Create("Connection", object.transform());
  connection->transform()->SetLocalPosition({(spec.joint.x - spec.centre.x) * kPx, (spec.joint.y - spec.centre.y) * kPx, 0});
  built.motors[index]->partConnection = connection->transform();
  built.nodes[index]->partConnection = connection->transform();
  // The graph lists each link on both parts, with the child's hinge.
  game::EntityConnection* parentNode = built.nodes[spec.parent];
  parentNode->connectedJoints.emplace_back(hinge);
  parentNode->connections.emplace_back(built.nodes[index]);
  built.nodes[index]->connectedJoints.emplace_back(hinge);
  built.nodes[index]->connections.emplace_back(parentNode);
  // The torso hangs from the head in life, though the head's hinge holds on to the torso.
  int lifeParent = index == kHead ? kHead : spec.parent;
  int lifeChild = index == kHead ? kTorso : index;
  built.motors[lifeParent]->childParts.emplace_back(built.motors[lifeChild]);
  built.livings[lifeParent]->childParts.emplace_back(built.livings[lifeChild]);
}

// A part's balance turns it by a share of its error each step, so a light leg under a heavy
// body gives way unless its pull grows with the weight it holds up: each leg carries half
// of everything above the hips, and a lower leg its upper leg as well.
void BalanceLegs(Built& built) {
  float above = 0.0f;
  for (int i = 0; i < kPartCount; ++i)
    if (!IsLeg(i)) above += kParts[static_cast<size_t>(i)].mass;
  for (int i = 0; i < kPartCount; ++i) {
    if (!IsLeg(i)) continue;
    const PartSpec& spec = kParts[static_cast<size_t>(i)];
    float carried = above / 2.0f;
    if (spec.parent != kTorso) carried += kParts[static_cast<size_t>(spec.parent)].mass;
    built.motors[i]->force = kLimbForce * carried / spec.mass;
  }
}

// The motors turn a part by setting how fast it turns, and the joints share that turn with
// what hangs on the part: a leg as light to turn as its own box is overruled by the body it
// carries and buckles mid-step. The legs turn as heavily as several times their boxes.
constexpr float kLegInertiaScale = 8.0f;

void StiffenLegs(Built& built) {
  for (int i = 0; i < kPartCount; ++i) {
    if (!IsLeg(i)) continue;
    const PartSpec& spec = kParts[static_cast<size_t>(i)];
    float w = static_cast<float>(spec.width) * kPx, h = static_cast<float>(spec.height) * kPx;
    built.objects[i]->GetComponent<Rigidbody2D>()->SetInertia(kLegInertiaScale * spec.mass * (w * w + h * h) / 12.0f);
  }
}

// Picked up with the move tool the body is held, not falling.
void BindDragging(HumanoidBehaviour* body, Built& built) {
  for (GameObject* object : built.objects) {
    auto* physical = object->GetComponent<game::PhysicalBehaviour>();
    physical->onDrag.AddPersistent(body, "SetDragState", true);
    physical->onDragEnded.AddPersistent(body, "SetDragState", false);
  }
}

void AddHands(Built& built) {
  for (int i : {kLowerArmBack, kLowerArmFront}) {
    auto* hand = built.objects[i]->AddComponent<game::HandBehaviour>();
    auto* grip = GameObject::Create("Grip", built.objects[i]->transform());
    grip->transform()->SetLocalPosition({0, -6 * kPx, 0});
    hand->grabZone = grip->transform();
    // About an arm's length: a hand takes what it can touch, not the nearest thing in the room.
    hand->radius = kHandReach;
    // Keyed like the controller's arms: the upper arm that carries the hand.
    hand->armPart = built.motors[i - 1];
    built.motors[i]->thisHandBehaviour = hand;
    built.motors[i - 1]->handBehaviour = hand;
  }
  auto* back = built.motors[kLowerArmBack]->thisHandBehaviour.get();
  auto* front = built.motors[kLowerArmFront]->thisHandBehaviour.get();
  back->otherHands.emplace_back(front);
  front->otherHands.emplace_back(back);
}

// The body is one item: the torso stands for it, every other part names the torso as its
// main object, and the torso's modular object lists the parts (in the body's part order) and
// the hinges whose limits a saved scene keeps.
void MakeOneItem(GameObject& root, const Built& built) {
  auto* whole = root.AddComponent<game::ModularObject>();
  auto* torso = root.GetComponent<game::PhysicalBehaviour>();
  torso->modularObject = whole;
  for (int i = 0; i < kPartCount; ++i) {
    auto* part = built.objects[i]->GetComponent<game::PhysicalBehaviour>();
    whole->parts.emplace_back(part);
    if (i == kTorso) continue;
    part->mainObject = torso;
    auto* hinge = built.objects[i]->GetComponent<HingeJoint2D>();
    whole->joints.emplace_back(hinge);
    whole->jointsToSaveLimits.emplace_back(hinge);
  }
}

// The pose of one part: its target's angles (degrees, against the torso) over the pose's
// keys, and how hard the part follows them.
struct PartMotion {
  int part;
  std::vector<float> angles;
  float force;
};

// A part that a pose leaves to its balance but changes: a balance force (0 keeps the part's
// own), hinge limits for the time of the pose (when `limits`) and a bruise threshold (0
// keeps it).
struct PartHold {
  int part;
  float balancingForce = 0.0f;
  bool limits = false;
  int32_t min = 0, max = 0;
  int32_t bruiseThreshold = 0;
};

std::string TargetPath(int part) { return std::string("Targets/") + kParts[static_cast<size_t>(part)].name; }

// A looping pose passes through its keys without stopping at them: each key's slope runs
// from the key before to the key after (the last key wraps round to the first).
AnimationCurve PoseCurve(const std::vector<float>& angles, float keyTime, bool loop) {
  AnimationCurve curve;
  size_t n = angles.size();
  for (size_t k = 0; k < n; ++k) {
    Keyframe key{keyTime * static_cast<float>(k), angles[k]};
    if (loop && n > 1) key.inTangent = key.outTangent = (angles[(k + 1) % n] - angles[(k + n - 1) % n]) / (2 * keyTime);
    curve.AddKey(key);
  }
  if (loop && n > 0) {
    Keyframe last = curve.keys().front();
    last.time = keyTime * static_cast<float>(n);
    curve.AddKey(last);
  }
  return curve;
}

std::shared_ptr<AnimationClip> PoseClip(const std::string& name, const std::vector<PartMotion>& motions, float keyTime,
                                        bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->loop = loop;
  for (const PartMotion& m : motions)
    clip->SetCurve(AnimatedProperty::LocalRotationZ(TargetPath(m.part)), PoseCurve(m.angles, keyTime, loop));
  return clip;
}

struct PoseSpec {
  int32_t id;
  const char* name;
  std::vector<PartMotion> motions;
  std::vector<PartHold> holds;
  float keyTime;
  bool loop;
  bool extra;
};

// Pose strengths. A leg that carries the body in a pose must land on its target every step;
// arms and head only show the pose.
constexpr float kLegPoseForce = 50.0f;
constexpr float kArmPoseForce = 15.0f;
constexpr float kZombieArmForce = 40.0f;
// A stepping body keeps its torso upright at every step it has a foot down: the legs swing
// from the torso, so a torso that pitches takes the legs' swing with it.
constexpr float kStepTorsoForce = 50.0f;
// The jump crouches slowly and shallowly, so that both feet stay down until the push; the
// push lifts the feet about a unit, a height the body lands from on its feet.
constexpr float kCrouchForce = 30.0f;
constexpr float kJumpForce = 25.0f;

// A stepping gait: the keys of the front leg over one cycle; the back leg runs half a cycle
// behind. Thighs swing about the hip (positive is forward). A foot stays down for two thirds
// of the cycle, its lower leg straight under it, and is lifted on the way forward by folding
// the lower leg back, so that one foot always bears the body. Each arm swings with the
// opposite leg.
struct Gait {
  std::vector<float> thigh, shin;
  float armShare;
  float elbow;
};

std::vector<PartMotion> Stepping(const Gait& gait, float legForce, float armForce) {
  auto half = [](const std::vector<float>& keys) {
    std::vector<float> shifted(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) shifted[k] = keys[(k + keys.size() / 2) % keys.size()];
    return shifted;
  };
  auto arm = [&gait](const std::vector<float>& thigh, float bend) {
    std::vector<float> keys(thigh);
    for (float& a : keys) a = a * gait.armShare + bend;
    return keys;
  };
  std::vector<float> backThigh = half(gait.thigh);
  return {{kUpperLegFront, gait.thigh, legForce},         {kLowerLegFront, gait.shin, legForce},
          {kUpperLegBack, backThigh, legForce},           {kLowerLegBack, half(gait.shin), legForce},
          {kUpperArmFront, arm(backThigh, 0), armForce},  {kLowerArmFront, arm(backThigh, gait.elbow), armForce},
          {kUpperArmBack, arm(gait.thigh, 0), armForce},  {kLowerArmBack, arm(gait.thigh, gait.elbow), armForce}};
}

std::vector<PoseSpec> PoseSpecs() {
  const Gait walk{{20, 10, 0, -10, -20, 0}, {20, 10, 0, -10, -50, -70}, 0.8f, 20};
  const Gait run{{30, 15, 0, -15, -30, 0}, {30, 15, 0, -15, -60, -90}, 1.0f, 60};
  // A zombie shambles: shorter, stiffer steps than a walk, its arms out in front, each
  // raised and brought down hard once a step, so that its hands strike what it walks into.
  const Gait shamble{{15, 8, 0, -8, -15, 0}, {15, 8, 0, -8, -40, -60}, 0.0f, 0};
  std::vector<PartMotion> zombieWalk = Stepping(shamble, kLegPoseForce, kArmPoseForce);
  const std::vector<float> strike{140, 140, 60, 60, 90, 120}, strikeBack{60, 90, 120, 140, 140, 60};
  for (PartMotion& m : zombieWalk) {
    if (m.part == kUpperArmFront) m.angles = strike;
    if (m.part == kUpperArmBack) m.angles = strikeBack;
    if (m.part == kLowerArmFront || m.part == kLowerArmBack) m.angles = {0};
    if (!IsLeg(m.part)) m.force = kZombieArmForce;
  }
  return {
      {kWalk, "Walk", Stepping(walk, kLegPoseForce, kArmPoseForce), {{kTorso, kStepTorsoForce}}, 0.12f, true, false},
      {kSit, "Sit", {{kUpperLegFront, {90}, kArmPoseForce}, {kUpperLegBack, {90}, kArmPoseForce},
                     {kLowerLegFront, {0}, kArmPoseForce}, {kLowerLegBack, {0}, kArmPoseForce}}, {}, 0.2f, false, true},
      {kJump, "Jump", {{kUpperLegFront, {0, 30}, kCrouchForce}, {kUpperLegBack, {0, 30}, kCrouchForce},
                       {kLowerLegFront, {0, -30}, kCrouchForce}, {kLowerLegBack, {0, -30}, kCrouchForce},
                       {kUpperArmFront, {-30}, kArmPoseForce}, {kUpperArmBack, {-30}, kArmPoseForce}},
       {{kTorso, kStepTorsoForce}}, 0.5f, false, false},
      {kFall, "Fall", {{kUpperArmFront, {150, 170}, kArmPoseForce}, {kUpperArmBack, {170, 150}, kArmPoseForce}}, {},
       0.25f, true, false},
      {kHandsUp, "Hands up", {{kUpperArmFront, {170}, kArmPoseForce}, {kUpperArmBack, {170}, kArmPoseForce},
                              {kLowerArmFront, {170}, kArmPoseForce}, {kLowerArmBack, {170}, kArmPoseForce}}, {},
       0.2f, false, true},
      {kGetUpFaceDown, "Get up", {{kUpperLegFront, {60}, kArmPoseForce}, {kUpperLegBack, {60}, kArmPoseForce},
                                  {kLowerLegFront, {-20}, kArmPoseForce}, {kLowerLegBack, {-20}, kArmPoseForce}}, {},
       0.3f, false, false},
      {kGetUpFaceUp, "Get up on the back", {{kUpperLegFront, {40}, kArmPoseForce}, {kUpperLegBack, {40}, kArmPoseForce}},
       {}, 0.3f, false, false},
      {kZombieWalk, "Zombie walk", zombieWalk, {{kTorso, kStepTorsoForce}}, 0.18f, true, false},
      {kShock, "Electrocuted", {{kUpperArmFront, {120, 60}, kArmPoseForce}, {kUpperArmBack, {60, 120}, kArmPoseForce},
                                {kHead, {10, -10}, kArmPoseForce}}, {}, 0.05f, true, false},
      {kAgony, "Agony", {{kUpperArmFront, {60, 40}, kArmPoseForce}, {kUpperArmBack, {40, 60}, kArmPoseForce},
                         {kLowerArmFront, {120}, kArmPoseForce}, {kLowerArmBack, {120}, kArmPoseForce}}, {}, 0.6f, true,
       false},
      {kSinking, "Sinking", {{kUpperArmFront, {160, 120}, kArmPoseForce}, {kUpperArmBack, {120, 160}, kArmPoseForce}}, {},
       0.4f, true, false},
      // Knees well bent and shins back, so that the feet stay planted and the body grounded.
      {kCrouch, "Crouch", {{kUpperLegFront, {0, 70}, kCrouchForce}, {kUpperLegBack, {0, 70}, kCrouchForce},
                           {kLowerLegFront, {0, -100}, kCrouchForce}, {kLowerLegBack, {0, -100}, kCrouchForce}},
       {{kTorso, kStepTorsoForce}}, 0.4f, false, true},
      {kBurning, "Burning", {{kUpperArmFront, {150, 40}, kArmPoseForce}, {kUpperArmBack, {40, 150}, kArmPoseForce},
                             {kLowerArmFront, {170, 60}, kArmPoseForce}, {kLowerArmBack, {60, 170}, kArmPoseForce},
                             {kHead, {-15, 15}, kArmPoseForce}}, {}, 0.15f, true, false},
      {kAim, "Aim", {{kUpperArmFront, {90}, kArmPoseForce}, {kLowerArmFront, {90}, kArmPoseForce},
                     {kUpperArmBack, {80}, kArmPoseForce}, {kLowerArmBack, {100}, kArmPoseForce}}, {}, 0.2f, false, true},
      {kAimOneHand, "Aim with one hand", {{kUpperArmFront, {90}, kArmPoseForce}, {kLowerArmFront, {90}, kArmPoseForce}},
       {}, 0.2f, false, false},
      {kWrithe, "Writhe", {{kUpperArmFront, {30, 10}, kArmPoseForce}, {kUpperArmBack, {10, 30}, kArmPoseForce},
                           {kLowerArmFront, {140}, kArmPoseForce}, {kLowerArmBack, {140}, kArmPoseForce},
                           {kHead, {25, 10}, kArmPoseForce}}, {}, 0.5f, true, false},
      {kPoint, "Point", {{kUpperArmFront, {100}, kArmPoseForce}, {kLowerArmFront, {100}, kArmPoseForce}}, {}, 0.2f,
       false, true},
      {kThink, "Think", {{kUpperArmFront, {20}, kArmPoseForce}, {kLowerArmFront, {160}, kArmPoseForce},
                         {kHead, {10}, kArmPoseForce}}, {}, 0.2f, false, true},
      {kWave, "Wave", {{kUpperArmFront, {150}, kArmPoseForce}, {kLowerArmFront, {20, 60}, kArmPoseForce}}, {}, 0.3f,
       true, true},
      {kRun, "Run", Stepping(run, kLegPoseForce, kArmPoseForce), {{kTorso, kStepTorsoForce}}, 0.08f, true, true},
      {kCough, "Cough", {{kUpperArmFront, {130}, kArmPoseForce}, {kLowerArmFront, {140}, kArmPoseForce},
                         {kHead, {15, 5}, kArmPoseForce}}, {}, 0.3f, true, false},
  };
}

HumanoidBehaviour::AnimatedPart& EntryFor(HumanoidBehaviour::Animation& pose, LivingPart* part) {
  for (HumanoidBehaviour::AnimatedPart& entry : pose.animatedParts)
    if (entry.livingPart.get() == part) return entry;
  HumanoidBehaviour::AnimatedPart& entry = pose.animatedParts.emplace_back();
  entry.livingPart = part;
  return entry;
}

void FillPose(HumanoidBehaviour::Animation& entry, const PoseSpec& pose, Built& built) {
  entry.animationName = pose.name;
  entry.isExtraAnimation = pose.extra;
  for (const PartMotion& m : pose.motions) {
    HumanoidBehaviour::AnimatedPart& part = EntryFor(entry, built.motors[m.part]);
    part.isAnimated = true;
    part.isChangeAnimationForce = true;
    part.animationForce = m.force;
  }
  for (const PartHold& h : pose.holds) {
    HumanoidBehaviour::AnimatedPart& part = EntryFor(entry, built.motors[h.part]);
    part.balancingForce = h.balancingForce;
    part.isChangeLimits = h.limits;
    part.jointLimitsMin = h.min;
    part.jointLimitsMax = h.max;
    part.bruiseThreshold = h.bruiseThreshold;
  }
}

void BuildPoses(GameObject& root, HumanoidBehaviour* body, Built& built) {
  auto* holder = GameObject::Create("Targets", root.transform());
  for (int i = 0; i < kPartCount; ++i) {
    auto* target = GameObject::Create(kParts[static_cast<size_t>(i)].name, holder->transform());
    built.targets[i] = target->transform();
    built.motors[i]->target = target->transform();
  }
  auto controller = std::make_shared<AnimatorController>();
  std::vector<PartMotion> rest;
  for (int i = 0; i < kPartCount; ++i) rest.push_back({i, {0}, 0.0f});
  int idle = controller->AddState("Idle", PoseClip("Idle", rest, 0.1f, false));
  controller->AddParameter("Idle", AnimatorParameterType::Trigger);
  controller->AddAnyStateTransition(idle).When(AnimatorConditionMode::If, "Idle");
  body->animations.assign(kPoseCount, HumanoidBehaviour::Animation{});
  for (const PoseSpec& pose : PoseSpecs()) {
    int state = controller->AddState(pose.name, PoseClip(pose.name, pose.motions, pose.keyTime, pose.loop));
    controller->AddParameter(pose.name, AnimatorParameterType::Trigger);
    controller->AddAnyStateTransition(state).When(AnimatorConditionMode::If, pose.name);
    FillPose(body->animations[static_cast<size_t>(pose.id)], pose, built);
  }
  auto* animator = root.AddComponent<Animator>();
  animator->controller = controller;
  body->animator = animator;
  body->jumpForce = kJumpForce;
  body->walkAnimationID = kWalk;
  body->runAnimationID = kRun;
  body->sitAnimationID = kSit;
  body->zombieWalkAnimationID = kZombieWalk;
  body->electrickShockAnimationID = kShock;
  body->sinkingAnimationID = kSinking;
  body->agonyAnimationIDs = {kAgony, kWrithe};
  // A body that walks or runs leaves the ground between steps without falling.
  body->ignoredAnimationsIDs = {kSit, kSinking, kWalk, kRun, kZombieWalk};
}

// Faces over the head: each a small drawn sprite shown while its emote runs. The fighting
// mode shows 1, 2 and 7 on a hit victim, 4 on a badly hurt one and 5 on a winner.
void BuildEmotes(GameObject& head, game::HumanoidEmoteController* emotes) {
  struct Face {
    const char* name;
    int mouthRow;
    bool open;
    bool closedEyes;
    bool brows;
  };
  const Face faces[] = {{"Smile", 3, false, false, false}, {"Pain", 3, true, false, false},
                        {"Scream", 2, true, false, false}, {"Sleep", 3, false, true, false},
                        {"Dazed", 4, true, true, false},   {"Smug", 3, false, true, true},
                        {"Angry", 3, false, false, true},  {"Wince", 2, true, true, true}};
  for (const Face& face : faces) {
    auto* object = GameObject::Create(face.name, head.transform());
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = PaintItemSprite(12, 12, [face](int x, int y) {
      bool eye = y == 7 && (x == 7 || x == 10) && !face.closedEyes;
      bool closedEye = face.closedEyes && y == 7 && (x >= 6 && x <= 8);
      bool brow = face.brows && y == 9 && (x == 6 || x == 7 || x == 10 || x == 11);
      bool mouth = y == face.mouthRow && x >= 7 && x <= 10;
      bool openMouth = face.open && y == face.mouthRow + 1 && x >= 8 && x <= 9;
      return eye || closedEye || brow || mouth || openMouth ? Color{0.1f, 0.06f, 0.05f, 1} : Color::clear();
    });
    renderer->sortingOrder = kParts[kHead].order * 2 + 2;
    object->SetActive(false);
    game::HumanoidEmoteController::Emote emote;
    emote.name = face.name;
    emote.emoteObject = object;
    emote.keepOnDeath = std::string(face.name) == "Sleep";
    emotes->emotes.push_back(emote);
  }
  game::HumanoidEmoteController::Emote stop;
  stop.name = "No emote";
  stop.isStopEmote = true;
  emotes->emotes.push_back(stop);
}

// The fighting mode drives the front arm pair first, then the back one.
void WireFighter(game::BerserkModBehaviour* fighter, const Built& built) {
  fighter->arms = {built.motors[kUpperArmFront], built.motors[kLowerArmFront], built.motors[kUpperArmBack],
                   built.motors[kLowerArmBack]};
  fighter->runAnimationID = kRun;
  fighter->tactisalSitAnimationID = kCrouch;
  fighter->tacticalAimAnimationIDs = {kAim, kAimOneHand};
  // A crouching shooter's recoil and swinging arms tip it onto its thighs, which knocks it
  // out; it shoots standing.
  fighter->chanceToTacticalSit = 0;
}

// The kind of wearer each part is for the clothes' wear tables, and the parts a cloth put on
// it dresses along: a shirt its sleeves, trousers both legs down to the ankles.
int32_t WearableKindOf(int i) {
  switch (i) {
    case kHead: return kWearHead;
    case kTorso: return kWearTorso;
    case kUpperArmBack: case kUpperArmFront: return kWearUpperArm;
    case kLowerArmBack: case kLowerArmFront: return kWearLowerArm;
    case kUpperLegBack: case kUpperLegFront: return kWearUpperLeg;
    default: return kWearLowerLeg;
  }
}

std::vector<int> DressedAlong(int i) {
  switch (i) {
    case kTorso: return {kUpperArmBack, kUpperArmFront, kLowerArmBack, kLowerArmFront};
    case kUpperArmBack: return {kLowerArmBack};
    case kUpperArmFront: return {kLowerArmFront};
    case kUpperLegBack: return {kLowerLegBack, kUpperLegFront, kLowerLegFront};
    case kUpperLegFront: return {kLowerLegFront, kUpperLegBack, kLowerLegBack};
    default: return {};
  }
}

void AddWearables(Built& built) {
  std::array<game::WearableBehaviour*, kPartCount> wearables{};
  for (int i = 0; i < kPartCount; ++i) {
    auto* wearable = built.objects[i]->AddComponent<game::WearableBehaviour>();
    wearable->id = WearableKindOf(i);
    wearable->physicalBehaviour = built.objects[i]->GetComponent<game::PhysicalBehaviour>();
    wearables[i] = wearable;
  }
  for (int i = 0; i < kPartCount; ++i)
    for (int child : DressedAlong(i)) wearables[i]->childs.emplace_back(wearables[child]);
}

// Each hand ends in a collider that stays off until the arm turns zombie; then its blows
// infect. The head and the torso carry the bites that burst while the body turns.
void AddZombieParts(Built& built) {
  for (int i : {kLowerArmBack, kLowerArmFront}) {
    auto* hand = built.objects[i]->AddComponent<CircleCollider2D>();
    hand->SetRadius(3 * kPx);
    hand->SetOffset({0, -6 * kPx});
    hand->SetEnabled(false);
    built.nodes[i]->zombieHandCollider = hand;
  }
  built.nodes[kLowerArmBack]->otherZombieHand = built.nodes[kLowerArmFront];
  built.nodes[kLowerArmFront]->otherZombieHand = built.nodes[kLowerArmBack];
  const std::array<std::pair<int, Vec2>, 3> bites{{{kHead, {2, -2}}, {kTorso, {-2, 5}}, {kTorso, {3, -6}}}};
  for (const auto& [part, at] : bites) {
    auto* object = GameObject::Create("Bite", built.objects[part]->transform());
    object->transform()->SetLocalPosition({at.x * kPx, at.y * kPx, 0});
    auto* point = object->AddComponent<game::WoundPoint>();
    point->woundBehaviour = built.objects[part]->GetComponent<game::WoundBehaviour>();
    point->woundRadius = {{2, 2}, {3, 2}};
    point->criticalWoundRadius = {{1, 1}};
    built.nodes[part]->woundPoints.emplace_back(point);
  }
}

}  // namespace

void BuildHuman(GameObject& root, const HumanLook& look) {
  auto* body = root.AddComponent<HumanoidBehaviour>();
  // Any human can be set to fight and join a team from its menu.
  auto* fighter = root.AddComponent<game::BerserkModBehaviour>();
  fighter->humanoidBehaviour = body;
  body->berserkModBehaviour = fighter;
  Built built;
  BuildPart(root, kParts[kTorso], kTorso, body, built, look);
  // The limbs come into the world under a holder inside the torso, so that whatever the
  // spawner does to the torso (mirroring it) reaches the whole body; each part leaves the
  // holder at its start, and the holder goes shortly after.
  auto* holder = GameObject::Create("Parts", root.transform());
  body->extraParents.emplace_back(holder);
  for (int i = 1; i < kPartCount; ++i) {
    const PartSpec& spec = kParts[static_cast<size_t>(i)];
    auto* object = GameObject::Create(spec.name, holder->transform());
    object->transform()->SetLocalPosition({spec.centre.x * kPx, spec.centre.y * kPx, 0});
    BuildPart(*object, spec, i, body, built, look);
  }
  // The head is the main part: the body lives and dies with it, and the torso hangs from it.
  for (int i = 1; i < kPartCount; ++i) JoinToParent(kParts[static_cast<size_t>(i)], i, built);
  MakeBurstable(*built.objects[kHead]);
  BalanceLegs(built);
  StiffenLegs(built);
  BindDragging(body, built);
  built.motors[kHead]->getRotationFrom = root.transform();
  // Getting up ends once the torso stands within 15 degrees of upright; ended earlier, full
  // balance would fling a body that still lies half down.
  built.motors[kHead]->getUpAngles = {345.0f, 15.0f};
  for (int i = 0; i < kPartCount; ++i) {
    body->bodyParts.emplace_back(built.objects[i]->GetComponent<Collider2D>());
    body->bodyPartsBeh.emplace_back(built.motors[i]);
    if (IsFoot(i)) body->foots.emplace_back(built.motors[i]);
  }
  body->mainLivingBehaviour = built.livings[kHead];
  body->mainLivingPart = built.motors[kHead];
  body->armsToControl = {built.motors[kUpperArmFront], built.motors[kUpperArmBack]};
  auto* blood = root.AddComponent<game::LivingBleedingSystem>();
  body->bleedingSystem = blood;
  blood->mainLivingBehaviour = built.livings[kHead];
  blood->humanoidBehaviour = body;
  auto* emotes = root.AddComponent<game::HumanoidEmoteController>();
  emotes->humanoidBehaviour = body;
  body->emoteController = emotes;
  built.livings[kHead]->emoteController = emotes;
  built.livings[kHead]->hurtEmoteID = 1;
  body->fallingEmoteID = 2;
  body->agonyEmoteID = 1;
  BuildEmotes(*built.objects[kHead], emotes);
  AddHands(built);
  WireFighter(fighter, built);
  AddWearables(built);
  AddZombieParts(built);
  MakeOneItem(root, built);
  BuildPoses(root, body, built);
  body->controlSprite = root.GetComponent<SpriteRenderer>()->sprite;
}

namespace {

// The catalogue picture: the whole figure standing.
std::shared_ptr<Sprite> HumanIcon() {
  return PaintItemSprite(14, 34, [](int x, int y) {
    if (y >= 28 && x >= 4 && x < 10) return kSkin;
    if (y >= 16 && y < 28 && x >= 2 && x < 12) return kShirt;
    if (y < 16 && (x >= 3 && x < 6 || x >= 8 && x < 11)) return kTrousers;
    return Color::clear();
  });
}

}  // namespace

void RegisterHumans() {
  Templates::Register(kHuman, [](GameObject& root) { BuildHuman(root, HumanLook{}); });
  AddCatalogueItem(kHumanId, kHuman, "A human. Tap twice for poses, emotes and player control.", HumanIcon(),
                   game::ItemCategory::Entity);
}

}  // namespace content
