#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/core/ModItemData.h"

namespace game {

class WeaponBehaviour;

// The item editor's firearm settings: handles for the muzzle, the shell ejection point,
// the grip and the attachment slots over the item, six numbers and a custom shot sound
// with a preview. Positions are kept as offsets from the item's world position.
class WeaponEditor : public engine::Behaviour {
 public:
  static constexpr float kHandleDepth = -3.0f;

  engine::Ref<engine::Transform> barrelPoint;
  engine::Ref<engine::Transform> shellPoint;
  engine::Ref<engine::Transform> grabPoint;
  engine::Ref<engine::GameObject> weaponOptionsButton;
  engine::Ref<engine::GameObject> attachmentsOptionsButton;
  engine::Ref<engine::InputField> bulletPerShotField;
  engine::Ref<engine::InputField> spreadField;
  engine::Ref<engine::InputField> recoilField;
  engine::Ref<engine::InputField> cooldownField;
  engine::Ref<engine::InputField> damageField;
  engine::Ref<engine::InputField> penetrationField;
  std::vector<engine::Ref<engine::Transform>> attachmentPoints;
  engine::Ref<engine::GameObject> playAudioButton;
  engine::Ref<engine::GameObject> stopAudioButton;
  engine::Ref<engine::Slider> shotSoundSlider;
  std::string shootSoundPath;
  engine::AudioClip::Ptr loadedShootSound;
  bool isCustomShotAudioLoaded = false;
  engine::Coroutine sliderCoroutine;

  static void Reflect(engine::ComponentType& t);

  void InitializeWeapon(WeaponBehaviour* weapon, engine::Transform* target);
  void LoadDataConfiguration(const ModItemData& modData, const WeaponData& data, engine::Transform* target);
  void GetWeaponData(WeaponData& data, const engine::Transform* weaponTransform) const;
  void EditWeapon(WeaponBehaviour* weapon);
  void SetMovablePoints(bool value);
  void SetWeaponOptionsActive(bool value);
  void SetAttachmentPointsActive(bool value);
  void InitializeFields(const WeaponBehaviour* weapon);

  void LoadShootSound();
  void PlayShotSound();
  void StopShotSound();
  // Takes the sound of a picked file; a file that does not load keeps the previous one.
  void LoadShootAudio(const std::string& path);
  void OnShootAudioLoaded(engine::Result<engine::AudioClip::Ptr> loaded);

 private:
  engine::Routine SoundSlider(engine::Ref<engine::Slider> slider, engine::AudioClip::Ptr clip);
  engine::Routine SliderToZero(engine::Ref<engine::Slider> slider);
  bool IsPreviewPlaying() const;
};

}  // namespace game
