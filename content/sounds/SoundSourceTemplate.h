#pragma once

namespace content {

inline constexpr const char* kSoundSource = "Sound Source";

// The template of the audio service's positional sounds: a source on the effects group
// that fades out with distance, and the component that removes it once it is quiet.
void RegisterSoundSourceTemplate();

}  // namespace content
