#pragma once
#include "engine/render/NamedProperties.h"

namespace engine {

// Per-renderer values laid over its material without copying the material. A renderer
// whose block is set draws in its own batch.
class MaterialPropertyBlock : public NamedProperties<MaterialPropertyBlock> {
 public:
  PropertySheet& sheet() { return sheet_; }
  const PropertySheet& sheet() const { return sheet_; }
  const PropertySheet& SheetFor(int) const { return sheet_; }
  bool HasProperty(const std::string& n) const { return sheet_.Has(Shader::PropertyToID(n)); }
  bool isEmpty() const { return sheet_.empty(); }
  void Clear() { sheet_.Clear(); }

 private:
  PropertySheet sheet_;
};

}  // namespace engine
