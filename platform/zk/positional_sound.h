// Positional effects of the fixtures that make a noise at their place in the house (running
// water, a drum, a screen): one effect per user, tied to the source's x on the scroll root,
// attenuated between an inner and an outer distance from the listener centre, optionally
// repeating a loop section (T -> L) while the appliance works, stopped at once or by letting
// its tail play. docs/sound.md, "Positional effects".
#pragma once

#include <optional>
#include <string>

#include "engine/math.h"
#include "zk/sound.h"

namespace eng {
class Node;
}

namespace zk {

// Inner and outer distance, floor units, worked out from the screen size when asked.
struct SoundReach {
  double inner = 0, outer = 0;
  static SoundReach common();   // V.w_2 + 200 / V.w + 400
  static SoundReach screens();  // V.w_2 + 200 / V.w + 600
  static SoundReach disc();     // V.w_2 / V.w
};

// A loop section: reaching `at` the effect jumps back to `back`.
struct LoopSection {
  double at = 0, back = 0;
};

// The middle of the visible part of the floor in floor units: ((-x of the scroll root) + V.w_2)
// / TOLVEN_BG_SCALE2, 0. (0, 0) when no house runs.
eng::Vec2 soundListenerCentre();
// A node's world position in the scroll root's space, y zeroed unless `keepY`.
eng::Vec2 soundSourceOf(const eng::Node* node, bool keepY = false);

// One user's effect and its handle. Keeps the stopped handle (stopping it again does nothing);
// `forget()` drops it where the user forgets it.
class PositionalSound {
 public:
  PositionalSound() = default;
  PositionalSound(const PositionalSound&) = delete;
  PositionalSound& operator=(const PositionalSound&) = delete;
  // A user that goes takes its effect with it.
  ~PositionalSound() { release(); }

  // Plays `soundId`, registers the loop section (when given) before attenuating, attenuates at
  // `source`'s place and sets the listener centre. With `source` null the effect is not
  // positional. Answers the new handle.
  SoundHandle start(const std::string& soundId, const eng::Node* source, SoundReach reach,
                    std::optional<LoopSection> loop = std::nullopt, bool keepY = false);
  // Registers a loop section later (the steamer's, 0.1 s after its start).
  void setLoop(LoopSection loop);
  // At once; the handle is kept unless `forget`.
  void stopNow(bool forget = false);
  // Jumps to `tail` and drops the loop callback, so the effect plays out from there.
  void stopWithTail(double tail);
  // Stops the effect and drops its callbacks: the user leaves the scene.
  void release();
  void forget() { handle_ = {}; }

  SoundHandle handle() const { return handle_; }
  bool playing() const { return sound.isPlaying(handle_); }
  // The effect's position in seconds, or none when it does not play.
  std::optional<double> position() const;

 private:
  void dropLoop();
  SoundHandle handle_;
};

}  // namespace zk
