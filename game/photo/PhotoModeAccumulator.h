#pragma once
#include <memory>

#include "engine/base/Vec2.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace game {

// Builds one exposure out of N rendered frames: each frame is added, weighted by 1/N and
// optionally tinted for colour trails, into a float target. Where the device cannot
// blend into a target it reads, two targets take turns instead.
class PhotoModeAccumulator {
 public:
  static constexpr int AdditivePass = 0;
  static constexpr int DoubleBufferPass = 1;

  // Throws std::invalid_argument naming "accumulateShader" without a shader, and
  // std::runtime_error when a target cannot be allocated (nothing stays allocated).
  PhotoModeAccumulator(std::shared_ptr<engine::Shader> accumulateShader, engine::Vec2Int size, bool highPrecision,
                       bool doubleBuffer = RequiresDoubleBuffer());
  ~PhotoModeAccumulator();
  PhotoModeAccumulator(const PhotoModeAccumulator&) = delete;
  PhotoModeAccumulator& operator=(const PhotoModeAccumulator&) = delete;

  static bool RequiresDoubleBuffer();
  // The format a precision request gets on this device.
  static engine::RenderTextureFormat ChooseFormat(bool highPrecision);

  const std::shared_ptr<engine::RenderTexture>& Result() const { return _result ? _result : _front; }
  int AccumulatedFrames() const { return _accumulated; }
  int TotalFrames() const { return _totalFrames; }
  bool IsComplete() const { return _accumulated >= _totalFrames; }
  float TrailsAmount() const { return _trailsAmount; }
  engine::Vec2Int Size() const;
  float PreviewCounterweight() const;
  const engine::Material* MaterialForTests() const { return _material.get(); }

  void Begin(int totalFrames, float trailsAmount);
  bool Accumulate(engine::Texture* frame);
  void Dispose();

 private:
  static std::shared_ptr<engine::RenderTexture> CreateTarget(engine::Vec2Int size, engine::RenderTextureFormat format,
                                                             const char* name);

  std::shared_ptr<engine::Material> _material;
  bool _doubleBuffer = false;
  std::shared_ptr<engine::RenderTexture> _front, _back, _result;
  int _totalFrames = 1;
  int _accumulated = 0;
  bool _writeToFront = true;
  float _trailsAmount = 0.0f;
};

}  // namespace game
