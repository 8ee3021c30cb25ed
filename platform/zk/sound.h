// Sound effects and music as timelines on the engine's virtual clock. The engine thread owns the
// timelines (position, volume, fades, seeks, time callbacks, distance gain); an output backend
// follows them: silent by default (headless, tests), SDL audio in the window.
//
// The module calls the two globals `sound` and `soundEffect`; both are stateless views of
// soundSystem(), so they can be used from any translation unit at any time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {
class Node;
}

namespace zk {

// A played sound. Ids are never reused within a run; the default handle is "no sound". Every
// call on a handle whose sound has stopped or ended does nothing.
class SoundHandle {
 public:
  constexpr SoundHandle() = default;
  constexpr explicit SoundHandle(uint64_t id) : id_(id) {}
  constexpr uint64_t id() const { return id_; }
  constexpr bool valid() const { return id_ != 0; }
  constexpr explicit operator bool() const { return valid(); }
  // "snd:17": the key of the handle's entry in sound.voiceCallbackTable.
  std::string text() const { return "snd:" + std::to_string(id_); }
  constexpr bool operator==(const SoundHandle&) const = default;

 private:
  uint64_t id_ = 0;
};

enum class SoundKind { Effect, Music };  // effects end at their length, music loops

// Where a positional effect sits and how far it carries (floor units).
struct PositionalEffect {
  eng::Vec2 source;
  double inner = 0;  // full volume up to here
  double outer = 0;  // silent from here on
};

// 1 within `inner`, 0 at `outer` and beyond, linear between. With outer <= inner the step is at inner.
double distanceGain(double distance, double inner, double outer);

// A callback at a time of one sound's timeline. It fires whenever the playing position reaches
// `time` from before it (again after every seek back or music loop); a seek jumping over it does
// not fire it. Tied to an owner node, it waits until the node is in the running tree and is
// dropped once the node has left it (or is gone).
struct TimeCallback {
  double time = 0;
  std::function<void()> fn;
  bool once = false;  // dropped after its first call
  bool armed = true;  // position is at or before `time`
  bool hasOwner = false;
  bool ownerSeenRunning = false;
  std::weak_ptr<eng::Node> owner;
};
using TimeCallbacks = std::vector<std::shared_ptr<TimeCallback>>;

// What a backend is told about one live sound after each step of the timelines.
struct VoiceSnapshot {
  uint64_t id = 0;
  std::string name;
  SoundKind kind = SoundKind::Effect;
  double position = 0;  // seconds, at the clock time of the snapshot
  double length = 0;
  double gain = 0;          // volume times distance gain
  uint64_t seekSerial = 0;  // changes on every setCurrentTime
};

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  virtual const char* name() const = 0;
  // On the engine thread, after every step of the timelines, with every live sound.
  virtual void update(const std::vector<VoiceSnapshot>& voices) = 0;
};

// Plays nothing; keeps the last snapshot for inspection.
class SilentBackend : public SoundBackend {
 public:
  const char* name() const override { return "silent"; }
  void update(const std::vector<VoiceSnapshot>& voices) override {
    voices_ = voices;
    ++updates_;
  }
  const std::vector<VoiceSnapshot>& voices() const { return voices_; }
  const VoiceSnapshot* find(uint64_t id) const;
  uint64_t updates() const { return updates_; }

 private:
  std::vector<VoiceSnapshot> voices_;
  uint64_t updates_ = 0;
};

class SoundSystem {
 public:
  using LengthProvider = std::function<std::optional<double>(const std::string& name)>;
  using LogSink = std::function<void(std::string_view line)>;

  SoundSystem();
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Starts a sound at position 0 at the current clock time. A name without a positive length
  // gives a handle that is dead from the start (and one log line per name).
  SoundHandle play(const std::string& name, SoundKind kind, double volume = 1);
  // Several sounds started at the same clock time.
  std::vector<SoundHandle> playTogether(const std::vector<std::string>& names, SoundKind kind, double volume);
  void stop(SoundHandle h);
  void stopAll();
  // Linear fade from the current volume, reaching `volume` exactly `seconds` later on the clock
  // (at once for seconds <= 0). A new fade or setVolume replaces a running fade, including a
  // fade-out's stop. With stopAtEnd the sound stops when the fade completes.
  void fadeTo(SoundHandle h, double volume, double seconds, bool stopAtEnd = false);
  void setVolume(SoundHandle h, double volume);
  // Moves the position (clamped to [0, length]; music wraps); the sound keeps playing from there.
  void seek(SoundHandle h, double seconds);
  bool setTimeCallback(SoundHandle h, double time, std::function<void()> fn, bool once = false,
                       eng::Node* owner = nullptr);
  // Distance attenuation against the listener centre, for the rest of the sound's playing.
  void setPositional(SoundHandle h, eng::Vec2 source, double inner, double outer);
  void setListener(eng::Vec2 centre) { listener_ = centre; }
  eng::Vec2 listener() const { return listener_; }

  // Queries, as of the current clock time; nullopt for a dead handle.
  bool isAlive(SoundHandle h) const;
  std::optional<double> position(SoundHandle h) const;
  std::optional<double> volume(SoundHandle h) const;  // the sound's own volume
  std::optional<double> gain(SoundHandle h) const;    // volume times distance gain
  std::optional<double> length(SoundHandle h) const;
  std::optional<PositionalEffect> positional(SoundHandle h) const;
  size_t liveCount() const;

  // Length of a sound by name from the length provider (the asset manifest by default).
  std::optional<double> soundLength(const std::string& name) const;
  void setLengthProvider(LengthProvider p) { lengths_ = std::move(p); }  // null: eng::assets()
  void setLogSink(LogSink s) { log_ = std::move(s); }                    // null: eng::files().log
  void log(const std::string& line) const;

  // Callback entries by handle text. An entry goes with its sound when it stops or ends.
  std::map<std::string, TimeCallbacks>& callbackTable() { return table_; }

  // Output. Null selects the silent backend.
  void setBackend(std::unique_ptr<SoundBackend> b);
  SoundBackend& backend() { return *backend_; }
  SilentBackend* silentBackend() { return dynamic_cast<SilentBackend*>(backend_.get()); }
  // Opens SDL's audio device; on failure logs why and keeps the silent backend (false).
  bool useSdlAudio();

  // Drops every sound, callback and setting (backend back to silent); handle ids go on counting.
  // An engine reset does the same to the sounds at the next call.
  void reset();

 private:
  struct Fade {
    double v0, t0, v1, t1;
    bool stopAtEnd;
  };
  struct Voice {
    uint64_t id = 0;
    std::string key;
    std::string name;
    SoundKind kind = SoundKind::Effect;
    double length = 0;
    double pos = 0;
    double posTime = 0;  // clock time at which `pos` held
    double vol = 1;
    std::optional<Fade> fade;
    std::optional<PositionalEffect> positional;
    uint64_t seekSerial = 0;
    bool alive = true;
  };

  void ensureHooked();
  void dropVoices();
  void update();
  void advance(uint64_t id, double now);
  void purge();
  void sendSnapshot();
  Voice* live(SoundHandle h);
  const Voice* live(SoundHandle h) const;
  double volumeAt(const Voice& v, double now) const;
  double projectedPosition(const Voice& v, double now) const;
  double gainOf(const Voice& v, double now) const;

  std::map<uint64_t, Voice> voices_;  // by id: creation order
  std::map<std::string, TimeCallbacks> table_;
  eng::Vec2 listener_;
  uint64_t nextId_ = 1;
  std::weak_ptr<int> hook_;  // expires when the engine drops our late updater (engine reset)
  LengthProvider lengths_;
  LogSink log_;
  std::set<std::string> unknownLogged_;
  std::unique_ptr<SoundBackend> backend_;
};

SoundSystem& soundSystem();

// sound.voiceCallbackTable: erase an entry to cancel the handle's time callbacks.
class VoiceCallbackTable {
 public:
  bool contains(const std::string& key) const;
  size_t erase(const std::string& key) const;
  size_t count(const std::string& key) const;  // callbacks under the key
  size_t size() const;
};

// The framework's `sound` global.
class SoundApi {
 public:
  void stopSound(SoundHandle h) const { soundSystem().stop(h); }
  void voiceFadeOut(SoundHandle h, double seconds) const { soundSystem().fadeTo(h, 0, seconds, true); }
  void voiceFadeTo(SoundHandle h, double volume, double seconds) const { soundSystem().fadeTo(h, volume, seconds); }
  void setVolume(SoundHandle h, double volume) const { soundSystem().setVolume(h, volume); }
  void setCurrentTime(SoundHandle h, double seconds) const { soundSystem().seek(h, seconds); }
  double currentTime(SoundHandle h) const { return soundSystem().position(h).value_or(0); }
  bool isPlaying(SoundHandle h) const { return soundSystem().isAlive(h); }
  // The flag is `once`: false keeps the callback for every pass.
  void setTimeCallback(SoundHandle h, double time, std::function<void()> fn, bool once = false,
                       eng::Node* owner = nullptr) const {
    soundSystem().setTimeCallback(h, time, std::move(fn), once, owner);
  }
  // Looping tracks started together, silent unless a volume is given; the caller brings up the
  // track it wants (voiceFadeTo or setVolume).
  std::vector<SoundHandle> playMultipleMusic(const std::vector<std::string>& paths, double volume = 0) const {
    return soundSystem().playTogether(paths, SoundKind::Music, volume);
  }
  void stopMultipleMusic(const std::vector<SoundHandle>& handles) const {
    for (auto h : handles) soundSystem().stop(h);
  }
  void setSoundAreaCenter(eng::Vec2 centre) const { soundSystem().setListener(centre); }
  // The framework tool's setEffect: source point and inner/outer distance, in floor units.
  void setEffect(SoundHandle h, eng::Vec2 source, double inner, double outer) const {
    soundSystem().setPositional(h, source, inner, outer);
  }

  VoiceCallbackTable voiceCallbackTable;
};

// The framework's `soundEffect` global: play functions named "playEffect" + sound id.
class SoundEffectApi {
 public:
  SoundHandle playEffect(const std::string& soundId) const { return soundSystem().play(soundId, SoundKind::Effect); }
  // Only "playEffectsfx" followed by exactly eight digits names a play function.
  bool has(std::string_view function) const { return soundIdOf(function).has_value(); }
  // Calls a play function by name; an invalid handle (and a log line) when there is none.
  SoundHandle call(std::string_view function) const;
  // Seconds, from the manifest; 0 when the sound is unknown.
  double soundDuration(const std::string& soundId) const {
    return soundSystem().soundLength(soundId).value_or(0);
  }
  // "playEffectsfx26108005" -> "sfx26108005".
  static std::optional<std::string> soundIdOf(std::string_view function);
};

inline constexpr SoundApi sound{};
inline constexpr SoundEffectApi soundEffect{};

}  // namespace zk
