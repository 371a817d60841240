#pragma once
#include <memory>
#include <string>
#include <vector>

#include "../support/SandboxFixture.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/living/Bone.h"
#include "game/living/EntityConnection.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/HumanoidEmoteController.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/LivingPart.h"
#include "game/living/WoundBehaviour.h"

namespace game::testing {

// A small body built as a template and spawned, so every part's components meet each
// other at creation as they do in the game:
//   "Body"    HumanoidBehaviour and LivingBleedingSystem, main part "Torso", a pose table of
//             21 empty poses
//   "Torso"   at the given point; "Arm" hangs from it and "Hand" from the arm
// The arm and the hand hang on hinges with limits (-30, 60) that can break, and the part
// graph links torso, arm and hand on both sides of each link.
// Each part is a weightless 1 x 1 box drawn with a 16 x 16 skin picture (opaque `skin`), with a
// bone picture of 16 x 16 (opaque `bone`, its left column transparent), and the
// PhysicalBehaviour, LivingBehaviour, LivingPart and WoundBehaviour of a body part.
class BodyFixture : public SandboxFixture {
 protected:
  static constexpr int kSize = 16;
  // Colours a texture stores exactly.
  static inline const engine::Color kSkin = engine::Color32(230, 178, 153, 255);
  static inline const engine::Color kBone = engine::Color32(242, 242, 230, 255);
  static inline const engine::Color kBlood = engine::Color32(153, 0, 0, 255);

  struct Body {
    HumanoidBehaviour* body = nullptr;
    LivingBleedingSystem* blood = nullptr;
    std::vector<LivingBehaviour*> parts;  // torso, arm, hand
    std::vector<EntityConnection*> nodes;
    LivingBehaviour* torso() const { return parts[0]; }
    LivingBehaviour* arm() const { return parts[1]; }
    LivingBehaviour* hand() const { return parts[2]; }
  };

  void TearDown() override;

  static std::shared_ptr<engine::Sprite> Picture(engine::Color color, bool holeOnLeft = false);
  // `beforeSpawn` may change the template's parts (names Torso, Arm, Hand) first.
  Body SpawnBody(engine::Vec2 at, const std::function<void(engine::GameObject& root)>& beforeSpawn = {});
  // A collision as the engine delivers it, seen from `part`, with `points` contact
  // points of `impulse` at `at`.
  // An emote table of `count` entries, each with a face object of its own, on the body,
  // reached from the main part as in the game.
  static HumanoidEmoteController* AddFaces(const Body& body, int count);
  static engine::Collision2D Impact(engine::GameObject* other, engine::Vec2 at, float impulse, int points = 1);

  int templates = 0;
};

}  // namespace game::testing
