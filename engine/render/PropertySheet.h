#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec3.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

class Texture;

enum class PropertyType { Float, Int, Vector, Color, Texture, FloatArray, VectorArray, Matrix };

struct PropertyValue {
  PropertyType type = PropertyType::Float;
  Vec4 vector;  // float and int values sit in x
  std::shared_ptr<Texture> texture;
  std::vector<float> floats;
  std::vector<Vec4> vectors;
  Matrix4x4 matrix;
};

// Named shader values by property id (see Shader::PropertyToID). Materials, property
// blocks and the global values each hold one; drawing looks them up in that order.
class PropertySheet {
 public:
  void SetFloat(int id, float v) { Put(id, PropertyType::Float).vector = {v, 0, 0, 0}; }
  void SetInt(int id, int v) { Put(id, PropertyType::Int).vector = {static_cast<float>(v), 0, 0, 0}; }
  void SetVector(int id, Vec4 v) { Put(id, PropertyType::Vector).vector = v; }
  void SetColor(int id, Color c) { Put(id, PropertyType::Color).vector = {c.r, c.g, c.b, c.a}; }
  void SetTexture(int id, std::shared_ptr<Texture> t) { Put(id, PropertyType::Texture).texture = std::move(t); }
  void SetFloatArray(int id, std::vector<float> v) { Put(id, PropertyType::FloatArray).floats = std::move(v); }
  void SetVectorArray(int id, std::vector<Vec4> v) { Put(id, PropertyType::VectorArray).vectors = std::move(v); }
  void SetMatrix(int id, const Matrix4x4& m) { Put(id, PropertyType::Matrix).matrix = m; }

  // Missing values read as zero (a missing colour as clear, a missing texture as null).
  float GetFloat(int id) const;
  int GetInt(int id) const;
  Vec4 GetVector(int id) const;
  Color GetColor(int id) const;
  std::shared_ptr<Texture> GetTexture(int id) const;
  std::vector<float> GetFloatArray(int id) const;
  std::vector<Vec4> GetVectorArray(int id) const;

  bool Has(int id) const { return values_.count(id) != 0; }
  const PropertyValue* Find(int id) const;
  void Remove(int id) { values_.erase(id); }
  void Clear() { values_.clear(); }
  bool empty() const { return values_.empty(); }
  const std::unordered_map<int, PropertyValue>& values() const { return values_; }
  // Rises on every write, so a cache keyed on a sheet can tell it changed.
  uint64_t version() const { return version_; }

 private:
  PropertyValue& Put(int id, PropertyType type);
  std::unordered_map<int, PropertyValue> values_;
  uint64_t version_ = 0;
};

}  // namespace engine
