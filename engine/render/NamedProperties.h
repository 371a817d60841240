/*
 * Gives a class typed property access by name or id while that class keeps the storage, bound at
 * compile time without virtual calls. Name overloads turn the name into an id and forward to the
 * id overload. Writes go through Changed to the derived sheet(), but reads go through Read to
 * SheetFor(id), so the two can reach different sheets.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"

namespace engine {

// Setters and getters by property name or id over a PropertySheet, shared by materials
// and property blocks. Derived supplies `sheet()`.
template <typename Derived>
class NamedProperties {
 public:
  // Callers that set a property often can keep the id and use the overload below, which skips the
  // name lookup.
  void SetFloat(const std::string& n, float v) { SetFloat(Shader::PropertyToID(n), v); }
  void SetFloat(int id, float v) { Changed().SetFloat(id, v); }
  void SetInt(const std::string& n, int v) { SetInt(Shader::PropertyToID(n), v); }
  void SetInt(int id, int v) { Changed().SetInt(id, v); }
  void SetVector(const std::string& n, Vec4 v) { SetVector(Shader::PropertyToID(n), v); }
  void SetVector(int id, Vec4 v) { Changed().SetVector(id, v); }
  void SetColor(const std::string& n, Color c) { SetColor(Shader::PropertyToID(n), c); }
  void SetColor(int id, Color c) { Changed().SetColor(id, c); }
  void SetTexture(const std::string& n, std::shared_ptr<Texture> t) { SetTexture(Shader::PropertyToID(n), std::move(t)); }
  // Taken by value and moved on, so a caller that moves its pointer in avoids a reference count
  // change here.
  void SetTexture(int id, std::shared_ptr<Texture> t) { Changed().SetTexture(id, std::move(t)); }
  void SetFloatArray(const std::string& n, std::vector<float> v) { SetFloatArray(Shader::PropertyToID(n), std::move(v)); }
  void SetFloatArray(int id, std::vector<float> v) { Changed().SetFloatArray(id, std::move(v)); }
  void SetVectorArray(const std::string& n, std::vector<Vec4> v) { SetVectorArray(Shader::PropertyToID(n), std::move(v)); }
  void SetVectorArray(int id, std::vector<Vec4> v) { Changed().SetVectorArray(id, std::move(v)); }

  float GetFloat(const std::string& n) const { return GetFloat(Shader::PropertyToID(n)); }
  // The id is used twice: first to choose the sheet, then to read from it.
  float GetFloat(int id) const { return Read(id).GetFloat(id); }
  int GetInt(const std::string& n) const { return GetInt(Shader::PropertyToID(n)); }
  int GetInt(int id) const { return Read(id).GetInt(id); }
  Vec4 GetVector(const std::string& n) const { return GetVector(Shader::PropertyToID(n)); }
  Vec4 GetVector(int id) const { return Read(id).GetVector(id); }
  Color GetColor(const std::string& n) const { return GetColor(Shader::PropertyToID(n)); }
  Color GetColor(int id) const { return Read(id).GetColor(id); }
  std::shared_ptr<Texture> GetTexture(const std::string& n) const { return GetTexture(Shader::PropertyToID(n)); }
  std::shared_ptr<Texture> GetTexture(int id) const { return Read(id).GetTexture(id); }
  std::vector<float> GetFloatArray(const std::string& n) const { return GetFloatArray(Shader::PropertyToID(n)); }
  // Returned by value, so editing the result leaves the property as it was; pass it back to the
  // setter to store it.
  std::vector<float> GetFloatArray(int id) const { return Read(id).GetFloatArray(id); }
  std::vector<Vec4> GetVectorArray(const std::string& n) const { return GetVectorArray(Shader::PropertyToID(n)); }
  std::vector<Vec4> GetVectorArray(int id) const { return Read(id).GetVectorArray(id); }

 private:
  // The cast holds only when Derived is the class that inherits from this template, and its
  // sheet() must be accessible from here.
  PropertySheet& Changed() { return static_cast<Derived*>(this)->sheet(); }
  // Derived must supply SheetFor as well, returning a sheet that outlives the read. A material
  // that has not set _Color answers with its shader's defaults, while a property block answers
  // with its own sheet.
  const PropertySheet& Read(int id) const { return static_cast<const Derived*>(this)->SheetFor(id); }
};

}  // namespace engine
