#include "program/session.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/touch.h"

namespace lavira {

namespace {
// Fingers used by scripts; apart from the mouse's 0 and the touch screen's.
constexpr int kScriptFinger = 100;
}  // namespace

eng::Vec2 screenPointToWorld(float x, float y) { return {x, eng::designSize().height - y}; }

Session::Session(Script script, Resolver resolver, FileAction shot, FileAction dump, Ready ready)
    : script_(std::move(script)),
      resolver_(std::move(resolver)),
      shot_(std::move(shot)),
      dump_(std::move(dump)),
      ready_(std::move(ready)) {}

void Session::liftFinger() {
  // What it held is dropped as a cancelled touch drops it.
  if (pressed_) eng::touches().cancelled(kScriptFinger);
  pressed_ = false;
}

bool Session::fail(const ScriptCommand& c, const std::string& message) {
  error_ = script_.path + ":" + std::to_string(c.line) + ": " + message;
  next_ = script_.commands.size();
  busy_ = false;
  liftFinger();
  return false;
}

bool Session::cannotPlay(const ScriptCommand& c, const std::string& message) {
  if (!c.skippable) return fail(c, message);
  skipped_.push_back(script_.path + ":" + std::to_string(c.line) + ": " + message);
  // A press that is skipped, or a move that cannot go on (the finger is lifted, as a failed run
  // lifts it), leaves no finger down; that finger's moves and release cannot be played then.
  using K = ScriptCommand::Kind;
  if (c.kind == K::Press || (c.kind == K::Move && pressed_)) {
    liftedAt_ = c.line;
    liftFinger();
  }
  return true;
}

std::string Session::resolve(std::vector<TouchEnd>& ends, bool mayScroll) {
  return resolver_ ? resolver_(ends, mayScroll) : "no scene to resolve positions in";
}

bool Session::update() {
  using K = ScriptCommand::Kind;
  const double dt = eng::Engine::kFixedStep;
  if (!started_ && !script_.commands.empty() && ready_ && !ready_()) {
    waited_ += dt;
    if (waited_ > kReadyTimeout)
      return fail(script_.commands.front(), "the house took no touches within " +
                                                std::to_string(int(kReadyTimeout)) + " seconds");
    return true;
  }
  started_ = true;
  if (busy_) {
    elapsed_ += dt;
    if (current_.kind == K::Drag || current_.kind == K::Move) {
      double t = current_.seconds > 0 ? std::min(1.0, elapsed_ / current_.seconds) : 1.0;
      eng::Vec2 p = from_ + (to_ - from_) * static_cast<float>(t);
      eng::touches().moved(kScriptFinger, p);
      if (current_.kind == K::Move) finger_ = p;
      if (t >= 1.0) {
        if (current_.kind == K::Drag) eng::touches().ended(kScriptFinger, to_);
        busy_ = false;
      }
    } else if (current_.kind == K::Tap) {
      eng::touches().ended(kScriptFinger, from_);
      busy_ = false;
    } else if (elapsed_ + 1e-9 >= current_.seconds) {
      busy_ = false;
    }
    if (busy_) return true;
  }
  // Commands that take no clock time run at once, up to the next one that does.
  while (next_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[next_++];
    std::string err;
    auto start = [&](eng::Vec2 from, eng::Vec2 to) {
      current_ = c;
      from_ = from;
      to_ = to;
      elapsed_ = 0;
      busy_ = true;
    };
    // The finger a skipped command lifted is not there for its moves and release.
    if ((c.kind == K::Move || c.kind == K::Release) && !pressed_ && liftedAt_) {
      if (!cannotPlay(c, "the finger was lifted when line " + std::to_string(liftedAt_) + " was skipped")) return false;
      if (c.kind == K::Release) liftedAt_ = 0;
      continue;
    }
    switch (c.kind) {
      case K::Tap:
      case K::Press: {
        std::vector<TouchEnd> ends{{&c.from, true, {}}};
        if (std::string why = resolve(ends, true); !why.empty()) {
          if (!cannotPlay(c, why)) return false;
          break;
        }
        eng::touches().began(kScriptFinger, ends[0].world);
        if (c.kind == K::Press) {
          pressed_ = true;
          liftedAt_ = 0;
          finger_ = ends[0].world;
          break;
        }
        start(ends[0].world, ends[0].world);
        return true;
      }
      case K::Drag: {
        std::vector<TouchEnd> ends{{&c.from, true, {}}, {&c.to, false, {}}};
        if (std::string why = resolve(ends, true); !why.empty()) {
          if (!cannotPlay(c, why)) return false;
          break;
        }
        start(ends[0].world, ends[1].world);
        eng::touches().began(kScriptFinger, ends[0].world);
        return true;
      }
      case K::Move: {
        // The held finger pins the floor: nothing scrolls under it.
        std::vector<TouchEnd> ends{{&c.to, false, {}}};
        if (std::string why = resolve(ends, false); !why.empty()) {
          if (!cannotPlay(c, why)) return false;
          break;
        }
        start(finger_, ends[0].world);
        return true;
      }
      case K::Release:
        eng::touches().ended(kScriptFinger, finger_);
        pressed_ = false;
        break;
      case K::Wait:
        if (c.seconds <= 0) break;
        start({}, {});
        return true;
      case K::Shot:
        if (shot_ && !shot_(c.file, &err) && !cannotPlay(c, "cannot write " + c.file + ": " + err)) return false;
        break;
      case K::Dump:
        if (dump_ && !dump_(c.file, &err) && !cannotPlay(c, "cannot write " + c.file + ": " + err)) return false;
        break;
    }
  }
  return false;
}

}  // namespace lavira
