/*
 * Holds the state of one blade edit and the page that covers it. MeleeEditor refers to the
 * controls, the chosen collider with its list cell, and the object being edited, and turns the
 * settings into MeleeData on request. The lock screen keeps no blade state of its own and asks
 * MeleeEditor whether a blade exists when it is enabled.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/ModItemData.h"

namespace game {

class SharpBehaviour;

// The item editor's blade settings: the stab angle or any angle, the damage and the
// grip, and which one of the hand-made colliders is the blade.
class MeleeEditor : public engine::Behaviour {
 public:
  enum class BladeColliderType : int32_t { Box = 0, Circle = 1 };
  // Keeps the grip marker at its own depth; GetMeleeData drops z, so this does not reach the grip
  // point.
  static constexpr float kMarkerDepth = -3.0f;

  std::vector<engine::Ref<engine::GameObject>> meleeSettings;
  engine::Ref<engine::GameObject> stabAnglePreview;
  engine::Ref<engine::Slider> stabAngleSlider;
  engine::Ref<engine::Toggle> anyAngleToggle;
  engine::Ref<engine::InputField> damageInputField;
  std::vector<engine::Ref<engine::GameObject>> stabAngleSettingsGroup;
  engine::Ref<engine::GameObject> grabPointPreview;
  engine::Ref<engine::Collider2D> meleeCollider;
  // Tells RemoveCollider which list to search, so it must match the collider's real kind.
  BladeColliderType currentBladeType = BladeColliderType::Box;
  engine::Ref<engine::GameObject> currentCell;
  // Origin for the grip point; without it GetMeleeData leaves the grip at its default.
  engine::Ref<engine::Transform> editTarget;
  bool isEditingMelee = false;

  static void Reflect(engine::ComponentType& t);

  bool HasBladeCollider() const { return static_cast<bool>(meleeCollider); }
  engine::Collider2D* MeleeCollider() const { return meleeCollider.get(); }

  void StartEdit(const SharpBehaviour* sharp, engine::Transform* target);
  void StartEditByData(const MeleeData& data, engine::Transform* target);
  void SetMeleeSettingsActive(bool value);
  MeleeData GetMeleeData() const;
  void SetMeleeCollider(engine::Collider2D* collider, engine::GameObject* cell, BladeColliderType type);
  void RemoveCollider();
  void OnChangedStabAngle();
  void OnChangedAnyAngle(bool value);
  void SetPreviews(bool value);
};

// The melee page's cover: locked until a blade collider exists.
class MeleeEditorLockScreen : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> lockScreen;
  engine::Ref<engine::GameObject> workScreen;
  engine::Ref<MeleeEditor> meleeEditor;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
