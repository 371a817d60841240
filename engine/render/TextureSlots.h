#pragma once
#include <array>
#include <cstddef>
#include <string>

namespace engine {

class Texture;

// The textures one batched draw samples, each bound on a unit of its own. Every vertex
// names the slot of its texture, so neighbours that differ only in texture share a call
// and still draw the pixels a call per texture would. Slot 0 is the material's _MainTex.
// A shader takes slots with `#pragma texture_slots` in each stage (in the fragment stage
// after _MainTex): its vertex stage then calls PassTextureSlot() and its fragment stage
// samples the main texture with SampleMain(uv); the variant of keyword kKeyword samples
// the slots, the others _MainTex alone.
class TextureSlots {
 public:
  // GL ES 3.0 promises 16 fragment units: the slots leave one for a lit shader's light
  // buffer and one for texture uploads.
  static constexpr int kCount = 14;
  static constexpr const char* kKeyword = "TEXTURE_SLOTS";
  // The property a slot from 1 up samples as.
  static int PropertyId(int slot);
  // The slot a property names, or -1 when it names none (slot 0 goes by _MainTex).
  static int SlotOf(int propertyId);
  // True when the device has the units the slots and the two spare ones need.
  static bool Available();
  // What `#pragma texture_slots` stands for.
  static const std::string& ShaderCode();

  void Reset() { count_ = 0; }
  // The slot of `texture`, given one when it has none yet; -1 when every slot is taken.
  int Take(Texture* texture);
  int size() const { return count_; }
  Texture* operator[](int slot) const { return textures_[static_cast<size_t>(slot)]; }

 private:
  std::array<Texture*, kCount> textures_{};
  int count_ = 0;
};

}  // namespace engine
