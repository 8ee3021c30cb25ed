// The mixer behind the audio backend: sample sources (generated placeholder tones, decoded PCM)
// and voices that follow the timelines' snapshots. submit() is called on the engine thread,
// mix() on the audio thread; nothing else is shared between them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zk/sound.h"

namespace zk {

// Mono samples of one sound at any time in seconds; silent outside the sound.
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual float sampleAt(double t) const = 0;
};
using SoundSourcePtr = std::shared_ptr<const SoundSource>;

// Placeholder of a missing sound file, `length` seconds long. Effects: a soft tone whose pitch
// follows the sound's name, pulsing when long. Music: a quiet chord progression that loops.
SoundSourcePtr makeToneSource(const std::string& name, SoundKind kind, double length);
// Decoded mono samples at `rate`.
SoundSourcePtr makePcmSource(std::vector<float> samples, int rate);

class Mixer {
 public:
  struct Voice {
    uint64_t id = 0;
    SoundKind kind = SoundKind::Effect;
    double position = 0;
    double length = 0;
    double gain = 0;
    uint64_t seekSerial = 0;
    SoundSourcePtr source;
  };
  // The mixer's cursor jumps to the timeline after a seek or when it has drifted this far.
  static constexpr double kDriftTolerance = 0.25;
  // Gain changes are spread over this long to avoid clicks.
  static constexpr double kRampSeconds = 0.01;

  Mixer(int rate, int channels);
  int rate() const { return rate_; }
  int channels() const { return channels_; }

  // Engine thread: the live voices after a step of the timelines.
  void submit(std::vector<Voice> voices);
  // Audio thread: writes `frames` interleaved frames (overwriting `out`).
  void mix(float* out, int frames);

  // Inspection from the mixing thread (tests mix on their own thread).
  std::optional<double> cursor(uint64_t id) const;
  size_t playingCount() const { return playing_.size(); }
  // Any thread.
  uint64_t framesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

 private:
  struct Playing {
    Voice v;
    double cursor = 0;
    double gain = 0;
    double target = 0;
    bool gone = false;  // no longer in the snapshots: ramps down, then dropped
  };
  void takeSubmitted();

  int rate_;
  int channels_;
  std::mutex mutex_;
  std::vector<Voice> submitted_;
  bool hasSubmitted_ = false;
  std::vector<Playing> playing_;  // audio thread only
  std::atomic<uint64_t> framesMixed_{0};
};

}  // namespace zk
