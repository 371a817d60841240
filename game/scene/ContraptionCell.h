#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ContraptionData.h"

namespace game {

// One cell of the contraption page: its buttons delete the contraption after asking, and
// share its file with a picture of it.
class ContraptionCell : public engine::Behaviour {
 public:
  static constexpr const char* kSharedPictureName = "shared_contraption.png";
  // Room around the contraption in its shared picture, in world units.
  static constexpr float kPictureMargin = 1.5f;

  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Image> image;
  std::string contraptionPath;
  ContraptionData currentData;
  // The cell's own buttons; each copy of a cell template answers its own presses.
  engine::Ref<engine::Button> deleteButton;
  engine::Ref<engine::Button> shareButton;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;

  void DeleteConfirmation();
  void DeleteContraption();
  void ShareContraption();
  void SetPreviewBackground(engine::Vec2 position, engine::GameObject*& spawnedBackground);

  std::string Name() const { return nameText ? nameText->text : currentData.name; }
};

}  // namespace game
