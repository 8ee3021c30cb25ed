// Sound output through SDL's own audio device: a callback on SDL's audio thread mixes the live
// sounds as the timelines last described them. Sound files are looked up as WAV through the
// file system; a sound without one plays as a generated placeholder tone of the manifest length.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "zk/sound.h"
#include "zk/sound_mixer.h"

namespace zk {

class SdlAudioBackend : public SoundBackend {
 public:
  // Null, with the reason in *why, when SDL has no audio device to give.
  static std::unique_ptr<SdlAudioBackend> open(std::string* why);
  ~SdlAudioBackend() override;

  const char* name() const override { return "sdl"; }
  void update(const std::vector<VoiceSnapshot>& voices) override;
  int rate() const { return mixer_->rate(); }
  uint64_t framesMixed() const { return mixer_->framesMixed(); }

  // Where a sound's WAV file would be: "sound/<id>.wav" or "<id>.wav" for effects, the music
  // path with ".wav" in place of its extension.
  static std::vector<std::string> wavCandidates(const std::string& name, SoundKind kind);
  // The first candidate that decodes, as mono samples; null when there is none.
  static SoundSourcePtr loadWav(const std::string& name, SoundKind kind);

 private:
  SdlAudioBackend(uint32_t device, bool ownsSubsystem, std::unique_ptr<Mixer> mixer);
  SoundSourcePtr sourceFor(const VoiceSnapshot& v);

  uint32_t device_;
  bool ownsSubsystem_;
  std::unique_ptr<Mixer> mixer_;
  std::map<std::string, SoundSourcePtr> sources_;  // by kind and name
};

}  // namespace zk
