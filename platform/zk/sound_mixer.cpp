/*
 * Turns snapshots of live sounds into interleaved float samples. submit() parks the newest voice
 * list under the mutex; mix() collects it at the start of a block, matches it by id with the
 * entries already playing, then adds one mono sample per frame to each channel. The sources
 * compute a sample from the time alone, so a seek needs only a new cursor.
 */
#include "zk/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zk {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

uint32_t hashName(const std::string& s) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Short fades at both ends so a placeholder never clicks.
double edgeEnvelope(double t, double length, double edge) {
  if (t < 0 || t >= length) return 0;
  // Halving keeps the two ramps from overlapping: a 0.03 s sound with a 0.02 s edge gets two 0.015
  // s ramps that meet in the middle.
  double e = std::min(edge, length / 2);
  if (e <= 0) return 1;
  return std::clamp(std::min(t / e, (length - t) / e), 0.0, 1.0);
}

class EffectTone : public SoundSource {
 public:
  EffectTone(const std::string& name, double length) : length_(length) {
    uint32_t h = hashName(name);
    // Two octaves from C4, one semitone per step, so different sounds are told apart by ear.
    freq_ = 261.63 * std::pow(2.0, static_cast<double>(h % 24) / 12.0);
    // Bits 8 and 9 of the hash pick 2, 3, 4 or 5 pulses a second, used only by sounds longer than
    // 0.6 s.
    pulse_ = 2.0 + static_cast<double>((h >> 8) % 4);
  }
  float sampleAt(double t) const override {
    double env = edgeEnvelope(t, length_, 0.02);
    if (env <= 0) return 0;
    // The decay is relative to the length, so a blip of any duration falls to about 5% at its end.
    // The pulse below swings between 0.1 and 1.
    if (length_ <= 0.6) env *= std::exp(-3.0 * t / length_);  // a blip
    else env *= 0.55 + 0.45 * std::cos(kTwoPi * pulse_ * t);  // long noises pulse
    double ph = kTwoPi * freq_ * t;
    // A sine with a little of its octave and a softened square for some edge.
    double s = 0.7 * std::sin(ph) + 0.2 * std::sin(2 * ph) + 0.1 * std::tanh(4 * std::sin(ph));
    return static_cast<float>(0.22 * env * s);
  }

 private:
  double length_;
  double freq_;
  double pulse_;
};

class MusicChords : public SoundSource {
 public:
  explicit MusicChords(double length) : length_(length) {}
  float sampleAt(double t) const override {
    // The mixer wraps music at its length, so these fades also cover the loop seam when the length
    // cuts the 8 s progression short.
    double env = edgeEnvelope(t, length_, 0.05);
    if (env <= 0) return 0;
    // I - vi - IV - V in C, two seconds each, soft sines.
    static constexpr double chords[4][3] = {
        {130.81, 164.81, 196.00}, {110.00, 130.81, 164.81}, {87.31, 110.00, 130.81}, {98.00, 123.47, 146.83}};
    constexpr double span = 2.0;
    double within = std::fmod(t, span);
    // At t = 13, t / span is 6.5, which wraps to 2.5 and picks chord 2, one second in.
    int idx = static_cast<int>(std::fmod(t / span, 4.0));
    double chordEnv = std::clamp(std::min(within / 0.08, (span - within) / 0.08), 0.0, 1.0);
    double s = 0;
    for (double f : chords[idx]) s += std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t);
    return static_cast<float>(0.05 * env * chordEnv * s);
  }

 private:
  double length_;
};

class PcmSource : public SoundSource {
 public:
  PcmSource(std::vector<float> samples, int rate) : samples_(std::move(samples)), rate_(rate) {}
  float sampleAt(double t) const override {
    // Negative times must leave here, before the conversion to an unsigned index.
    if (t < 0 || samples_.empty() || rate_ <= 0) return 0;
    double x = t * rate_;
    auto i = static_cast<size_t>(x);
    if (i >= samples_.size()) return 0;
    float a = samples_[i];
    float b = i + 1 < samples_.size() ? samples_[i + 1] : 0.0f;
    // At rate 4, t = 0.375 gives x = 1.5: halfway between samples 1 and 2. The last sample blends
    // towards zero.
    float k = static_cast<float>(x - static_cast<double>(i));
    return a + (b - a) * k;
  }

 private:
  std::vector<float> samples_;
  int rate_;
};

}  // namespace

SoundSourcePtr makeToneSource(const std::string& name, SoundKind kind, double length) {
  if (kind == SoundKind::Music) return std::make_shared<MusicChords>(length);
  return std::make_shared<EffectTone>(name, length);
}

SoundSourcePtr makePcmSource(std::vector<float> samples, int rate) {
  return std::make_shared<PcmSource>(std::move(samples), rate);
}

Mixer::Mixer(int rate, int channels) : rate_(std::max(1, rate)), channels_(std::max(1, channels)) {}

void Mixer::submit(std::vector<Voice> voices) {
  std::lock_guard lock(mutex_);
  submitted_ = std::move(voices);
  hasSubmitted_ = true;
}

void Mixer::takeSubmitted() {
  std::vector<Voice> in;
  {
    std::lock_guard lock(mutex_);
    // The flag tells "nothing new", which leaves the voices as they are, from a submitted empty
    // list, which fades them all out.
    if (!hasSubmitted_) return;
    // Swapping keeps the lock short; the matching below runs without it.
    in.swap(submitted_);
    hasSubmitted_ = false;
  }
  for (auto& p : playing_) p.gone = true;
  for (auto& v : in) {
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.v.id == v.id; });
    if (it == playing_.end()) {
      // Gain starts at 0, so a new voice ramps up even when it joins mid-sound.
      playing_.push_back({.v = v, .cursor = v.position, .gain = 0, .target = v.gain});
      continue;
    }
    double drift = std::abs(it->cursor - v.position);
    if (v.kind == SoundKind::Music && v.length > 0) {
      double d = std::fmod(drift, v.length);  // distance round the loop
      // In a 60 s loop, cursor 59.9 against position 0.1 differs by 59.8 directly but 0.2 round
      // the loop, so no jump follows.
      drift = std::min(d, v.length - d);
    }
    // Must run before the voice is overwritten below, since it compares the old seekSerial with
    // the new one.
    if (v.seekSerial != it->v.seekSerial || drift > kDriftTolerance) it->cursor = v.position;
    it->target = v.gain;
    it->gone = false;
    it->v = std::move(v);
  }
  for (auto& p : playing_)
    if (p.gone) p.target = 0;
}

void Mixer::mix(float* out, int frames) {
  takeSubmitted();
  std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
  const double dt = 1.0 / rate_;
  // Largest gain step per frame: at 48000 Hz a full 0 to 1 change takes 480 frames.
  const double ramp = 1.0 / (kRampSeconds * rate_);
  for (auto& p : playing_) {
    const SoundSource* src = p.v.source.get();
    for (int f = 0; f < frames; ++f) {
      p.gain += std::clamp(p.target - p.gain, -ramp, ramp);
      float s = 0;
      if (src && p.gain > 0 && (p.v.kind == SoundKind::Music || p.cursor < p.v.length))
        s = static_cast<float>(src->sampleAt(p.cursor) * p.gain);
      for (int c = 0; c < channels_; ++c) out[static_cast<size_t>(f) * channels_ + c] += s;
      // The cursor advances even while the gain is 0, so silent tracks started together stay in
      // step.
      p.cursor += dt;
      if (p.v.kind == SoundKind::Music && p.v.length > 0 && p.cursor >= p.v.length) p.cursor -= p.v.length;
    }
  }
  // The clamped ramp lands exactly on its target, so a gone voice reaches 0 and is dropped,
  // possibly several blocks later.
  std::erase_if(playing_, [](const Playing& p) { return p.gone && p.gain <= 0; });
  for (size_t i = 0, n = static_cast<size_t>(frames) * channels_; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  framesMixed_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

std::optional<double> Mixer::cursor(uint64_t id) const {
  for (auto& p : playing_)
    if (p.v.id == id) return p.cursor;
  return std::nullopt;
}

}  // namespace zk
