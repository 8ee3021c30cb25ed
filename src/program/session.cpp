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

bool Session::fail(const ScriptCommand& c, const std::string& message) {
  error_ = script_.path + ":" + std::to_string(c.line) + ": " + message;
  next_ = script_.commands.size();
  busy_ = false;
  // A failed run leaves no finger down.
  if (pressed_) eng::touches().cancelled(kScriptFinger);
  pressed_ = false;
  return false;
}

bool Session::resolve(const ScriptCommand& c, std::vector<TouchEnd>& ends, bool mayScroll) {
  std::string why = "no scene to resolve positions in";
  if (resolver_) why = resolver_(ends, mayScroll);
  if (why.empty()) return true;
  fail(c, why);
  return false;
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
    switch (c.kind) {
      case K::Tap:
      case K::Press: {
        std::vector<TouchEnd> ends{{&c.from, true, {}}};
        if (!resolve(c, ends, true)) return false;
        eng::touches().began(kScriptFinger, ends[0].world);
        if (c.kind == K::Press) {
          pressed_ = true;
          finger_ = ends[0].world;
          break;
        }
        start(ends[0].world, ends[0].world);
        return true;
      }
      case K::Drag: {
        std::vector<TouchEnd> ends{{&c.from, true, {}}, {&c.to, false, {}}};
        if (!resolve(c, ends, true)) return false;
        start(ends[0].world, ends[1].world);
        eng::touches().began(kScriptFinger, ends[0].world);
        return true;
      }
      case K::Move: {
        // The held finger pins the floor: nothing scrolls under it.
        std::vector<TouchEnd> ends{{&c.to, false, {}}};
        if (!resolve(c, ends, false)) return false;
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
        if (shot_ && !shot_(c.file, &err)) return fail(c, "cannot write " + c.file + ": " + err);
        break;
      case K::Dump:
        if (dump_ && !dump_(c.file, &err)) return fail(c, "cannot write " + c.file + ": " + err);
        break;
    }
  }
  return false;
}

}  // namespace lavira
