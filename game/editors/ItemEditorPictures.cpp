/*
 * Handles the editor's pictures, number fields, part properties and juice colour. Pictures come in
 * through PickImage, whose callback decodes the file and puts it on the current part, its bone
 * texture or the item icon. ProcessTexture also marks the part as having its own texture, a flag
 * that ChangePixelsPerUnit and saving depend on. Text typed by the player is parsed strictly, and
 * input that isn't a number leaves the old value in place. The juice colour is tried out in a
 * preview and becomes the stored colour on confirmation.
 */
#include <charconv>
#include <cmath>
#include <exception>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/platform/Platform.h"
#include "game/core/FileLimits.h"
#include "game/core/ColorPickerManager.h"
#include "game/core/Utility.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/ItemSaving.h"
#include "game/scene/ErrorLogDialogue.h"

namespace game {

namespace {

constexpr int kIconSize = 512;

// A failed read throws, while a failed decode comes back in the result. ProcessTexture therefore
// shows a report for the first and writes a log line for the second.
engine::Result<std::shared_ptr<engine::Texture2D>> DecodeFile(const std::string& path, int size) {
  auto bytes = engine::Files::ReadBytes(path, FileLimits::kPictureBytes);
  if (!bytes) throw std::runtime_error(bytes.error());
  return Utility::CreateTextureFromBytes(*bytes, size);
}

// Rounds to the nearest whole number, halves to the even one.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// Writes the shortest text that reads back as the same float, with a point whatever the locale:
// 0.1f gives "0.1". The buffer has room for the longest such text.
std::string ItemEditor::NumberText(float value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

namespace {

// The text without its surrounding blanks and a leading '+', as [first, last); false
// when nothing is left.
bool NumberSpan(const std::string& text, const char*& first, const char*& last) {
  // For " +12 " the span covers "12". The trimming is needed because from_chars accepts neither
  // leading blanks nor a plus sign; a lone "+" leaves an empty span and counts as no number.
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  first = text.data() + start;
  last = text.data() + text.find_last_not_of(" \t") + 1;
  if (*first == '+') ++first;
  return first != last;
}

// The whole span must be consumed, so "12kg" is refused rather than read as 12. A value outside
// the range of T is refused too.
template <typename T>
std::optional<T> ParseText(const std::string& text) {
  const char* first = nullptr;
  const char* last = nullptr;
  if (!NumberSpan(text, first, last)) return std::nullopt;
  T value{};
  auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc{} || end != last) return std::nullopt;
  return value;
}

}  // namespace

std::optional<float> ItemEditor::ParseNumber(const std::string& text) {
  auto value = ParseText<float>(text);
  // from_chars reads "inf" and "nan" as valid floats, and these must not reach a mass or gravity.
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

// Text such as "2.5" gives no value, because parsing stops at the point.
std::optional<int> ItemEditor::ParseWhole(const std::string& text) { return ParseText<int>(text); }

// While the picker is busy the request is dropped and `done` isn't called. A cancelled pick does
// call it, with an empty path, which the callers test for.
void ItemEditor::PickImage(const std::string& title, std::function<void(const std::string& path)> done) {
  engine::IFilePicker& picker = engine::Platform::FilePicker();
  if (picker.isBusy()) return;
  engine::FilePickRequest request;
  request.title = title;
  request.types = {"image/*"};
  picker.Pick(request, [done = std::move(done)](std::vector<std::string> paths) {
    done(paths.empty() ? std::string() : paths.front());
  });
}

void ItemEditor::LoadTexture(bool closeLocker) {
  engine::Ref<ItemEditor> self = this;
  // Covers opening the picker. The callback may run after this block has ended, so ProcessTexture
  // catches its own errors.
  try {
    PickImage("Select an image", [self, closeLocker](const std::string& path) {
      if (self) self->ProcessTexture(path, closeLocker);
    });
  } catch (const std::exception& e) {
    ShowErrorReport(e.what());
  }
}

void ItemEditor::ProcessTexture(const std::string& path, bool closeLocker) {
  if (path.empty()) {
    engine::Log::Info("Operation cancelled");
    return;
  }
  std::shared_ptr<engine::Texture2D> texture;
  try {
    auto decoded = DecodeFile(path, ItemSaving::textureSize);
    if (!decoded) {
      engine::Log::Error("Failed to load texture.");
      return;
    }
    texture = *decoded;
  } catch (const std::exception& e) {
    // Reported to the player; the picker's callback has nobody above it to hand it on to.
    ShowErrorReport(e.what());
    return;
  }
  // Taken after decoding, so a picture that fails leaves the part as it was.
  EditableTarget* target = currentTarget.get();
  if (!target) return;
  auto sprite = Utility::CreateSpriteFromTexture(texture, 100, true);
  target->SetSprite(sprite);
  target->isTextureLoaded = true;
  // Matches the 100 pixels per unit the sprite was just made with, without setting off the
  // slider's change handler.
  if (pixelsPerUnitSlider) pixelsPerUnitSlider->SetValueWithoutNotify(100.0f);
  if (closeLocker && loadTextureLocker) loadTextureLocker->SetActive(false);
  if (!itemIcon) return;
  if (!itemIcon->sprite) {
    // An empty icon takes the first part's sprite in a multi-part item, otherwise the new sprite.
    // An icon that is already set changes only if the part asks for it through
    // changeIconByTexture.
    bool multiPart = !currentModularTargets.empty() && currentModularTargets.front();
    itemIcon->sprite = multiPart ? currentModularTargets.front()->sprite() : sprite;
  } else if (target->changeIconByTexture) {
    itemIcon->sprite = sprite;
  }
}

void ItemEditor::LoadBoneTexture() {
  engine::Ref<ItemEditor> self = this;
  PickImage("Select a bone texture", [self](const std::string& path) {
    if (!self) return;
    if (path.empty()) {
      engine::Log::Info("Operation cancelled");
      return;
    }
    auto texture = Utility::CreateTextureFromBytes(engine::Files::ReadBytes(path, FileLimits::kPictureBytes).value_or({}), ItemSaving::textureSize);
    // A picture that doesn't decode leaves the present bone texture in place.
    if (texture && self->currentTarget) self->currentTarget->boneTexture = *texture;
  });
}

void ItemEditor::LoadIcon() {
  engine::Ref<ItemEditor> self = this;
  PickImage("Select an icon", [self](const std::string& path) {
    if (!self) return;
    if (path.empty()) {
      engine::Log::Info("Operation cancelled");
      return;
    }
    auto texture = Utility::CreateTextureFromBytes(engine::Files::ReadBytes(path, FileLimits::kPictureBytes).value_or({}), kIconSize);
    if (texture && self->itemIcon) self->itemIcon->sprite = Utility::CreateSpriteFromTexture(*texture, 100, true);
  });
}

// Goes back to the first part's sprite, or to the current part's in a single-part item. When the
// icon and the current part share one sprite, SaveItem stores no separate icon.
void ItemEditor::ResetIcon() {
  if (!itemIcon) return;
  if (!currentModularTargets.empty() && currentModularTargets.front())
    itemIcon->sprite = currentModularTargets.front()->sprite();
  else if (currentTarget)
    itemIcon->sprite = currentTarget->sprite();
}

// Works only on a part with a loaded texture. Its sprite is rebuilt from the same texture at the
// new scale, so nothing is decoded again.
void ItemEditor::ChangePixelsPerUnit(engine::InputField* inputField) {
  EditableTarget* target = currentTarget.get();
  if (!target || !target->isTextureLoaded || !pixelsPerUnitSlider) return;
  auto shown = target->sprite();
  if (!shown || !shown->texture()) return;
  // Rounds and keeps the scale at 1 or more: 0.4 becomes 1, 100.5 becomes 100 and 101.5 becomes
  // 102.
  int ppu = std::max(1, RoundHalfEven(pixelsPerUnitSlider->value()));
  target->SetSprite(Utility::CreateSpriteFromTexture(shown->texture(), ppu, true));
  if (inputField) inputField->SetTextWithoutNotify(std::to_string(ppu));
  // The part's size on screen follows its pixels per unit, so a multi-part item needs a click zone
  // made for the new sprite.
  if (!currentModularTargets.empty()) target->CreateClickZone();
}

void ItemEditor::SetLayer(const std::string& value) {
  if (!currentTarget || !currentTarget->spriteRenderer) return;
  if (auto order = ParseWhole(value)) currentTarget->spriteRenderer->sortingOrder = *order;
}

void ItemEditor::UpdateProperties() {
  EditableTarget* target = currentTarget.get();
  if (!target) return;
  // A missing field or unreadable text leaves the stored number untouched, for instance while the
  // player has emptied the field.
  auto take = [](const engine::Ref<engine::InputField>& field, float& into) {
    if (!field) return;
    if (auto number = ParseNumber(field->text())) into = *number;
  };
  take(massProperty, target->properties.mass);
  take(gravityProperty, target->properties.gravity);
  take(healthProperty, target->properties.health);
  if (enabledProperty) target->properties.enabled = enabledProperty->isOn();
  target->UpdateDeselectColor(target->properties.enabled);
}

// The reverse of UpdateProperties. Setting the fields without notifying keeps a half-filled form
// from being read back into the part.
void ItemEditor::LoadProperties(const SinglePropertyData& propertyData) {
  if (massProperty) massProperty->SetTextWithoutNotify(NumberText(propertyData.mass));
  if (gravityProperty) gravityProperty->SetTextWithoutNotify(NumberText(propertyData.gravity));
  if (healthProperty) healthProperty->SetTextWithoutNotify(NumberText(propertyData.health));
  if (enabledProperty) enabledProperty->SetIsOnWithoutNotify(propertyData.enabled);
}

void ItemEditor::ChangeEntityJuiceColor() {
  ColorPickerManager* picker = ColorPickerManager::Instance;
  if (!picker) return;
  engine::Ref<ItemEditor> self = this;
  // The first callback stores the previewed colour; the second puts the preview back to the stored
  // one. Both test that the editor still exists.
  picker->ConfigureButtons(
      [self] {
        if (self) self->ConfirmEntityJuiceColor();
      },
      [self] {
        if (self && self->entityJuiceColorPreview) self->entityJuiceColorPreview->color = self->entityJuiceColor;
      });
  // Opens on the colour being shown, or on the stored colour in a scene without a preview.
  engine::Color start = entityJuiceColorPreview ? entityJuiceColorPreview->color : entityJuiceColor;
  picker->OpenPicker(
      [self](engine::Color color) {
        if (self) self->ChangeJuiceColorPreview(color);
      },
      start);
}

void ItemEditor::ChangeJuiceColorPreview(engine::Color color) {
  if (entityJuiceColorPreview) entityJuiceColorPreview->color = color;
}

void ItemEditor::ConfirmEntityJuiceColor() {
  if (entityJuiceColorPreview) entityJuiceColor = entityJuiceColorPreview->color;
}

void ItemEditor::ShowErrorReport(const std::string& what) {
  engine::Log::Error(what);
  ErrorLogDialogue::Offer(*this,
                          "An error has occurred! I'm really sorry you had to encounter this error.\nSave the file "
                          "with log of this error and send it to the developer so that he can solve this problem",
                          what);
}

}  // namespace game
