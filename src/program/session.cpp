#include "program/session.h"

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/touch.h"

namespace lavira {

namespace {
// Fingers used by scripts; apart from the mouse's 0 and the touch screen's.
constexpr int kScriptFinger = 100;
}  // namespace

eng::Vec2 screenPointToWorld(float x, float y) { return {x, eng::designSize().height - y}; }

Session::Session(Script script, Resolver resolver, FileAction shot, FileAction dump)
    : script_(std::move(script)), resolver_(std::move(resolver)), shot_(std::move(shot)), dump_(std::move(dump)) {}

bool Session::fail(const ScriptCommand& c, const std::string& message) {
  error_ = script_.path + ":" + std::to_string(c.line) + ": " + message;
  next_ = script_.commands.size();
  busy_ = false;
  return false;
}

std::optional<eng::Vec2> Session::point(const ScriptCommand& c, const ScriptPos& p) {
  if (p.point) return screenPointToWorld(p.point->first, p.point->second);
  std::optional<eng::Vec2> w = resolver_ ? resolver_(p.selector) : std::nullopt;
  if (!w) fail(c, "unknown selector '" + p.selector + "'");
  return w;
}

bool Session::update() {
  using K = ScriptCommand::Kind;
  const double dt = eng::Engine::kFixedStep;
  if (busy_) {
    elapsed_ += dt;
    if (current_.kind == K::Drag) {
      double t = current_.seconds > 0 ? std::min(1.0, elapsed_ / current_.seconds) : 1.0;
      eng::Vec2 p = from_ + (to_ - from_) * static_cast<float>(t);
      eng::touches().moved(kScriptFinger, p);
      if (t >= 1.0) {
        eng::touches().ended(kScriptFinger, to_);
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
    switch (c.kind) {
      case K::Tap: {
        auto p = point(c, c.from);
        if (!p) return false;
        current_ = c;
        from_ = *p;
        elapsed_ = 0;
        busy_ = true;
        eng::touches().began(kScriptFinger, *p);
        return true;
      }
      case K::Drag: {
        auto a = point(c, c.from);
        if (!a) return false;
        auto b = point(c, c.to);
        if (!b) return false;
        current_ = c;
        from_ = *a;
        to_ = *b;
        elapsed_ = 0;
        busy_ = true;
        eng::touches().began(kScriptFinger, *a);
        return true;
      }
      case K::Wait:
        if (c.seconds <= 0) break;
        current_ = c;
        elapsed_ = 0;
        busy_ = true;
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
