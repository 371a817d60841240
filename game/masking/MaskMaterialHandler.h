#pragma once
#include <array>
#include <memory>

#include "game/masking/MaskType.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

namespace game {

// The mask shaders by type and the materials made from them. The tables are built on
// first use and kept for the whole run.
class MaskMaterialHandler {
 public:
  using Shaders = std::array<std::shared_ptr<engine::Shader>, kMaskTypeCount>;
  using Materials = std::array<std::shared_ptr<engine::Material>, kMaskTypeCount>;

  static const Shaders& MaskShaders();
  static const Shaders& MultiMaskShaders();
  static const Materials& DefaultMaskMaterials();
  static const Materials& DefaultMultiMaskMaterials();
  static const std::shared_ptr<engine::Material>& DefaultLit();
  static const std::shared_ptr<engine::Material>& DefaultUnlit();

  // A new material on the type's single-mask or multi-mask shader, named like the shader.
  static std::shared_ptr<engine::Material> GetMaskInstance(MaskType type);
  static std::shared_ptr<engine::Material> GetMultiMaskInstance(MaskType type);
  static bool IsUnlit(MaskType type);

  // "SpriteMasks/Mono/Sprite-Mask-Hard-Inside-Lit" and its multi-mask counterpart.
  static const char* ShaderName(MaskType type, bool multi);
  // The mask shaders and the other shaders of this folder, registered once.
  static void RegisterShaders();
};

}  // namespace game
