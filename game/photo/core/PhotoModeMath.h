#pragma once
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/render/Matrix4x4.h"
#include "game/photo/core/PhotoModeTypes.h"

namespace game {

// How big one exposure may be: the size, the precision of the accumulation and what
// they cost.
struct PhotoModeCapturePlan {
  engine::Vec2Int Size;
  bool HighPrecision = false;
  int64_t EstimatedBytes = 0;
  bool WasReduced = false;
  float EstimatedMegabytes() const { return static_cast<float>(EstimatedBytes) / 1048576.0f; }
};

// Where on screen the viewfinder image is drawn, which part of the photo it shows, and
// the lens distortion between the two.
class PhotoModeViewfinderMapping {
 public:
  PhotoModeViewfinderMapping() = default;
  // A degenerate screen rectangle stands for the whole screen, a degenerate UV
  // rectangle for the whole photo.
  PhotoModeViewfinderMapping(engine::Rect screenRect, engine::Rect uvRect, float lensDistortion,
                             engine::Vec2 screenSize = {1, 1});

  engine::Rect ScreenRect() const { return screenRect_; }
  engine::Rect UvRect() const { return uvRect_; }
  float LensDistortion() const { return lensDistortion_; }

  bool TryScreenToOutputUv(engine::Vec2 screenPoint, engine::Vec2& uv) const;
  bool TryScreenToSourceUv(engine::Vec2 screenPoint, engine::Vec2& uv) const;
  engine::Vec2 SourceUvToScreen(engine::Vec2 sourceUv) const;

 private:
  engine::Rect screenRect_{0, 0, 1, 1};
  engine::Rect uvRect_{0, 0, 1, 1};
  float lensDistortion_ = 0.0f;
};

namespace PhotoModeMath {

inline constexpr float ReferenceFNumber = 5.6f;
inline constexpr float ReferenceShutterSeconds = 1.0f / 60.0f;

// Ties go to the even neighbour, as everywhere the photo arithmetic rounds.
float Nearest(float x);

// Exposure.
float Seconds(ShutterSpeed speed);
float FNumber(Aperture aperture);
float ExposureValue(float fNumber, float shutterSeconds);
float PhysicalExposureCompensation(Aperture aperture, ShutterSpeed shutter);
float DepthSimulationStrength(Aperture aperture);

// Zoom and pixel grid.
float OrthographicSizeFromZoom(float baseSize, float zoom);
float ZoomFromOrthographicSize(float baseSize, float size);
float UnitsPerPixel(float orthographicSize, int targetPixelHeight);
engine::Vec2 SnapToPixelGrid(engine::Vec2 position, float unitsPerPixel);
float SnapOrthographicSizeToPixelGrid(float size, int targetPixelHeight, float spritePixelsPerUnit);
engine::Vec2 ScreenDragToCameraDelta(engine::Vec2 screenDelta, float orthographicSize, float screenPixelHeight,
                                     float rollDegrees);
engine::Vec2 Rotate(engine::Vec2 v, float degrees);
float Normalize180(float angle);
float ExpDamp(float current, float target, float smoothTime, float dt);
bool HasDriftedOffSubject(engine::Vec2 cameraPosition, engine::Vec2 pickPosition, float releaseDistance,
                          float orthographicSize, float pickOrthographicSize, float releaseZoomFactor);

// Exposure frames and time.
int ResolveAccumulationFrames(int requestedFrames, float maxCaptureSeconds, float simulatedFrameBudget);
int CaptureFramerate(int frames, float shutterSeconds);
float PreviewCounterweight(int accumulated, int total);
float AccumulationSampleWeight(int total);
engine::Color TemporalTrailTint(int sampleIndex, int totalFrames, float trailsAmount);

// Jitter.
float Halton(int index, int radix);
engine::Vec2 SampleJitter(int sampleIndex);
engine::Matrix4x4 ApplyJitter(engine::Matrix4x4 projection, engine::Vec2 jitter, int pixelWidth, int pixelHeight);

// Photo size and memory.
engine::Vec2Int ResolvePixelArtSize(int screenWidth, int screenHeight, int pixelScale, int maxDimension);
engine::Vec2Int ResolveCaptureSize(int screenWidth, int screenHeight, float scale, int maxDimension);
int MakeEven(float v);
int64_t EstimateCaptureBytes(engine::Vec2Int size, bool highPrecision, bool doubleBuffer);
PhotoModeCapturePlan ResolveCapturePlan(engine::Vec2Int requested, bool highPrecision, bool doubleBuffer,
                                        int memoryBudgetMb, int minimumLongestSide);
int ResolveExportUpscale(engine::Vec2Int size, int targetLongestSide, int maxUpscale);

// Device tier.
PhotoModeQualityTier ResolveDeviceTier(int systemMemoryMb, int graphicsMemoryMb, int processorCount, bool mobile);

// Lens distortion, centred on the image.
engine::Vec2 DistortOutputUv(engine::Vec2 uv, float intensity);
engine::Vec2 UndistortSourceUv(engine::Vec2 sourceUv, float intensity);

bool ShouldStylizeCanvasOutput(PhotoModeState state);

}  // namespace PhotoModeMath
}  // namespace game
