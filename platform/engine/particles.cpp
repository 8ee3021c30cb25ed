/*
 * Turns JSON effect settings into a ParticleDef, then emits, moves and draws particles from it.
 * create() looks the definition up, fromJson() reads it, and onEnter() installs the callback that
 * makes update() run. update() ages the live particles, works out from elapsed_ how many should
 * have been emitted so far, and calls emitOne() for the shortfall. Each particle carries its own
 * per-second rates of change, fixed at birth, so a step only adds them up. active_ says whether
 * emission goes on; once it is off and particles_ is empty, finishIfDone() may take the node out
 * of its parent.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/renderer.h"

namespace eng {

using nlohmann::json;

namespace {

// A spread of 0 draws no random number, so settings without a spread leave the seeded sequence
// where it was.
float jitter(float var) { return var == 0 ? 0.0f : float(engine().randomReal(-var, var)); }

// Clamped after the spread is added: 0.9 with a spread of 0.3 can reach 1.2, which becomes 1.
ParticleColor jitterColor(const ParticleColor& c, const ParticleColor& var) {
  auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  float r = clamp01(c.r + jitter(var.r));
  float g = clamp01(c.g + jitter(var.g));
  float b = clamp01(c.b + jitter(var.b));
  float a = clamp01(c.a + jitter(var.a));
  return {r, g, b, a};
}

}  // namespace

// Bad input never stops the reading: a rejected value leaves its default and adds a warning, if
// the caller passed a list. Checks on the resulting values come at the end, once every field has
// been read.
ParticleDef ParticleDef::fromJson(const json& j, std::vector<std::string>* warnings) {
  ParticleDef d;
  auto warn = [&](const std::string& key, const char* want) {
    if (warnings) warnings->push_back("\"" + key + "\" " + want);
  };
  if (!j.is_object()) {
    warn("definition", "is not an object");
    return d;
  }
  static const std::set<std::string> known = {
      "about", "rate", "count", "duration", "life", "lifeVar", "startSize", "startSizeVar", "endSize",
      "endSizeVar", "startColor", "startColorVar", "endColor", "endColorVar", "speed", "speedVar", "angle",
      "angleVar", "gravity", "posVar", "spin", "spinVar", "endSpin", "endSpinVar", "texture", "blend",
      "autoRemove", "maxParticles"};
  for (auto& [key, v] : j.items())
    if (!known.count(key)) warn(key, "is not a particle setting");

  auto number = [&](const char* key, float& out) {
    if (!j.contains(key)) return;
    if (j[key].is_number()) out = j[key].get<float>();
    else warn(key, "wants a number");
  };
  auto point = [&](const char* key, Vec2& out) {
    if (!j.contains(key)) return;
    const json& v = j[key];
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) out = {v[0].get<float>(), v[1].get<float>()};
    else warn(key, "wants [x, y]");
  };
  // [r, g, b] or [r, g, b, a], 0-255.
  auto colour = [&](const char* key, ParticleColor& out) {
    if (!j.contains(key)) return;
    const json& v = j[key];
    bool ok = v.is_array() && (v.size() == 3 || v.size() == 4) &&
              std::all_of(v.begin(), v.end(), [](const json& c) { return c.is_number(); });
    if (!ok) {
      warn(key, "wants [r, g, b] or [r, g, b, a] from 0 to 255");
      return;
    }
    // Not clamped here, so 510 is stored as 2.0; jitterColor() brings the sum back into 0-1 at
    // emission.
    out.r = v[0].get<float>() / 255.0f;
    out.g = v[1].get<float>() / 255.0f;
    out.b = v[2].get<float>() / 255.0f;
    out.a = v.size() == 4 ? v[3].get<float>() / 255.0f : 1.0f;
  };
  auto flag = [&](const char* key, bool& out) {
    if (!j.contains(key)) return;
    if (j[key].is_boolean()) out = j[key].get<bool>();
    else warn(key, "wants true or false");
  };

  number("rate", d.rate);
  // Read apart from number(), which would accept 2.5. Zero is valid and means no cap.
  if (j.contains("count")) {
    if (j["count"].is_number_integer() && j["count"].get<int>() >= 0) d.count = j["count"].get<int>();
    else warn("count", "wants a whole number");
  }
  number("duration", d.duration);
  number("life", d.life);
  number("lifeVar", d.lifeVar);
  number("startSize", d.startSize);
  number("startSizeVar", d.startSizeVar);
  number("endSize", d.endSize);
  number("endSizeVar", d.endSizeVar);
  colour("startColor", d.startColor);
  colour("startColorVar", d.startColorVar);
  colour("endColor", d.endColor);
  colour("endColorVar", d.endColorVar);
  number("speed", d.speed);
  number("speedVar", d.speedVar);
  number("angle", d.angle);
  number("angleVar", d.angleVar);
  point("gravity", d.gravity);
  point("posVar", d.posVar);
  number("spin", d.spin);
  number("spinVar", d.spinVar);
  // Being optional, endSpin tells "turn to 0 degrees" from "keep the start rotation", which a
  // plain float default could not.
  if (j.contains("endSpin")) {
    if (j["endSpin"].is_number()) d.endSpin = j["endSpin"].get<float>();
    else warn("endSpin", "wants a number");
  }
  number("endSpinVar", d.endSpinVar);
  if (j.contains("texture")) {
    if (j["texture"].is_string()) d.texture = j["texture"].get<std::string>();
    else warn("texture", "wants a picture path");
  }
  if (j.contains("blend")) {
    std::string b = j["blend"].is_string() ? j["blend"].get<std::string>() : "";
    if (b == "additive") d.additive = true;
    else if (b == "normal") d.additive = false;
    else warn("blend", "wants \"additive\" or \"normal\"");
  }
  flag("autoRemove", d.autoRemove);
  if (j.contains("maxParticles")) {
    if (j["maxParticles"].is_number_integer() && j["maxParticles"].get<int>() > 0)
      d.maxParticles = j["maxParticles"].get<int>();
    else warn("maxParticles", "wants a whole number above 0");
  }
  if (d.rate < 0) {
    warn("rate", "must not be negative");
    d.rate = 0;
  }
  if (d.life <= 0) {
    warn("life", "must be above 0");
    d.life = 1;
  }
  // Tested after the repair of rate, so a negative rate without a count gives both warnings.
  if (d.rate == 0 && d.count == 0) warn("rate", "or \"count\" is needed; the effect emits nothing");
  return d;
}

ParticleSystem::ParticleSystem(const ParticleDef& def) : def_(def) {}

ParticleSystem::Ptr ParticleSystem::create(const ParticleDef& def) { return std::make_shared<ParticleSystem>(def); }

// Warnings do not prevent creation: the effect runs with whatever could be read, and each warning
// is logged under the effect's name.
ParticleSystem::Ptr ParticleSystem::create(const std::string& nameOrPath) {
  const json* j = assets().particleDefinition(nameOrPath);
  if (!j) return nullptr;  // assets() has logged it
  std::vector<std::string> warnings;
  ParticleDef def = ParticleDef::fromJson(*j, &warnings);
  for (auto& w : warnings) files().log("[particles] " + nameOrPath + ": " + w);
  auto p = create(def);
  p->effect_ = nameOrPath;
  p->setName(nameOrPath);
  return p;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  // Removal with cleanup drops the callback; a system put back in the tree runs again.
  if (!hasUpdateCallback()) setUpdateCallback([this](float dt) { update(dt); });
}

// With no live particles the node can leave its parent within this call; otherwise update()
// removes it after the last one dies.
void ParticleSystem::stopSystem() {
  active_ = false;
  finishIfDone();
}

// emitted_ and elapsed_ must restart together. With elapsed_ alone at 0, an effect that had
// emitted 40 would stay silent until its target passed 40 again.
void ParticleSystem::resetSystem() {
  particles_.clear();
  active_ = true;
  emitted_ = 0;
  elapsed_ = 0;
}

// The order of the jitter() calls is part of the result: moving one gives a seeded run different
// particles. A particle refused by the cap draws no random numbers.
void ParticleSystem::emitOne() {
  ++emitted_;
  if (int(particles_.size()) >= def_.maxParticles) return;  // counted, so a capped effect still ends
  Particle p;
  p.position = {jitter(def_.posVar.x), jitter(def_.posVar.y)};
  // The floor keeps the divisions by life below finite when the spread eats up the whole life.
  p.life = std::max(0.001f, def_.life + jitter(def_.lifeVar));
  float angle = degToRad(def_.angle + jitter(def_.angleVar));
  float speed = def_.speed + jitter(def_.speedVar);
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.size = std::max(0.0f, def_.startSize + jitter(def_.startSizeVar));
  // A negative endSize copies the size after its spread, so sizeDelta is exactly 0.
  float endSize = def_.endSize < 0 ? p.size : std::max(0.0f, def_.endSize + jitter(def_.endSizeVar));
  // Change per second: from 16 to 0 over a life of 2 is -8.
  p.sizeDelta = (endSize - p.size) / p.life;
  p.color = jitterColor(def_.startColor, def_.startColorVar);
  ParticleColor end = jitterColor(def_.endColor, def_.endColorVar);
  p.colorDelta = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life, (end.b - p.color.b) / p.life,
                  (end.a - p.color.a) / p.life};
  p.rotation = def_.spin + jitter(def_.spinVar);
  if (def_.endSpin) p.rotationDelta = (*def_.endSpin + jitter(def_.endSpinVar) - p.rotation) / p.life;
  particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
  if (dt < 0) dt = 0;
  // Live particles first, so that new ones start where the emitter is.
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity acts within the same step: from rest, -100 over
    // 0.1 s gives a velocity of -10 and a move of -1.
    p.velocity += def_.gravity * dt;
    p.position += p.velocity * dt;
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
    p.rotation += p.rotationDelta * dt;
  }
  // The dead go before emission, which frees their places under maxParticles for this step's new
  // particles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

  if (active_) {
    elapsed_ += dt;
    // How many should have come out by now, from the time alone: the same total whatever
    // the step sizes.
    const bool capped = def_.count > 0;
    // The small tolerance ends the effect on time when summed steps fall a rounding error short. A
    // negative duration never ends by time.
    const bool ended = def_.duration >= 0 && elapsed_ >= def_.duration - 1e-9;
    // Capping the time stops a long last step from overshooting: rate 10 for 1 s gives 10
    // particles even if elapsed_ jumps to 1.3.
    const double t = def_.duration >= 0 ? std::min(elapsed_, double(def_.duration)) : elapsed_;
    long target = 0;
    // The 1e-6 keeps a product such as 9.9999999 from being floored to 9.
    if (def_.rate > 0) target = long(std::floor(def_.rate * t + 1e-6));
    else if (capped && def_.duration > 0) target = ended ? def_.count : long(std::floor(def_.count * t / def_.duration + 1e-6));
    else if (capped) target = def_.count;  // all at once
    if (capped) target = std::min<long>(target, def_.count);
    // emitOne() advances emitted_, so the next step continues from there. Particles emitted in one
    // step all start at age 0.
    for (long i = emitted_; i < target; ++i) emitOne();
    if (ended || (capped && emitted_ >= def_.count)) active_ = false;
  }
  finishIfDone();
}

// Callers make this their last call, because the node may be out of the tree when it returns.
void ParticleSystem::finishIfDone() {
  if (!isFinished() || !def_.autoRemove || !parent()) return;
  removeFromParent();
}

// Built on the first call and shared by every later one.
ImagePtr ParticleSystem::softDot() {
  static ImagePtr dot = [] {
    const int n = 32;
    auto img = Image::create(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Pixel centres map to -1..1: column 0 gives -0.96875 and column 31 gives 0.96875.
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float r = std::sqrt(dx * dx + dy * dy) / 0.94f;  // the outermost pixels stay clear
        float a = r >= 1 ? 0.0f : (1 - r) * (1 - r) * (1 + 2 * r);  // smooth, bright core
        uint8_t v = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        uint8_t* p = img->row(y) + x * 4;
        p[0] = p[1] = p[2] = p[3] = v;  // white, premultiplied
      }
    img->markChanged();
    return img;
  }();
  return dot;
}

ImagePtr ParticleSystem::texture() const {
  return def_.texture.empty() ? softDot() : assets().picture(def_.texture);
}

void ParticleSystem::draw(Renderer& renderer, const Affine& world, const Tint& tint) {
  if (particles_.empty()) return;
  // Held here so that the picture outlives the frame even if the asset cache is cleared.
  drawTexture_ = texture();
  const Image& img = *drawTexture_;
  if (img.width() <= 0 || img.height() <= 0) return;
  const PixelRect src = PixelRect::of(img);
  // A particle's size is its width and the height follows the picture: 64 x 32 pixels at size 16
  // draws 16 x 8.
  const float aspect = float(img.height()) / float(img.width());
  const BlendMode blend = def_.additive ? BlendMode::Additive : BlendMode::Normal;
  for (const Particle& p : particles_) {
    if (p.size <= 0) continue;
    // Colours are clamped only here, since a step that runs past the end of a life can carry the
    // stored values out of range.
    Tint t{std::clamp(p.color.r, 0.0f, 1.0f), std::clamp(p.color.g, 0.0f, 1.0f), std::clamp(p.color.b, 0.0f, 1.0f),
           std::clamp(p.color.a, 0.0f, 1.0f)};
    t = t * tint;
    if (t.a <= 0) continue;
    float rad = degToRad(p.rotation);  // clockwise, as node rotation
    float c = std::cos(rad), s = std::sin(rad);
    // The rectangle drawn below is centred on the origin, so the picture turns about its middle
    // before it moves to the particle's position.
    Affine local{c, -s, s, c, p.position.x, p.position.y};
    float w = p.size, h = p.size * aspect;
    renderer.drawImage(img, src, world * local, Rect(-w / 2, -h / 2, w, h), t, blend);
  }
}

}  // namespace eng
