#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

class PropertySheet;
class Texture;

// Vertex inputs every engine shader uses, at fixed locations; the interface's batches
// add the texture slot of each vertex.
enum VertexAttribute : uint32_t { kAttribPosition = 0, kAttribTexCoord = 1, kAttribColor = 2, kAttribSlot = 3 };

// One linked GL program and the table of its uniforms by property id.
class ShaderProgram {
 public:
  ~ShaderProgram();
  static Result<std::unique_ptr<ShaderProgram>> Build(const std::string& vertexSource,
                                                      const std::string& fragmentSource);
  bool Use();
  // Sets every uniform from the first sheet holding it, in the order given. A uniform no
  // sheet holds gets zero (a texture gets white), so values never leak between draws.
  // `mainTexture`, when given, is bound as _MainTex over any sheet's.
  void Bind(std::initializer_list<const PropertySheet*> sheets, Texture* mainTexture = nullptr);
  bool HasUniform(int id) const;

 private:
  struct Uniform {
    int location;
    uint32_t type;
    int size;
    int id;
    int unit;
  };
  ShaderProgram() = default;
  void ReadUniforms();
  uint32_t program_ = 0;
  uint32_t generation_ = 0;
  std::vector<Uniform> uniforms_;
};

}  // namespace engine
