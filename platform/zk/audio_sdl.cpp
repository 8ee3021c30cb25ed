/*
 * Connects the game's sound timelines to an SDL device. open() starts the audio subsystem if
 * needed, creates the mixer and then the device, whose callback pulls frames from that mixer on
 * SDL's thread. update() turns the current voices into mixer voices, finding or loading a source
 * for each, and submits the whole list. Sources are cached for the life of the backend, so a file
 * is decoded at its first use.
 */
#include "zk/audio_sdl.h"

#include <SDL.h>

#include <cstring>

#include "engine/filesystem.h"

namespace zk {

namespace {

void audioCallback(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<Mixer*>(user);
  // SDL counts bytes while the mixer counts frames: with two float channels a frame is 8 bytes, so
  // 8192 bytes are 1024 frames.
  int frames = len / static_cast<int>(sizeof(float) * static_cast<size_t>(mixer->channels()));
  mixer->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* why) {
  bool owns = false;
  // A subsystem that was already running belongs to someone else; one started here is shut down
  // again on failure or in the destructor.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (why) *why = std::string("SDL audio: ") + SDL_GetError();
      return nullptr;
    }
    owns = true;
  }
  // No format changes allowed: SDL converts to the device, and the mixer's rate is known before
  // the device exists (the callback needs the mixer from its first call).
  constexpr int kRate = 48000, kChannels = 2;
  auto mixer = std::make_unique<Mixer>(kRate, kChannels);
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = audioCallback;
  want.userdata = mixer.get();
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (dev == 0) {
    if (why) *why = std::string("SDL audio device: ") + SDL_GetError();
    if (owns) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The callback holds the mixer's raw address. Moving the unique_ptr leaves the object where it
  // is, so that address stays valid.
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend(dev, owns, std::move(mixer)));
  // SDL opens devices paused, so playback begins here.
  SDL_PauseAudioDevice(dev, 0);
  return b;
}

SdlAudioBackend::SdlAudioBackend(uint32_t device, bool ownsSubsystem, std::unique_ptr<Mixer> mixer)
    : device_(device), ownsSubsystem_(ownsSubsystem), mixer_(std::move(mixer)) {}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing waits for the audio thread, so the mixer outlives every callback.
  SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> SdlAudioBackend::wavCandidates(const std::string& name, SoundKind kind) {
  if (kind == SoundKind::Music) {
    auto dot = name.find_last_of('.');
    auto slash = name.find_last_of('/');
    // A dot counts as an extension mark only after the last slash: "music/theme.mp3" gives
    // "music/theme", while "music/v1.2/theme" stays whole.
    std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? name.substr(0, dot) : name;
    return {stem + ".wav"};
  }
  return {"sound/" + name + ".wav", name + ".wav"};
}

SoundSourcePtr SdlAudioBackend::loadWav(const std::string& name, SoundKind kind) {
  for (auto& candidate : wavCandidates(name, kind)) {
    if (!eng::files().exists(candidate)) continue;
    auto bytes = eng::files().read(candidate);
    if (!bytes || bytes->empty()) continue;
    // The stream reads straight from `bytes`, which must live until the load below is done. The 1
    // passed there makes SDL close the stream, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
      soundSystem().log("[sound] cannot read " + candidate + ": " + SDL_GetError() + "; using a placeholder tone");
      continue;
    }
    // Mono float at the file's own rate; the source resamples as it is read.
    SDL_AudioCVT cvt;
    std::vector<float> samples;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq) >= 0) {
      // SDL converts in place, so the buffer must hold the largest intermediate size. For example,
      // 1000 bytes of 16-bit mono are 500 samples and grow to 2000 bytes of float.
      std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
      std::memcpy(work.data(), buf, len);
      cvt.buf = work.data();
      cvt.len = static_cast<int>(len);
      // When the file is already mono float nothing needs converting, and the copied bytes are
      // used as they are. A failed conversion leaves `samples` empty, which moves on to the next
      // candidate.
      if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
        int outLen = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
        samples.resize(static_cast<size_t>(outLen) / sizeof(float));
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
      }
    }
    SDL_FreeWAV(buf);
    if (samples.empty()) {
      soundSystem().log("[sound] cannot convert " + candidate + "; using a placeholder tone");
      continue;
    }
    return makePcmSource(std::move(samples), spec.freq);
  }
  return nullptr;
}

SoundSourcePtr SdlAudioBackend::sourceFor(const VoiceSnapshot& v) {
  // The prefix keeps music and effects of the same name apart, as they are looked up under
  // different paths.
  std::string key = (v.kind == SoundKind::Music ? "m:" : "e:") + v.name;
  auto it = sources_.find(key);
  if (it != sources_.end()) return it->second;
  SoundSourcePtr src = loadWav(v.name, v.kind);
  if (!src) src = makeToneSource(v.name, v.kind, v.length);
  // The placeholder tone is cached as well, so a missing file is not searched for again, and the
  // tone keeps the length of the first voice that asked for it.
  sources_.emplace(key, src);
  return src;
}

void SdlAudioBackend::update(const std::vector<VoiceSnapshot>& voices) {
  std::vector<Mixer::Voice> out;
  out.reserve(voices.size());
  for (auto& v : voices)
    out.push_back({.id = v.id,
                   .kind = v.kind,
                   .position = v.position,
                   .length = v.length,
                   .gain = v.gain,
                   .seekSerial = v.seekSerial,
                   .source = sourceFor(v)});
  // Sources were resolved above on the calling thread, which keeps file reading and decoding out
  // of the audio callback.
  mixer_->submit(std::move(out));
}

}  // namespace zk
