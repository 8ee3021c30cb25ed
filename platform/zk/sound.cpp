/*
 * Plays sounds as timelines on the engine's clock, apart from the backend that makes them heard.
 * Playing a sound stores a voice under its handle's id, and callbacks are kept in a separate table
 * under the handle's text key. Once per engine step the late updater advances each voice, fires
 * the callbacks it passes, settles fades, removes what has ended and sends the backend a snapshot.
 * Between steps, stored positions stay still and queries project them to the present time.
 * Stopping only marks a voice, and the end of the next update erases it.
 */
#include "zk/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/node.h"
#include "zk/audio_sdl.h"

namespace zk {

namespace {

// Slack for comparing sums of step times, so a callback or a fade's end that falls on a step is
// not missed through rounding.
constexpr double kEps = 1e-9;
// A callback that keeps seeking within one step cannot hold the clock.
constexpr int kMaxEventsPerStep = 256;

bool finite(double v) { return std::isfinite(v); }

}  // namespace

// Full gain up to inner, none from outer on, linear between: with inner 100 and outer 300, a
// distance of 150 gives (300 - 150) / 200 = 0.75. When outer is not beyond inner the edge is hard,
// and the division by zero is never reached.
double distanceGain(double distance, double inner, double outer) {
  if (distance <= inner) return 1;
  if (distance >= outer || outer <= inner) return 0;
  return (outer - distance) / (outer - inner);
}

const VoiceSnapshot* SilentBackend::find(uint64_t id) const {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

SoundSystem& soundSystem() {
  static SoundSystem instance;
  return instance;
}

SoundSystem::SoundSystem() : backend_(std::make_unique<SilentBackend>()) {}
SoundSystem::~SoundSystem() = default;

void SoundSystem::log(const std::string& line) const {
  if (log_) log_(line);
  else eng::files().log(line);
}

// A length function that has been set replaces the manifest entirely: when it gives nothing, the
// manifest is not asked.
std::optional<double> SoundSystem::soundLength(const std::string& name) const {
  if (lengths_) return lengths_(name);
  return eng::assets().soundLength(name);
}

// The updater's lambda holds the lasting copy of the token and hook_ merely watches it. When the
// engine drops its updaters the token dies and hook_ expires, which is how a reset is noticed here
// and in live.
void SoundSystem::ensureHooked() {
  if (!hook_.expired()) return;
  // First use, or the engine was reset and dropped our updater: the old timelines went with it.
  dropVoices();
  auto token = std::make_shared<int>(0);
  hook_ = token;
  eng::engine().addLateUpdater([this, token](double) { update(); });
}

void SoundSystem::dropVoices() {
  voices_.clear();
  table_.clear();
  sendSnapshot();
}

// Handle lookups go through here. A handle whose sound has ended, was stopped or never started
// finds nothing, so the calls built on it do nothing or return an empty answer.
SoundSystem::Voice* SoundSystem::live(SoundHandle h) {
  if (hook_.expired()) return nullptr;  // engine reset: those timelines are gone
  auto it = voices_.find(h.id());
  return it != voices_.end() && it->second.alive ? &it->second : nullptr;
}

const SoundSystem::Voice* SoundSystem::live(SoundHandle h) const {
  if (hook_.expired()) return nullptr;
  auto it = voices_.find(h.id());
  return it != voices_.end() && it->second.alive ? &it->second : nullptr;
}

// A sound without a usable length still gets a fresh handle, but no voice is stored for it. The
// caller needs no check: later calls with that handle find nothing. The missing length is logged
// once per name until reset.
SoundHandle SoundSystem::play(const std::string& name, SoundKind kind, double volume) {
  ensureHooked();
  SoundHandle h(nextId_++);
  auto len = soundLength(name);
  if (!len || !finite(*len) || *len <= 0) {
    if (unknownLogged_.insert(name).second)
      log("[sound] no length for \"" + name + "\" in the manifest; it is not played");
    return h;
  }
  Voice v;
  v.id = h.id();
  v.key = h.text();
  v.name = name;
  v.kind = kind;
  v.length = *len;
  v.posTime = eng::engine().now();
  v.vol = finite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0;
  voices_.emplace(h.id(), std::move(v));
  return h;
}

std::vector<SoundHandle> SoundSystem::playTogether(const std::vector<std::string>& names, SoundKind kind,
                                                   double volume) {
  std::vector<SoundHandle> out;
  out.reserve(names.size());
  for (auto& n : names) out.push_back(play(n, kind, volume));
  return out;
}

void SoundSystem::stop(SoundHandle h) {
  ensureHooked();
  // The voice is marked, not erased, because a callback may stop sounds while advance is still
  // working through them.
  if (auto* v = live(h)) v->alive = false;
  // The table entry goes at the end of the step, with the voice.
}

void SoundSystem::stopAll() {
  ensureHooked();
  for (auto& [id, v] : voices_) v.alive = false;
}

// Linear between the fade's ends: from 1 to 0.2 over seconds 10 to 12, at 10.5 k is 0.25 and the
// volume 0.8.
double SoundSystem::volumeAt(const Voice& v, double now) const {
  if (!v.fade) return v.vol;
  const Fade& f = *v.fade;
  if (now >= f.t1 - kEps) return f.v1;
  double k = (now - f.t0) / (f.t1 - f.t0);
  return f.v0 + (f.v1 - f.v0) * std::clamp(k, 0.0, 1.0);
}

void SoundSystem::fadeTo(SoundHandle h, double volume, double seconds, bool stopAtEnd) {
  ensureHooked();
  Voice* v = live(h);
  if (!v || !finite(volume) || std::isnan(seconds)) return;
  double now = eng::engine().now();
  double target = std::clamp(volume, 0.0, 1.0);
  if (seconds <= 0) {
    v->vol = target;
    v->fade.reset();
    if (stopAtEnd) v->alive = false;
    return;
  }
  // Starts from the volume reached at this moment, so replacing a running fade causes no jump. The
  // old fade's stopAtEnd is replaced along with it.
  v->vol = volumeAt(*v, now);
  v->fade = Fade{v->vol, now, target, now + seconds, stopAtEnd};
}

void SoundSystem::setVolume(SoundHandle h, double volume) { fadeTo(h, volume, 0); }

// Music wraps and effects stop at their end: 70 s into a 30 s piece is 10 for music, 30 for an
// effect. An effect sought to its end stays alive until the next update finishes it.
void SoundSystem::seek(SoundHandle h, double seconds) {
  ensureHooked();
  Voice* v = live(h);
  if (!v || !finite(seconds)) return;
  double t = std::max(0.0, seconds);
  if (v->kind == SoundKind::Music) t = std::fmod(t, v->length);
  else t = std::min(t, v->length);
  v->pos = t;
  v->posTime = eng::engine().now();
  ++v->seekSerial;
  auto it = table_.find(v->key);
  // Callbacks at or after the new position will fire again, even if they fired before; those
  // behind it are skipped.
  if (it != table_.end())
    for (auto& cb : it->second) cb->armed = t <= cb->time;
}

bool SoundSystem::setTimeCallback(SoundHandle h, double time, std::function<void()> fn, bool once,
                                  eng::Node* owner) {
  ensureHooked();
  const Voice* v = live(h);
  if (!v || !fn || !finite(time)) return false;
  auto cb = std::make_shared<TimeCallback>();
  cb->time = time;
  cb->fn = std::move(fn);
  cb->once = once;
  // A time already passed is not armed. Music arms it on its next loop; an effect needs a seek
  // back to it or before.
  cb->armed = projectedPosition(*v, eng::engine().now()) <= time;
  if (owner) {
    cb->hasOwner = true;
    // Held weakly, so a callback does not keep its owner alive. Whether the owner has been seen
    // running is remembered because it may be registered before it enters the tree.
    cb->owner = owner->weak_from_this();
    cb->ownerSeenRunning = owner->isRunning();
  }
  table_[v->key].push_back(std::move(cb));
  return true;
}

void SoundSystem::setPositional(SoundHandle h, eng::Vec2 source, double inner, double outer) {
  ensureHooked();
  Voice* v = live(h);
  if (!v || !finite(inner) || !finite(outer)) return;
  v->positional = PositionalEffect{source, inner, outer};
}

bool SoundSystem::isAlive(SoundHandle h) const { return live(h) != nullptr; }

// Adds the time since the last step without storing it. For 10 s music with pos 9 and 3 s gone, 12
// wraps to 2; an effect would stay at 10.
double SoundSystem::projectedPosition(const Voice& v, double now) const {
  double p = v.pos + std::max(0.0, now - v.posTime);
  if (v.kind == SoundKind::Music) return std::fmod(p, v.length);
  return std::min(p, v.length);
}

double SoundSystem::gainOf(const Voice& v, double now) const {
  double g = volumeAt(v, now);
  if (v.positional) {
    double d = v.positional->source.distance(listener_);
    g *= distanceGain(d, v.positional->inner, v.positional->outer);
  }
  return g;
}

std::optional<double> SoundSystem::position(SoundHandle h) const {
  const Voice* v = live(h);
  if (!v) return std::nullopt;
  return projectedPosition(*v, eng::engine().now());
}

std::optional<double> SoundSystem::volume(SoundHandle h) const {
  const Voice* v = live(h);
  if (!v) return std::nullopt;
  return volumeAt(*v, eng::engine().now());
}

std::optional<double> SoundSystem::gain(SoundHandle h) const {
  const Voice* v = live(h);
  if (!v) return std::nullopt;
  return gainOf(*v, eng::engine().now());
}

std::optional<double> SoundSystem::length(SoundHandle h) const {
  const Voice* v = live(h);
  if (!v) return std::nullopt;
  return v->length;
}

std::optional<PositionalEffect> SoundSystem::positional(SoundHandle h) const {
  const Voice* v = live(h);
  if (!v) return std::nullopt;
  return v->positional;
}

size_t SoundSystem::liveCount() const {
  if (hook_.expired()) return 0;
  return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](auto& p) { return p.second.alive; }));
}

void SoundSystem::update() {
  double now = eng::engine().now();
  // Ids are copied first because callbacks may start sounds and so change voices_. A sound started
  // in a callback is first advanced in the next update.
  std::vector<uint64_t> ids;
  ids.reserve(voices_.size());
  for (auto& [id, v] : voices_)
    if (v.alive) ids.push_back(id);
  for (uint64_t id : ids) {
    advance(id, now);
    // Fades after the position, so callbacks up to a fade-out's end still fire.
    Voice* v = live(SoundHandle(id));
    if (!v || !v->fade) continue;
    if (now >= v->fade->t1 - kEps) {
      v->vol = v->fade->v1;
      bool stopNow = v->fade->stopAtEnd;
      v->fade.reset();
      if (stopNow) v->alive = false;
    }
  }
  purge();
  sendSnapshot();
}

// Plays the elapsed time in pieces, from one callback or loop point to the next. For 10 s music at
// 9 with 2 s to play and callbacks at 9.5 and 0.5: the first fires with 1.5 s left, the loop
// leaves 1 s from 0, the second fires with 0.5 s left, and pos ends at 1.
void SoundSystem::advance(uint64_t id, double now) {
  Voice* v = live(SoundHandle(id));
  if (!v) return;
  const std::string key = v->key;
  double remaining = std::max(0.0, now - v->posTime);
  // Set before callbacks run, so a position asked for inside one is the callback's own point in
  // the sound, not that plus the whole step.
  v->posTime = now;

  // Owners that have left the tree (or are gone) take their callbacks with them.
  if (auto it = table_.find(key); it != table_.end()) {
    std::erase_if(it->second, [](const std::shared_ptr<TimeCallback>& cb) {
      if (!cb->hasOwner) return false;
      auto o = cb->owner.lock();
      if (!o) return true;
      if (o->isRunning()) cb->ownerSeenRunning = true;
      return cb->ownerSeenRunning && !o->isRunning();
    });
  }

  TimeCallbacks fired;  // each callback fires at most once per step
  // Each turn handles one callback or one loop. At the cap the time still left is dropped, since
  // posTime is already now.
  for (int events = 0; events < kMaxEventsPerStep; ++events) {
    v = live(SoundHandle(id));
    if (!v) return;
    double end = v->pos + remaining;
    double limit = std::min(end, v->length);

    std::shared_ptr<TimeCallback> next;
    if (auto it = table_.find(key); it != table_.end()) {
      for (auto& cb : it->second) {
        if (!cb->armed || cb->time > limit + kEps) continue;
        if (std::find(fired.begin(), fired.end(), cb) != fired.end()) continue;
        // With equal times the callback registered first wins.
        if (!next || cb->time < next->time) next = cb;
      }
    }
    if (next) {
      // Keeps pos from moving backwards when a time lies before it, as a negative time does once a
      // loop has armed it.
      double at = std::max(v->pos, next->time);
      remaining = std::max(0.0, end - at);
      v->pos = std::min(at, v->length);
      next->armed = false;
      fired.push_back(next);
      // A due callback whose owner is not running is used up without being called: it is disarmed,
      // and removed if it was to fire once.
      bool call = true;
      if (next->hasOwner) {
        auto o = next->owner.lock();
        call = o && o->isRunning();
      }
      if (next->once) {
        if (auto it = table_.find(key); it != table_.end())
          std::erase(it->second, next);
      }
      if (call) {
        auto fn = next->fn;  // the callback may erase its own entry
        eng::engine().guard(fn);
      }
      continue;  // a seek in the callback moved pos; the rest of the step plays from there
    }
    if (end < v->length - kEps) {
      v->pos = end;
      return;
    }
    if (v->kind == SoundKind::Effect) {
      v->pos = v->length;
      v->alive = false;  // ended
      return;
    }
    // Music loops: the next pass arms every callback again.
    remaining = std::fmod(end - v->length, v->length);
    // Whole loops are taken out of the remainder: 25 s from the start of a 10 s piece play one
    // full pass and then 5 s, and the pass between fires no callbacks.
    v->pos = 0;
    if (auto it = table_.find(key); it != table_.end())
      for (auto& cb : it->second) cb->armed = true;
    fired.clear();
  }
}

void SoundSystem::purge() {
  std::erase_if(voices_, [](auto& p) { return !p.second.alive; });
  std::erase_if(table_, [this](auto& p) {
    if (p.second.empty()) return true;
    // Keys are "snd:<id>"; an entry whose sound is gone can never fire again.
    const std::string& k = p.first;
    if (k.rfind("snd:", 0) != 0) return true;
    uint64_t id = 0;
    for (size_t i = 4; i < k.size(); ++i) {
      if (k[i] < '0' || k[i] > '9') return true;
      id = id * 10 + static_cast<uint64_t>(k[i] - '0');
    }
    // The id is read back from the key, "snd:12" giving 12, and the entry stays only while that
    // voice lives.
    return live(SoundHandle(id)) == nullptr;
  });
}

void SoundSystem::sendSnapshot() {
  if (!backend_) return;
  double now = eng::engine().now();
  std::vector<VoiceSnapshot> snap;
  snap.reserve(voices_.size());
  for (auto& [id, v] : voices_) {
    if (!v.alive) continue;
    snap.push_back({.id = id,
                    .name = v.name,
                    .kind = v.kind,
                    .position = projectedPosition(v, now),
                    .length = v.length,
                    .gain = gainOf(v, now),
                    .seekSerial = v.seekSerial});
  }
  backend_->update(snap);
}

// Null selects silence, so a backend is there after this call. The snapshot goes out at once, so
// the new backend learns of sounds already playing without waiting for a step.
void SoundSystem::setBackend(std::unique_ptr<SoundBackend> b) {
  backend_ = b ? std::move(b) : std::make_unique<SilentBackend>();
  sendSnapshot();
}

bool SoundSystem::useSdlAudio() {
  std::string why;
  auto b = SdlAudioBackend::open(&why);
  if (!b) {
    log("[sound] no audio output (" + why + "); sound stays silent");
    setBackend(nullptr);
    return false;
  }
  setBackend(std::move(b));
  return true;
}

// Voices go first, so the old backend receives an empty snapshot before it is replaced. nextId_ is
// kept, so handles from before the reset cannot match sounds started after it.
void SoundSystem::reset() {
  dropVoices();
  listener_ = {};
  lengths_ = nullptr;
  log_ = nullptr;
  unknownLogged_.clear();
  setBackend(nullptr);
}

bool VoiceCallbackTable::contains(const std::string& key) const {
  return soundSystem().callbackTable().contains(key);
}

// Drops all callbacks stored under the key; the sound itself plays on.
size_t VoiceCallbackTable::erase(const std::string& key) const { return soundSystem().callbackTable().erase(key); }

size_t VoiceCallbackTable::count(const std::string& key) const {
  auto& t = soundSystem().callbackTable();
  auto it = t.find(key);
  return it == t.end() ? 0 : it->second.size();
}

size_t VoiceCallbackTable::size() const { return soundSystem().callbackTable().size(); }

// Accepts exactly "playEffect", "sfx" and eight digits, and returns the part after the prefix:
// "playEffectsfx00000012" gives "sfx00000012". The total length is checked first, so a shorter or
// longer number is refused.
std::optional<std::string> SoundEffectApi::soundIdOf(std::string_view function) {
  constexpr std::string_view prefix = "playEffect";
  constexpr std::string_view id = "sfx";
  if (function.size() != prefix.size() + id.size() + 8) return std::nullopt;
  if (!function.starts_with(prefix)) return std::nullopt;
  std::string_view rest = function.substr(prefix.size());
  if (!rest.starts_with(id)) return std::nullopt;
  for (char c : rest.substr(id.size()))
    if (c < '0' || c > '9') return std::nullopt;
  return std::string(rest);
}

SoundHandle SoundEffectApi::call(std::string_view function) const {
  auto id = soundIdOf(function);
  if (!id) {
    soundSystem().log("[sound] no play function \"" + std::string(function) + "\"");
    return {};
  }
  return playEffect(*id);
}

}  // namespace zk
