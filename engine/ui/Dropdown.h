#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Sprite;

struct DropdownOption {
  std::string text;
  std::shared_ptr<Sprite> image;
};

// A choice among options, shown in a caption text and image. A click opens the list
// below it on the root canvas, with a blocker behind that closes it on a click outside;
// choosing an item sets the value and closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Dropdown";
  Ref<Text> captionText;
  Ref<Image> captionImage;
  std::vector<DropdownOption> options;
  float itemHeight = 28.0f;
  float fontSize = 16.0f;
  Color listColor{0.97f, 0.97f, 0.97f, 1};
  Color itemTextColor{0.15f, 0.15f, 0.15f, 1};
  Color selectedItemColor{0.8f, 0.88f, 1.0f, 1};
  Event<int> onValueChanged;

  int value() const { return value_; }
  // Clamped to the options; fires only on a real change. Refreshes the caption.
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void RefreshShownValue();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<DropdownOption>& more);
  void ClearOptions();

  void Show();
  void Hide();
  bool IsExpanded() const { return list_.get() != nullptr; }
  GameObject* listObject() const { return list_.get(); }

  void OnPointerClick(PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  void BuildItem(Transform* list, int index, float width);
  int value_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace engine
