/*
 * Moves a firearm's settings between the weapon object, the saved WeaponData and a form with
 * draggable handles. InitializeWeapon fills the form from a template and LoadDataConfiguration
 * from saved data; GetWeaponData reads it back, and EditWeapon goes through that to change the
 * weapon. A custom shot sound comes from the file picker or the saved data, and
 * isCustomShotAudioLoaded decides whether it is exported. The preview has one slider and one
 * coroutine handle, so starting or stopping it first ends the routine before.
 */
#include "game/editors/WeaponEditor.h"

#include "engine/base/Log.h"
#include "engine/object/Time.h"
#include "engine/platform/Platform.h"
#include "game/core/AudioManager.h"
#include "game/core/Thing.h"
#include "game/core/Utility.h"
#include "game/editors/ItemEditor.h"
#include "game/items/weapons/WeaponBehaviour.h"

namespace game {

namespace {

constexpr double kStopDelay = 0.25;
constexpr float kSlideBackSeconds = 0.3f;
constexpr float kSpareHandleStep = 0.3f;

// A missing handle or item gives a zero offset, so the saved point falls on the item's origin.
engine::Vec2 Offset(const engine::Transform* handle, const engine::Transform* from) {
  if (!handle || !from) return {};
  engine::Vec3 d = handle->position() - from->position();
  return {d.x, d.y};
}

void Place(engine::Transform* handle, engine::Vec3 at) {
  if (handle) handle->SetPosition(at);
}

void SetLocalXY(engine::Transform* t, engine::Vec2 p) {
  if (t) t->SetLocalPosition({p.x, p.y, 0});
}

void Show(const engine::Ref<engine::GameObject>& go, bool value) {
  if (go) go->SetActive(value);
}

void Write(const engine::Ref<engine::InputField>& field, const std::string& text) {
  if (field) field->SetTextWithoutNotify(text);
}

std::string Whole(int value) { return std::to_string(value); }

// A missing field or text that does not parse is stored as 0 rather than refused.
int ReadWhole(const engine::Ref<engine::InputField>& field) {
  return field ? ItemEditor::ParseWhole(field->text()).value_or(0) : 0;
}

float ReadNumber(const engine::Ref<engine::InputField>& field) {
  return field ? ItemEditor::ParseNumber(field->text()).value_or(0.0f) : 0.0f;
}

}  // namespace

void WeaponEditor::Reflect(engine::ComponentType& t) {
  t.Op("LoadShootSound", &WeaponEditor::LoadShootSound);
  t.Op("PlayShotSound", &WeaponEditor::PlayShotSound);
  t.Op("StopShotSound", &WeaponEditor::StopShotSound);
  t.Op("SetAttachmentPointsActive", &WeaponEditor::SetAttachmentPointsActive);
}

void WeaponEditor::InitializeWeapon(WeaponBehaviour* weapon, engine::Transform* target) {
  if (!weapon || !target) return;
  engine::Vec3 origin = target->position();
  engine::Vec3 barrel = weapon->barrel ? weapon->barrel->localPosition() : engine::Vec3{};
  engine::Vec3 shell = weapon->sleeveParticle ? weapon->sleeveParticle->transform()->localPosition() : engine::Vec3{};
  auto* thing = weapon->gameObject()->GetComponent<Thing>();
  engine::Vec3 grip = thing && thing->grabPos ? thing->grabPos->localPosition() : engine::Vec3{};
  // Every handle stands in front of the item, where the pointer finds it first.
  auto placeInFront = [](engine::Transform* handle, engine::Vec3 at) {
    Place(handle, at);
    if (handle) handle->SetPosition({handle->position().x, handle->position().y, kHandleDepth});
  };
  // A local position is added to the item's world position as a plain offset: an item at (5, 2)
  // with its barrel at (1.5, 0.25) gets the handle at (6.5, 2.25). That matches the part only
  // where its parent is neither turned nor scaled.
  for (auto [handle, local] : {std::pair{barrelPoint.get(), barrel}, {shellPoint.get(), shell}, {grabPoint.get(), grip}})
    placeInFront(handle, origin + local);
  for (size_t i = 0; i < attachmentPoints.size(); ++i) {
    // A handle without a slot still gets a place of its own: index 2 starts at (0.6, 0.3) from the
    // item.
    bool slot = i < weapon->attachmentPositions.size() && weapon->attachmentPositions[i];
    // Handles the template has no slot for start in a row over the item.
    engine::Vec3 local = slot ? weapon->attachmentPositions[i]->localPosition()
                              : engine::Vec3{kSpareHandleStep * static_cast<float>(i), kSpareHandleStep, 0};
    placeInFront(attachmentPoints[i].get(), origin + local);
  }
  SetMovablePoints(true);
  SetWeaponOptionsActive(true);
  SetAttachmentPointsActive(false);
  // Has to follow SetMovablePoints(true), which would show the shell handle again.
  if (!weapon->sleeveParticle && shellPoint) shellPoint->gameObject()->SetActive(false);
  // A new firearm starts from its template's sound; a custom one is only kept for the
  // mod it was loaded for.
  isCustomShotAudioLoaded = false;
  loadedShootSound = weapon->audioClips.empty() ? nullptr : weapon->audioClips.front();
  InitializeFields(weapon);
}

void WeaponEditor::InitializeFields(const WeaponBehaviour* weapon) {
  if (!weapon) return;
  Write(bulletPerShotField, Whole(weapon->bulletsCount));
  Write(spreadField, Whole(weapon->maxSpreadAngle));
  Write(recoilField, ItemEditor::NumberText(weapon->recoilForce));
  Write(cooldownField, ItemEditor::NumberText(weapon->cooldown));
  Write(damageField, Whole(weapon->GetAverageDamage()));
  Write(penetrationField, ItemEditor::NumberText(weapon->lumbagoForce));
}

// A missing target skips just the handles. Data without a sound leaves the current one in place,
// such as the template's from InitializeWeapon.
void WeaponEditor::LoadDataConfiguration(const ModItemData& modData, const WeaponData& data, engine::Transform* target) {
  Write(bulletPerShotField, Whole(data.bulletsPerShot));
  Write(spreadField, Whole(data.spread));
  Write(recoilField, ItemEditor::NumberText(data.recoil));
  Write(cooldownField, ItemEditor::NumberText(data.cooldown));
  // Data from before 0.3.6 leaves these two fields as they were, for example with the template's
  // numbers from InitializeFields.
  if (Utility::IsVersionGreaterOrEqual(modData.VersionOrEmpty(), "0.3.6")) {
    Write(damageField, Whole(data.damage));
    Write(penetrationField, ItemEditor::NumberText(data.penetration));
  }
  if (target) {
    engine::Vec3 origin = target->position();
    for (auto [handle, offset] : {std::pair{barrelPoint.get(), data.barrelPoint}, {shellPoint.get(), data.shellPoint},
                                  {grabPoint.get(), data.grabPoint}})
      Place(handle, {origin.x + offset.x, origin.y + offset.y, kHandleDepth});
    for (size_t i = 0; i < attachmentPoints.size() && i < data.attachmentPoints.size(); ++i)
      Place(attachmentPoints[i].get(), {origin.x + data.attachmentPoints[i].x, origin.y + data.attachmentPoints[i].y, 0});
  }
  if (!data.shootAudio.empty()) {
    loadedShootSound = Utility::LoadAudioFromBase64(data.shootAudio);
    isCustomShotAudioLoaded = true;
  }
}

// Offsets reverse the sums used on loading: (6.5, 2.25) over an item at (5, 2) gives (1.5, 0.25)
// again. Missing attachment handles add an entry too, which keeps indices in step with the slots.
void WeaponEditor::GetWeaponData(WeaponData& data, const engine::Transform* weaponTransform) const {
  data.bulletsPerShot = ReadWhole(bulletPerShotField);
  data.spread = ReadWhole(spreadField);
  data.damage = ReadWhole(damageField);
  data.recoil = ReadNumber(recoilField);
  data.cooldown = ReadNumber(cooldownField);
  data.penetration = ReadNumber(penetrationField);
  data.barrelPoint = Offset(barrelPoint.get(), weaponTransform);
  data.shellPoint = Offset(shellPoint.get(), weaponTransform);
  data.grabPoint = Offset(grabPoint.get(), weaponTransform);
  data.attachmentPoints.clear();
  for (auto& point : attachmentPoints) data.attachmentPoints.push_back(Offset(point.get(), weaponTransform));
  // Without a custom sound, or when encoding fails, shootAudio keeps what the caller had in it.
  if (loadedShootSound && isCustomShotAudioLoaded)
    if (auto encoded = Utility::EncodeAudioToBase64(loadedShootSound.get())) data.shootAudio = *encoded;
}

// Applies the form by way of GetWeaponData, measuring from the weapon's own transform and writing
// the offsets as local positions. The weapon must therefore stand where the handles were laid out;
// elsewhere the parts would shift by the difference.
void WeaponEditor::EditWeapon(WeaponBehaviour* weapon) {
  if (!weapon) return;
  WeaponData data;
  GetWeaponData(data, weapon->transform());
  weapon->bulletsCount = data.bulletsPerShot;
  weapon->maxSpreadAngle = data.spread;
  weapon->recoilForce = data.recoil;
  weapon->cooldown = data.cooldown;
  // The form has one damage field for two values, so 25 becomes {25, 25}.
  weapon->damage = {data.damage, data.damage};
  weapon->lumbagoForce = data.penetration;
  SetLocalXY(weapon->barrel.get(), data.barrelPoint);
  if (weapon->sleeveParticle) SetLocalXY(weapon->sleeveParticle->transform(), data.shellPoint);
  if (auto* thing = weapon->gameObject()->GetComponent<Thing>(); thing && thing->grabPos)
    SetLocalXY(thing->grabPos.get(), data.grabPoint);
  // Read after the barrel was moved above, so the flash and the particles land on its new place;
  // without a barrel they go to the local origin.
  engine::Vec3 muzzle = weapon->barrel ? weapon->barrel->localPosition() : engine::Vec3{};
  if (weapon->muzzleFlash) weapon->muzzleFlash->transform()->SetLocalPosition(muzzle);
  if (weapon->shootParticle) weapon->shootParticle->transform()->SetLocalPosition(muzzle);
  for (size_t i = 0; i < weapon->attachmentPositions.size() && i < data.attachmentPoints.size(); ++i)
    SetLocalXY(weapon->attachmentPositions[i].get(), data.attachmentPoints[i]);
  if (loadedShootSound && isCustomShotAudioLoaded) weapon->audioClips = {loadedShootSound};
}

void WeaponEditor::SetMovablePoints(bool value) {
  for (auto& point : {barrelPoint, shellPoint, grabPoint})
    if (point) point->gameObject()->SetActive(value);
}

void WeaponEditor::SetWeaponOptionsActive(bool value) {
  Show(weaponOptionsButton, value);
  Show(attachmentsOptionsButton, value);
}

void WeaponEditor::SetAttachmentPointsActive(bool value) {
  for (auto& point : attachmentPoints)
    if (point) point->gameObject()->SetActive(value);
  if (ItemEditor* editor = ItemEditor::Instance) editor->HideMoveTool();
}

void WeaponEditor::LoadShootSound() {
  engine::IFilePicker& picker = engine::Platform::FilePicker();
  if (picker.isBusy()) return;
  engine::FilePickRequest request;
  request.types = {"audio/*"};
  // The pick and the audio load finish later, so their callbacks hold a reference they can test
  // instead of a bare this: the editor may be gone by then.
  engine::Ref<WeaponEditor> self = this;
  picker.Pick(request, [self](std::vector<std::string> paths) {
    if (!self) return;
    if (paths.empty()) {
      engine::Log::Info("Operation cancelled");
      return;
    }
    self->shootSoundPath = paths.front();
    self->LoadShootAudio(paths.front());
  });
}

void WeaponEditor::LoadShootAudio(const std::string& path) {
  engine::Ref<WeaponEditor> self = this;
  engine::AudioClip::LoadFile(path, [self](engine::Result<engine::AudioClip::Ptr> loaded) {
    if (self) self->OnShootAudioLoaded(std::move(loaded));
  });
}

void WeaponEditor::OnShootAudioLoaded(engine::Result<engine::AudioClip::Ptr> loaded) {
  if (!loaded) {
    engine::Log::Error("Error loading audio: " + loaded.error());
    return;
  }
  loadedShootSound = *loaded;
  isCustomShotAudioLoaded = true;
  // The running preview belongs to the previous clip, and its slider follows that clip's length.
  if (IsPreviewPlaying()) StopShotSound();
}

// The stop button's active state serves as the playing flag, so PlayShotSound and StopShotSound
// must switch it; without that button StopShotSound does nothing.
bool WeaponEditor::IsPreviewPlaying() const { return stopAudioButton && stopAudioButton->activeSelf(); }

void WeaponEditor::PlayShotSound() {
  if (!loadedShootSound) return;
  AudioManager::PlayOnManager(loadedShootSound);
  if (shotSoundSlider) shotSoundSlider->SetValueWithoutNotify(shotSoundSlider->minValue());
  // Two routines writing to one slider would fight over its value, so the old one ends before the
  // new one starts.
  StopCoroutine(sliderCoroutine);
  sliderCoroutine = StartCoroutine(SoundSlider(shotSoundSlider, loadedShootSound));
  Show(playAudioButton, false);
  Show(stopAudioButton, true);
}

void WeaponEditor::StopShotSound() {
  if (!IsPreviewPlaying()) return;
  AudioManager::StopManagerSound();
  StopCoroutine(sliderCoroutine);
  sliderCoroutine = StartCoroutine(SliderToZero(shotSoundSlider));
  Show(playAudioButton, true);
  Show(stopAudioButton, false);
}

// Moves the slider in step with elapsed time: half a second into a 2 second clip is a quarter of
// maxValue. An empty or missing clip skips the loop, which also keeps the division away from a
// zero length.
engine::Routine WeaponEditor::SoundSlider(engine::Ref<engine::Slider> slider, engine::AudioClip::Ptr clip) {
  float length = clip ? clip->length() : 0.0f;
  float elapsed = 0.0f;
  while (slider && elapsed < length) {
    slider->SetValueWithoutNotify(slider->maxValue() * elapsed / length);
    co_await engine::wait::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
  if (slider) slider->SetValueWithoutNotify(slider->maxValue());
  co_await engine::wait::SecondsRealtime(kStopDelay);
  // Must stay last: StopShotSound stops sliderCoroutine, which is this routine.
  StopShotSound();
}

// Slides back from wherever the preview stopped: from 0.8, half of the 0.3 seconds leaves 0.4.
engine::Routine WeaponEditor::SliderToZero(engine::Ref<engine::Slider> slider) {
  if (!slider) co_return;
  float start = slider->value();
  float elapsed = 0.0f;
  while (slider && elapsed < kSlideBackSeconds) {
    slider->SetValueWithoutNotify(start * (1.0f - elapsed / kSlideBackSeconds));
    co_await engine::wait::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
  if (slider) slider->SetValueWithoutNotify(0.0f);
}

}  // namespace game
