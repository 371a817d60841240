/*
 * Stores shader values by id, one typed entry each. The setters go through Put, which makes or
 * reuses the entry; the getters go through Find and do not check the stored type, so a colour read
 * as a vector gives its four channels.
 */
#include "engine/render/PropertySheet.h"

#include "engine/render/Texture.h"

namespace engine {

PropertyValue& PropertySheet::Put(int id, PropertyType type) {
  ++version_;
  PropertyValue& v = values_[id];
  // A change of type resets the whole entry, so an old texture or array is not kept alive beside
  // the new value.
  if (v.type != type) v = PropertyValue{};
  v.type = type;
  return v;
}

const PropertyValue* PropertySheet::Find(int id) const {
  auto it = values_.find(id);
  return it == values_.end() ? nullptr : &it->second;
}

float PropertySheet::GetFloat(int id) const {
  const PropertyValue* v = Find(id);
  return v ? v->vector.x : 0.0f;
}

int PropertySheet::GetInt(int id) const {
  const PropertyValue* v = Find(id);
  // Integers are stored as floats, so they come back exact up to 16777216 in magnitude.
  return v ? static_cast<int>(v->vector.x) : 0;
}

Vec4 PropertySheet::GetVector(int id) const {
  const PropertyValue* v = Find(id);
  return v ? v->vector : Vec4{};
}

Color PropertySheet::GetColor(int id) const {
  const PropertyValue* v = Find(id);
  return v ? Color(v->vector.x, v->vector.y, v->vector.z, v->vector.w) : Color::clear();
}

std::shared_ptr<Texture> PropertySheet::GetTexture(int id) const {
  const PropertyValue* v = Find(id);
  return v ? v->texture : nullptr;
}

std::vector<float> PropertySheet::GetFloatArray(int id) const {
  const PropertyValue* v = Find(id);
  return v ? v->floats : std::vector<float>{};
}

std::vector<Vec4> PropertySheet::GetVectorArray(int id) const {
  const PropertyValue* v = Find(id);
  return v ? v->vectors : std::vector<Vec4>{};
}

}  // namespace engine
