#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// A map's keypad lock: a press asks for the code through the modal dialogue; the right
// code, in any letter case, raises the access event.
class CodelockBehaviour : public engine::Behaviour {
 public:
  using OnAccesGranted = engine::BoundEvent;

  std::string dialogueText;
  std::string rightPassword;
  engine::Ref<engine::Text> informationText;
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClip::Ptr rightPasswordSound;
  engine::AudioClip::Ptr wrongPasswordSound;
  std::string popupDialogueText;
  bool noPasswordRequired = false;
  OnAccesGranted onAccesGranted;

  static void Reflect(engine::ComponentType& t);

  // A press on the lock (the pointer routes it here).
  void OnPress();
  engine::Routine ValidatePassword();
  void PopupDialogue();

 private:
  void Say(const std::string& text);
  void Play(const engine::AudioClip::Ptr& clip);
};

}  // namespace game
