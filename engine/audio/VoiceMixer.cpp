/*
 * Keeps a table of sources and a list of voices, and sums the voices into stereo blocks. Play and
 * PlayOneShot append voices that name their source by id; for each block Render looks up the
 * source's settings, steps the voice's cursor through its clip, drops finished voices and records
 * the result for later reads. One mutex guards this state: the public methods take it, while the
 * private helpers expect it to be held already and must not lock it again.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {
namespace {

struct Frame {
  float left;
  float right;
};

// Linear interpolation between neighbouring frames; the frame after the last is the
// first again for a looping voice and a repeat of the last otherwise.
Frame SampleAt(const AudioClip& clip, double cursor, bool loop) {
  const std::vector<float>& d = clip.data();
  int frames = clip.samples();
  int ch = clip.channels();
  int i = static_cast<int>(cursor);
  int j = i + 1 < frames ? i + 1 : (loop ? 0 : i);
  // The fraction between the two frames: cursor 2.25 gives frame 2 plus a quarter of the way to
  // frame 3.
  float t = static_cast<float>(cursor - i);
  auto at = [&](int frame, int c) { return d[static_cast<size_t>(frame) * ch + c]; };
  float l = at(i, 0) + (at(j, 0) - at(i, 0)) * t;
  // Mono goes to both sides at equal level. With more than two channels only the first two are
  // heard.
  if (ch == 1) return {l, l};
  float r = at(i, 1) + (at(j, 1) - at(i, 1)) * t;
  return {l, r};
}

}  // namespace

VoiceMixer::VoiceMixer(const AudioMixerGroup* defaultGroup, int outputRate)
    : defaultGroup_(defaultGroup), outputRate_(outputRate) {}

void VoiceMixer::SetOutputRate(int rate) {
  std::lock_guard lock(mutex_);
  if (rate > 0) outputRate_ = rate;
}

int VoiceMixer::outputRate() const {
  std::lock_guard lock(mutex_);
  return outputRate_;
}

VoiceMixer::SourceId VoiceMixer::AddSource(const SourceSettings& settings) {
  std::lock_guard lock(mutex_);
  SourceId id = nextId_++;
  sources_[id].settings = settings;
  return id;
}

void VoiceMixer::RemoveSource(SourceId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [id](const Voice& v) { return v.source == id; });
  // Every id in tapped_ must name a source that has a tap, because BeginTaps and EndTaps look it
  // up with at(), which throws for an unknown id.
  if (auto it = sources_.find(id); it != sources_.end() && it->second.tap) std::erase(tapped_, id);
  sources_.erase(id);
}

void VoiceMixer::Configure(SourceId id, const SourceSettings& settings) {
  std::lock_guard lock(mutex_);
  auto it = sources_.find(id);
  if (it != sources_.end()) it->second.settings = settings;
}

// The pointer aims into voices_, so it is good only while the lock is held and no voice is added
// or erased.
VoiceMixer::Voice* VoiceMixer::MainVoice(SourceId id) {
  for (Voice& v : voices_)
    if (v.source == id && v.main) return &v;
  return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::MainVoice(SourceId id) const {
  return const_cast<VoiceMixer*>(this)->MainVoice(id);
}

// At the cap the oldest voice that will end by itself gives way; looping voices are
// kept, so when every voice loops the new one is refused.
bool VoiceMixer::MakeRoom() {
  if (static_cast<int>(voices_.size()) < voiceLimit_) return true;
  // New voices go to the back and erasing keeps the order, so the front holds the oldest.
  for (auto it = voices_.begin(); it != voices_.end(); ++it) {
    auto src = sources_.find(it->source);
    // A one-shot never loops, even on a looping source, so it can be dropped; MixVoice uses the
    // same rule.
    bool loops = it->main && src != sources_.end() && src->second.settings.loop;
    if (!loops) {
      voices_.erase(it);
      return true;
    }
  }
  return false;
}

bool VoiceMixer::AddVoice(Voice voice) {
  // Tested before MakeRoom, so a voice that is refused here does not push out another one.
  if (!sources_.count(voice.source) || !voice.clip) return false;
  if (!MakeRoom()) return false;
  voices_.push_back(std::move(voice));
  return true;
}

bool VoiceMixer::Play(SourceId id, AudioClip::Ptr clip, double startSeconds) {
  std::lock_guard lock(mutex_);
  // The old main voice goes first, which frees its slot for the new one. It also means a Play that
  // then fails still ends the old sound.
  std::erase_if(voices_, [id](const Voice& v) { return v.source == id && v.main; });
  auto it = sources_.find(id);
  if (it == sources_.end() || !clip) return false;
  // Pausing belongs to the source and Stop leaves it set, so a new main voice has to clear it to
  // be heard. PlayOneShot does not, and its voice waits until the source resumes.
  it->second.paused = false;
  Voice v{id, clip};
  // The start is turned into clip frames and held within the clip: 0.5 s at 44100 Hz is frame
  // 22050, and a start past the end lands on the last frame.
  v.cursor = std::clamp(startSeconds * clip->frequency(), 0.0, static_cast<double>(clip->samples() - 1));
  v.main = true;
  return AddVoice(std::move(v));
}

bool VoiceMixer::PlayOneShot(SourceId id, AudioClip::Ptr clip, float volumeScale) {
  std::lock_guard lock(mutex_);
  Voice v{id, std::move(clip)};
  v.volumeScale = volumeScale;
  return AddVoice(std::move(v));
}

void VoiceMixer::Stop(SourceId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [id](const Voice& v) { return v.source == id; });
}

void VoiceMixer::SetPaused(SourceId id, bool paused) {
  std::lock_guard lock(mutex_);
  auto it = sources_.find(id);
  if (it != sources_.end()) it->second.paused = paused;
}

bool VoiceMixer::IsPaused(SourceId id) const {
  std::lock_guard lock(mutex_);
  auto it = sources_.find(id);
  return it != sources_.end() && it->second.paused;
}

bool VoiceMixer::IsPlaying(SourceId id) const {
  std::lock_guard lock(mutex_);
  auto it = sources_.find(id);
  if (it == sources_.end() || it->second.paused) return false;
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.source == id; });
}

void VoiceMixer::VoicedSources(std::vector<SourceId>& out) const {
  out.clear();
  std::lock_guard lock(mutex_);
  for (const Voice& v : voices_) out.push_back(v.source);
  // Sorting puts equal ids side by side so that unique can drop repeats: 7, 3, 7 becomes 3, 7.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

double VoiceMixer::Time(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = MainVoice(id);
  return v ? v->cursor / v->clip->frequency() : 0.0;
}

bool VoiceMixer::SetTime(SourceId id, double seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = MainVoice(id);
  if (!v || !std::isfinite(seconds)) return false;
  v->cursor = std::clamp(seconds * v->clip->frequency(), 0.0, static_cast<double>(v->clip->samples() - 1));
  return true;
}

void VoiceMixer::SetListener(std::optional<Vec3> position) {
  std::lock_guard lock(mutex_);
  listener_ = position;
}

void VoiceMixer::SetVoiceLimit(int limit) {
  std::lock_guard lock(mutex_);
  // A lower limit ends no voice by itself, as it is consulted only when one is added. At least 1
  // is kept so that a voice can play.
  voiceLimit_ = std::max(limit, 1);
}

int VoiceMixer::voiceLimit() const {
  std::lock_guard lock(mutex_);
  return voiceLimit_;
}

int VoiceMixer::VoicesOf(SourceId id) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.source == id && !v.finished; }));
}

int VoiceMixer::liveVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

void VoiceMixer::StopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
  for (auto& [id, s] : sources_) s.paused = false;
}

void VoiceMixer::MixVoice(Voice& v, Source& s, float* out, int frames) {
  const SourceSettings& set = s.settings;
  const AudioMixerGroup* group = set.group ? set.group : defaultGroup_;
  // Clip frames to advance per output frame: a 22050 Hz clip on a 44100 Hz output steps by 0.5
  // when both pitches are 1.
  double step = static_cast<double>(set.pitch) * group->EffectivePitch() * v.clip->frequency() / outputRate_;
  // A pitch of 0 holds the voice where it is: it stays alive but is not heard. A negative
  // pitch plays the clip backwards, from its end when the voice is new.
  if (s.paused || step == 0.0 || !std::isfinite(step)) return;
  double end = v.clip->samples();
  // Only a voice that has not yet mixed and sits at the start is moved, so a 10-frame clip begins
  // at frame 9. A later change to negative pitch runs backwards from wherever the cursor is.
  if (step < 0.0 && !v.started && v.cursor <= 0.0) v.cursor = std::max(0.0, end - 1.0);
  v.started = true;
  // The tap records at this level, before mute, group gain and distance, so a muted source still
  // gives a signal to read.
  float own = set.volume * v.volumeScale;
  float gain = set.mute ? 0.0f : own * group->EffectiveGain() * set.SpatialGain(listener_);
  // Gain changes are spread over the block so a volume step does not click.
  float from = v.lastGain < 0.0f ? gain : v.lastGain;
  // Going from 0.2 to 1.0 over 4 frames gives 0.2, 0.4, 0.6, 0.8, and the next block starts at
  // 1.0.
  float slope = (gain - from) / static_cast<float>(frames);
  bool loop = v.main && set.loop;
  float* tap = s.tap ? s.block.data() : nullptr;
  for (int i = 0; i < frames; ++i) {
    Frame f = SampleAt(*v.clip, v.cursor, loop);
    float g = from + slope * static_cast<float>(i);
    out[2 * i] += f.left * g;
    out[2 * i + 1] += f.right * g;
    if (tap) {
      tap[2 * i] += f.left * own;
      tap[2 * i + 1] += f.right * own;
    }
    v.cursor += step;
    if (v.cursor >= end || v.cursor < 0.0) {
      if (!loop) {
        // Only marked here, since Render is still iterating over voices_ and erases afterwards.
        // The rest of the block gets nothing from this voice.
        v.finished = true;
        break;
      }
      // Keeps the overshoot so the loop stays in time: with 10 frames, 10.5 wraps to 0.5. fmod
      // keeps the sign, so -0.25 needs the end added and becomes 9.75.
      v.cursor = std::fmod(v.cursor, end);
      if (v.cursor < 0.0) v.cursor += end;
    }
  }
  v.lastGain = gain;
}

void VoiceMixer::BeginTaps(int frames) {
  // Voices add into the block, so it must be sized and zeroed before any of them is mixed.
  for (SourceId id : tapped_) sources_.at(id).block.assign(static_cast<size_t>(frames) * 2, 0.0f);
}

// Runs once per block even when the source was silent or paused, so silence enters the history and
// older sound moves out.
void VoiceMixer::EndTaps(int frames) {
  for (SourceId id : tapped_) {
    Source& s = sources_.at(id);
    s.tap->Write(s.block.data(), frames);
  }
}

void VoiceMixer::Render(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  BeginTaps(frames);
  for (Voice& v : voices_) {
    auto it = sources_.find(v.source);
    if (it != sources_.end()) MixVoice(v, it->second, out, frames);
  }
  std::erase_if(voices_, [](const Voice& v) { return v.finished; });
  EndTaps(frames);
  // Overlapping voices may pass full scale; nothing outside [-1, 1] (or NaN) reaches the device.
  for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i)
    out[i] = std::isfinite(out[i]) ? std::clamp(out[i], -1.0f, 1.0f) : 0.0f;
  // Recorded after clamping, so ReadOutput sees the samples that were handed to the caller.
  output_.Write(out, frames);
}

void VoiceMixer::ReadSource(SourceId id, int channel, std::span<float> out) {
  std::lock_guard lock(mutex_);
  std::fill(out.begin(), out.end(), 0.0f);
  auto it = sources_.find(id);
  if (it == sources_.end()) return;
  // Recording costs work in every block, so it starts on the first request and then lasts until
  // the source is removed.
  if (!it->second.tap) {
    it->second.tap = std::make_unique<SignalTap>(kTapFrames);
    tapped_.push_back(id);
    return;
  }
  it->second.tap->Read(channel, out);
}

void VoiceMixer::ReadOutput(int channel, std::span<float> out) const {
  std::lock_guard lock(mutex_);
  output_.Read(channel, out);
}

}  // namespace engine
