#pragma once
#include "engine/io/Image.h"

namespace engine {

// Shrinking decoded pictures to the size they are shown at.
class ImageScaling {
 public:
  // The picture made to fit `maxSide` on its longer side, in proportion; each new pixel is
  // the average of the pixels it covers, weighted by how much of each it covers. A picture
  // that already fits comes back as it was.
  static PixelImage FitWithin(PixelImage image, int maxSide);
};

}  // namespace engine
