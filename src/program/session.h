// Plays a script on the engine's clock, one command after another, a step at a time, so that
// the window can draw between steps and the headless run can go as fast as it likes.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/math.h"
#include "program/script.h"

namespace lavira {

class Session {
 public:
  // Resolves a selector word to a world point; nullopt when it names nothing.
  using Resolver = std::function<std::optional<eng::Vec2>(const std::string& selector)>;
  using FileAction = std::function<bool(const std::string& file, std::string* error)>;

  Session(Script script, Resolver resolver, FileAction shot, FileAction dump);

  // Runs what is due before the next engine step; false once the script has ended.
  bool update();
  bool done() const { return next_ >= script_.commands.size() && !busy_; }
  // The first error ("FILE:LINE: message"); the session stops at it.
  const std::string& error() const { return error_; }

 private:
  bool fail(const ScriptCommand& c, const std::string& message);
  std::optional<eng::Vec2> point(const ScriptCommand& c, const ScriptPos& p);

  Script script_;
  Resolver resolver_;
  FileAction shot_, dump_;
  size_t next_ = 0;
  bool busy_ = false;
  // The running drag or wait.
  ScriptCommand current_{};
  eng::Vec2 from_, to_;
  double elapsed_ = 0;
  std::string error_;
};

// Screen points (y down, design units) to world points.
eng::Vec2 screenPointToWorld(float x, float y);

}  // namespace lavira
