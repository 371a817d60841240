/*
 * Builds the small test body used by the living tests: a torso, an arm and a hand joined in a
 * chain, each with its collider, picture, bone and wound parts. The body is assembled as a
 * template, optionally extended by the caller, then copied into the scene, and the returned
 * pointers refer to the copy. Further helpers give a finished body a set of faces or make up a
 * collision without running physics.
 */
#include "BodyFixture.h"

#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Settings.h"

namespace game::testing {

// These settings are static, so a test that turns one on would otherwise affect the tests after
// it.
void BodyFixture::TearDown() {
  Settings::isGoreEnabled = false;
  Settings::isBrellowsDisableCollisionAfterDeath = false;
  SandboxFixture::TearDown();
}

std::shared_ptr<engine::Sprite> BodyFixture::Picture(engine::Color color, bool holeOnLeft) {
  auto tex = *engine::Texture2D::Create(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) tex->SetPixel(x, y, holeOnLeft && x == 0 ? engine::Color::clear() : color);
  tex->Apply(false);
  // At kSize pixels per unit the sprite covers one unit each way, the same as the part's collider.
  return engine::Sprite::Create(tex, engine::Rect(0, 0, kSize, kSize), {0.5f, 0.5f}, kSize);
}

BodyFixture::Body BodyFixture::SpawnBody(engine::Vec2 at,
                                         const std::function<void(engine::GameObject& root)>& beforeSpawn) {
  // The counter gives each template its own name, so one test can spawn several bodies.
  engine::GameObject* root = engine::Templates::CreateRoot("BodyFixture.Body" + std::to_string(templates++));
  auto* body = root->AddComponent<HumanoidBehaviour>();
  auto* blood = root->AddComponent<LivingBleedingSystem>();
  body->bleedingSystem = blood;
  body->animations.resize(21);
  std::vector<LivingBehaviour*> parts;
  std::vector<EntityConnection*> nodes;
  const char* names[] = {"Torso", "Arm", "Hand"};
  for (int i = 0; i < 3; ++i) {
    auto* go = engine::GameObject::Create(names[i], root->transform());
    // Parts stand 1.5 apart and are one unit wide, so for x = 0 they sit at 0, 1.5 and 3 with gaps
    // of 0.5 between them.
    go->transform()->SetLocalPosition({at.x + 1.5f * i, at.y, 0});
    // Weightless: the parts stay where a test put them.
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    auto* collider = go->AddComponent<engine::BoxCollider2D>();
    collider->SetSize({1, 1});
    go->AddComponent<engine::SpriteRenderer>()->sprite = Picture(kSkin);
    auto* boneObject = engine::GameObject::Create("Bone", go->transform());
    auto* boneRenderer = boneObject->AddComponent<engine::SpriteRenderer>();
    boneRenderer->sprite = Picture(kBone, true);
    auto* bone = boneObject->AddComponent<Bone>();
    bone->spriteRenderer = boneRenderer;
    go->AddComponent<PhysicalBehaviour>()->materialType = MaterialType::Flesh;
    auto* living = go->AddComponent<LivingBehaviour>();
    auto* part = go->AddComponent<LivingPart>();
    part->humanBeh = body;
    auto* wounds = go->AddComponent<WoundBehaviour>();
    wounds->bone = bone;
    wounds->woundColor = kBlood;
    auto* node = go->AddComponent<EntityConnection>();
    node->humanoidBehaviour = body;
    if (i > 0) {
      // Each link is listed on both of its parts, with the child's hinge.
      auto* hinge = go->AddComponent<engine::HingeJoint2D>();
      // The current part is pushed onto the lists only at the end of the loop, so back() is still
      // the previous one. This joins the arm to the torso and the hand to the arm.
      hinge->SetConnectedBody(parts.back()->GetComponent<engine::Rigidbody2D>());
      hinge->SetUseLimits(true);
      hinge->SetLimits({-30, 60});
      part->connectedJoint = hinge;
      part->canBreak = true;
      nodes.back()->connectedJoints.push_back(hinge);
      nodes.back()->connections.push_back(node);
      node->connectedJoints.push_back(hinge);
      node->connections.push_back(nodes.back());
      parts.back()->childParts.push_back(living);
    }
    nodes.push_back(node);
    parts.push_back(living);
    body->bodyParts.push_back(collider);
    body->bodyPartsBeh.push_back(part);
  }
  body->mainLivingBehaviour = parts[0];
  blood->mainLivingBehaviour = parts[0];
  blood->humanoidBehaviour = body;
  body->mainLivingPart = parts[0]->GetComponent<LivingPart>();
  // Called on the finished template before it is copied, so components added here are part of the
  // spawned body.
  if (beforeSpawn) beforeSpawn(*root);

  engine::GameObject* copy = engine::Instantiate(root);
  Body out;
  out.body = copy->GetComponent<HumanoidBehaviour>();
  out.blood = copy->GetComponent<LivingBleedingSystem>();
  // Going through the names in the outer loop keeps the results in the order torso, arm, hand,
  // whatever order the children are in.
  for (const char* name : names)
    for (engine::Transform* child : copy->transform()->children())
      if (child->gameObject()->name == name) {
        out.parts.push_back(child->GetComponent<LivingBehaviour>());
        out.nodes.push_back(child->GetComponent<EntityConnection>());
      }
  StepFrames(1);
  return out;
}

// Works on a body that is already spawned. Each face object starts hidden, and the controller is
// registered with both the body and its torso.
HumanoidEmoteController* BodyFixture::AddFaces(const Body& b, int count) {
  auto* emotes = b.body->gameObject()->AddComponent<HumanoidEmoteController>();
  emotes->humanoidBehaviour = b.body;
  for (int i = 0; i < count; ++i) {
    HumanoidEmoteController::Emote emote;
    emote.name = "Face " + std::to_string(i);
    emote.emoteObject = engine::GameObject::Create(emote.name, b.body->transform());
    emote.emoteObject->SetActive(false);
    emotes->emotes.push_back(emote);
  }
  b.body->emoteController = emotes;
  b.torso()->emoteController = emotes;
  return emotes;
}

engine::Collision2D BodyFixture::Impact(engine::GameObject* other, engine::Vec2 at, float impulse, int points) {
  engine::Collision2D collision;
  collision.gameObject = other;
  // Contacts lie 0.1 apart along x and each carries the full impulse, so three points of 10 add up
  // to 30. Zero points leave the contact list empty.
  for (int i = 0; i < points; ++i) {
    engine::ContactPoint2D contact;
    contact.point = {at.x + 0.1f * i, at.y};
    contact.normalImpulse = impulse;
    collision.contacts.push_back(contact);
  }
  return collision;
}

}  // namespace game::testing
