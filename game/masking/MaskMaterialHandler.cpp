/*
 * Builds sixteen shader variants from one source text, registers them by name and hands out
 * materials on them. The first request for a shader table registers the shaders, then looks each
 * name up; the default materials are built from those tables and shared, while the GetMaskInstance
 * pair makes a new material per call. Arrays are indexed by MaskType value, so the enum's order,
 * the name lists and the bit tests in VariantSource must agree.
 */
#include "game/masking/MaskMaterialHandler.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/EmbeddedShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine {
const std::vector<EmbeddedShader>& MaskingShaders();
}

namespace game {

namespace {

// The sixteen mask shaders share one source; each variant names itself and defines
// which of the three choices (and the multi-mask loop) it makes.
constexpr const char* kVariantSource = "SpriteMask.glsl";
// VariantSource searches for this text and swaps its line for the variant's own name and defines,
// so it must match the shader source exactly.
constexpr const char* kVariantNameLine = "#pragma name SpriteMasks/Variant";

const char* const kMonoNames[kMaskTypeCount] = {
    "SpriteMasks/Mono/Sprite-Mask-Hard-Inside-Lit",    "SpriteMasks/Mono/Sprite-Mask-Hard-Inside-Unlit",
    "SpriteMasks/Mono/Sprite-Mask-Hard-Outside-Lit",   "SpriteMasks/Mono/Sprite-Mask-Hard-Outside-Unlit",
    "SpriteMasks/Mono/Sprite-Mask-Soft-Inside-Lit",    "SpriteMasks/Mono/Sprite-Mask-Soft-Inside-Unlit",
    "SpriteMasks/Mono/Sprite-Mask-Soft-Outside-Lit",   "SpriteMasks/Mono/Sprite-Mask-Soft-Outside-Unlit"};
const char* const kMultiNames[kMaskTypeCount] = {
    "SpriteMasks/Multi/Sprite-MultiMask-Hard-Inside-Lit",  "SpriteMasks/Multi/Sprite-MultiMask-Hard-Inside-Unlit",
    "SpriteMasks/Multi/Sprite-MultiMask-Hard-Outside-Lit", "SpriteMasks/Multi/Sprite-MultiMask-Hard-Outside-Unlit",
    "SpriteMasks/Multi/Sprite-MultiMask-Soft-Inside-Lit",  "SpriteMasks/Multi/Sprite-MultiMask-Soft-Inside-Unlit",
    "SpriteMasks/Multi/Sprite-MultiMask-Soft-Outside-Lit", "SpriteMasks/Multi/Sprite-MultiMask-Soft-Outside-Unlit"};
// Material names: the shader's last path part without "Sprite-", plus "_Default".
const char* const kKindNames[kMaskTypeCount] = {"Hard-Inside-Lit",   "Hard-Inside-Unlit",  "Hard-Outside-Lit",
                                                "Hard-Outside-Unlit", "Soft-Inside-Lit",    "Soft-Inside-Unlit",
                                                "Soft-Outside-Lit",  "Soft-Outside-Unlit"};

// Type 5 with multi set is 4 + 1, so it gets the Soft-Inside-Unlit multi name with MASK_SOFT,
// MASK_UNLIT and MASK_MULTI, but no MASK_OUTSIDE.
std::string VariantSource(const std::string& base, int type, bool multi) {
  std::string head = std::string("#pragma name ") + (multi ? kMultiNames[type] : kMonoNames[type]) + "\n";
  if (type & 4) head += "#define MASK_SOFT 1\n";
  if (type & 2) head += "#define MASK_OUTSIDE 1\n";
  if (type & 1) head += "#define MASK_UNLIT 1\n";
  if (multi) head += "#define MASK_MULTI 1\n";
  std::string out = base;
  size_t at = out.find(kVariantNameLine);
  if (at == std::string::npos) return out;
  size_t end = out.find('\n', at);
  // The + 1 takes the old line's newline as well, since head ends with its own; a marker on an
  // unterminated last line is replaced up to the end of the text.
  out.replace(at, end == std::string::npos ? std::string::npos : end - at + 1, head);
  return out;
}

void RegisterVariants(const char* base) {
  // Static, so that the strings stay alive after this call: the variants hold raw pointers into
  // them.
  static std::vector<std::string> sources;
  static std::vector<engine::EmbeddedShader> variants;
  for (int multi = 0; multi < 2; ++multi)
    for (int type = 0; type < kMaskTypeCount; ++type) sources.push_back(VariantSource(base, type, multi != 0));
  // A separate loop, because sources must have stopped growing before c_str() is taken: a
  // reallocation can move the strings and leave earlier pointers dangling. Mono variants come
  // first, so index 13 is kMultiNames[5].
  for (size_t i = 0; i < sources.size(); ++i)
    variants.push_back({i < kMaskTypeCount ? kMonoNames[i] : kMultiNames[i - kMaskTypeCount], sources[i].c_str()});
  engine::Shader::RegisterAll(variants);
}

MaskMaterialHandler::Shaders FindShaders(const char* const (&names)[kMaskTypeCount]) {
  // Registration has to come before the lookups by name below.
  MaskMaterialHandler::RegisterShaders();
  MaskMaterialHandler::Shaders out;
  for (int i = 0; i < kMaskTypeCount; ++i) out[i] = engine::Shader::Find(names[i]);
  return out;
}

std::shared_ptr<engine::Material> Named(std::shared_ptr<engine::Shader> shader, std::string name) {
  auto m = std::make_shared<engine::Material>(std::move(shader));
  m->name = std::move(name);
  return m;
}

MaskMaterialHandler::Materials Defaults(const MaskMaterialHandler::Shaders& shaders, const char* prefix) {
  MaskMaterialHandler::Materials out;
  for (int i = 0; i < kMaskTypeCount; ++i) out[i] = Named(shaders[i], std::string(prefix) + kKindNames[i] + "_Default");
  return out;
}

// A value outside 0 to 7 falls back to 0, Hard_Inside_Lit, so the table lookups stay in bounds.
int Index(MaskType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < kMaskTypeCount ? i : 0;
}

}  // namespace

void MaskMaterialHandler::RegisterShaders() {
  // The initialiser of a function-local static runs once, so later calls register nothing again.
  static const bool done = [] {
    std::vector<engine::EmbeddedShader> plain;
    for (const engine::EmbeddedShader& e : engine::MaskingShaders()) {
      // The shared source is expanded into its variants instead of being registered as it stands.
      if (std::strcmp(e.file, kVariantSource) == 0) RegisterVariants(e.source);
      else plain.push_back(e);
    }
    engine::Shader::RegisterAll(plain);
    return true;
  }();
  (void)done;
}

const MaskMaterialHandler::Shaders& MaskMaterialHandler::MaskShaders() {
  static const Shaders all = FindShaders(kMonoNames);
  return all;
}

const MaskMaterialHandler::Shaders& MaskMaterialHandler::MultiMaskShaders() {
  static const Shaders all = FindShaders(kMultiNames);
  return all;
}

const MaskMaterialHandler::Materials& MaskMaterialHandler::DefaultMaskMaterials() {
  static const Materials all = Defaults(MaskShaders(), "Mask-");
  return all;
}

const MaskMaterialHandler::Materials& MaskMaterialHandler::DefaultMultiMaskMaterials() {
  static const Materials all = Defaults(MultiMaskShaders(), "MultiMask-");
  return all;
}

const std::shared_ptr<engine::Material>& MaskMaterialHandler::DefaultLit() {
  static const std::shared_ptr<engine::Material> m = Named(engine::Shader::spriteLit(), "DefaultLit");
  return m;
}

const std::shared_ptr<engine::Material>& MaskMaterialHandler::DefaultUnlit() {
  static const std::shared_ptr<engine::Material> m = Named(engine::Shader::spriteUnlit(), "DefaultUnlit");
  return m;
}

std::shared_ptr<engine::Material> MaskMaterialHandler::GetMaskInstance(MaskType type) {
  return Named(MaskShaders()[Index(type)], kMonoNames[Index(type)]);
}

std::shared_ptr<engine::Material> MaskMaterialHandler::GetMultiMaskInstance(MaskType type) {
  return Named(MultiMaskShaders()[Index(type)], kMultiNames[Index(type)]);
}

// Tests bit 0 by parity: 5 % 2 is 1, so Soft_Inside_Unlit counts as unlit. Unlike the table
// lookups it has no range fallback.
bool MaskMaterialHandler::IsUnlit(MaskType type) { return static_cast<int>(type) % 2 == 1; }

const char* MaskMaterialHandler::ShaderName(MaskType type, bool multi) {
  return multi ? kMultiNames[Index(type)] : kMonoNames[Index(type)];
}

}  // namespace game
