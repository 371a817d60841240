/*
 * Lets one draw sample several textures by giving each a numbered slot. Take hands out slots on
 * the CPU side, the property ids tie each slot to a sampler uniform, and the generated GLSL picks
 * the sampler from a per-vertex slot number. Slot 0 is the ordinary main texture, which is also
 * the shader's default case.
 */
#include "engine/render/TextureSlots.h"

#include <string>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {
const std::array<int, TextureSlots::kCount>& Ids() {
  static const std::array<int, TextureSlots::kCount> ids = [] {
    std::array<int, TextureSlots::kCount> out{};
    out[0] = Shader::PropertyToID("_MainTex");
    for (size_t i = 1; i < out.size(); ++i) out[i] = Shader::PropertyToID("_SlotTex" + std::to_string(i));
    return out;
  }();
  return ids;
}
}  // namespace

int TextureSlots::PropertyId(int slot) { return Ids()[static_cast<size_t>(slot)]; }

// The search starts at 1, so the main texture's id gives -1, just like an unrelated property.
int TextureSlots::SlotOf(int propertyId) {
  const auto& ids = Ids();
  for (size_t i = 1; i < ids.size(); ++i)
    if (ids[i] == propertyId) return static_cast<int>(i);
  return -1;
}

bool TextureSlots::Available() {
  GraphicsDevice* device = GraphicsDevice::Get();
  return device && device->maxTextureUnits() >= kCount + 2;
}

const std::string& TextureSlots::ShaderCode() {
  // The slot arrives as a float; adding 0.5 before int() rounds it, so 2.999 becomes 3 and not 2.
  static const std::string code = [] {
    std::string samplers, cases;
    for (int i = 1; i < kCount; ++i) {
      std::string n = std::to_string(i);
      samplers += "uniform sampler2D _SlotTex" + n + ";\n";
      cases += "    case " + n + ": return texture(_SlotTex" + n + ", uv);\n";
    }
    // A triangle's vertices name one slot, so each case is taken by whole triangles.
    return "#if defined(VERTEX) && defined(TEXTURE_SLOTS)\n"
           "in float a_Slot;\nflat out int v_slot;\n"
           "void PassTextureSlot() { v_slot = int(a_Slot + 0.5); }\n"
           "#elif defined(VERTEX)\n"
           "void PassTextureSlot() {}\n"
           "#elif defined(TEXTURE_SLOTS)\n" +
           samplers +
           "flat in int v_slot;\n"
           "vec4 SampleMain(vec2 uv) {\n  switch (v_slot) {\n" +
           cases +
           "    default: return texture(_MainTex, uv);\n  }\n}\n"
           "#else\n"
           "vec4 SampleMain(vec2 uv) { return texture(_MainTex, uv); }\n"
           "#endif\n";
  }();
  return code;
}

// A texture already held keeps its slot: taking A, B, A gives 0, 1, 0. When all slots are used, a
// new texture gets -1 and nothing changes.
int TextureSlots::Take(Texture* texture) {
  for (int s = 0; s < count_; ++s)
    if (textures_[static_cast<size_t>(s)] == texture) return s;
  if (count_ == kCount) return -1;
  textures_[static_cast<size_t>(count_)] = texture;
  return count_++;
}

}  // namespace engine
