// Particle effects: a node that emits, moves and draws small pictures on the engine clock.
// Effects come by name (the manifest's "particles" or res/particles/<name>.json) or from a file;
// their format is in docs/assets.md. Every random value comes from engine().randomReal, so a
// seeded run repeats exactly.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image.h"
#include "engine/node.h"

namespace eng {

struct ParticleColor {
  float r = 1, g = 1, b = 1, a = 1;  // 0-1 each
  constexpr bool operator==(const ParticleColor&) const = default;
};

struct ParticleDef {
  // Emission: `rate` particles a second for `duration` seconds (-1: until stopped). Without a
  // rate, `count` particles spread evenly over the duration, or all at once when there is no
  // positive duration. With both, `count` caps the total.
  float rate = 0;
  int count = 0;
  float duration = -1;
  float life = 1, lifeVar = 0;
  float startSize = 16, startSizeVar = 0;
  float endSize = -1, endSizeVar = 0;  // endSize < 0: keeps the start size
  ParticleColor startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
  ParticleColor endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
  float speed = 0, speedVar = 0;
  float angle = 90, angleVar = 0;  // degrees; 0 points right, 90 up
  Vec2 gravity;                    // points a second squared
  Vec2 posVar;                     // emitter half-extent around the node's origin
  float spin = 0, spinVar = 0;     // start rotation, degrees clockwise
  std::optional<float> endSpin;    // none: the rotation stays
  float endSpinVar = 0;
  std::string texture;             // a picture path; empty: a soft round dot
  bool additive = false;
  bool autoRemove = true;          // leaves its parent once it has finished
  int maxParticles = 500;

  // Reads a definition; fields that are missing keep the defaults above, ill-typed or unknown
  // ones are named in *warnings and skipped.
  static ParticleDef fromJson(const nlohmann::json& j, std::vector<std::string>* warnings = nullptr);
  bool emitsForever() const { return duration < 0 && count <= 0; }
};

struct Particle {
  Vec2 position;  // in the system's local space
  Vec2 velocity;
  float age = 0, life = 1;
  float size = 0, sizeDelta = 0;
  ParticleColor color, colorDelta;
  float rotation = 0, rotationDelta = 0;
};

class ParticleSystem : public Node {
 public:
  using Ptr = std::shared_ptr<ParticleSystem>;

  // By effect name ("sparkle") or file ("particles/sparkle.json"); null with a log line when
  // the effect is unknown.
  static Ptr create(const std::string& nameOrPath);
  static Ptr create(const ParticleDef& def);
  explicit ParticleSystem(const ParticleDef& def);

  const ParticleDef& definition() const { return def_; }
  const std::string& effectName() const { return effect_; }

  // Stops emitting; live particles play out and the system then finishes.
  void stopSystem();
  // Starts emitting again from the beginning, dropping live particles.
  void resetSystem();
  bool isActive() const { return active_; }  // still emitting
  bool isFinished() const { return !active_ && particles_.empty(); }
  void setAutoRemove(bool on) { def_.autoRemove = on; }
  bool autoRemove() const { return def_.autoRemove; }

  const std::vector<Particle>& particles() const { return particles_; }
  int emittedCount() const { return emitted_; }
  double elapsed() const { return elapsed_; }

  // One step of the simulation; the node calls it from its own per-frame callback.
  void update(float dt);

  void draw(Renderer& renderer, const Affine& world, const Tint& tint) override;
  void onEnter() override;

  // The picture each particle is drawn with.
  ImagePtr texture() const;
  // The generated soft round dot (white, premultiplied alpha falling off to the rim).
  static ImagePtr softDot();

 private:
  void emitOne();
  void finishIfDone();

  ParticleDef def_;
  std::string effect_;
  std::vector<Particle> particles_;
  ImagePtr drawTexture_;
  bool active_ = true;
  int emitted_ = 0;
  double elapsed_ = 0;
};

}  // namespace eng
