// Plays a script on the engine's clock, one command after another, a step at a time, so that
// the window can draw between steps and the headless run can go as fast as it likes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "program/script.h"

namespace lavira {

// One end of a touch command: where a finger goes down (`down`), or where it goes to.
struct TouchEnd {
  const ScriptPos* pos = nullptr;
  bool down = false;
  eng::Vec2 world;  // the answer
};

class Session {
 public:
  // Finds the world points of a command's ends (a drag's two together), scrolling the floor
  // only when `mayScroll`; "" when found, else why not ("S_tv#2: nothing of it can be touched").
  using Resolver = std::function<std::string(std::vector<TouchEnd>& ends, bool mayScroll)>;
  // True once the running scene takes touches; the first command waits for it.
  using Ready = std::function<bool()>;
  using FileAction = std::function<bool(const std::string& file, std::string* error)>;

  // How long the first command waits for the scene to take touches.
  static constexpr double kReadyTimeout = 10;

  Session(Script script, Resolver resolver, FileAction shot, FileAction dump, Ready ready = {});

  // Runs what is due before the next engine step; false once the script has ended.
  bool update();
  bool done() const { return next_ >= script_.commands.size() && !busy_; }
  // The first error ("FILE:LINE: message"); the session stops at it.
  const std::string& error() const { return error_; }
  // The `try` commands that could not be played, in order ("FILE:LINE: message"); the session
  // went on past each.
  const std::vector<std::string>& skipped() const { return skipped_; }

 private:
  // Ends the session with its error.
  bool fail(const ScriptCommand& c, const std::string& message);
  // A command that cannot be played: skipped when written `try`, else the session fails. No
  // finger stays down either way. True when the session goes on.
  bool cannotPlay(const ScriptCommand& c, const std::string& message);
  // Finds the world points of the ends: "" when found, else why not.
  std::string resolve(std::vector<TouchEnd>& ends, bool mayScroll);
  void liftFinger();

  Script script_;
  Resolver resolver_;
  FileAction shot_, dump_;
  Ready ready_;
  bool started_ = false;
  double waited_ = 0;
  size_t next_ = 0;
  bool busy_ = false;
  // The running tap, drag, move or wait.
  ScriptCommand current_{};
  eng::Vec2 from_, to_;
  double elapsed_ = 0;
  // The finger held by press, where it is now.
  bool pressed_ = false;
  eng::Vec2 finger_;
  // Line of the skipped command that lifted (or never put down) the pressed finger; its moves
  // and release cannot be played. 0 for none.
  int liftedAt_ = 0;
  std::string error_;
  std::vector<std::string> skipped_;
};

// Screen points (y down, design units) to world points.
eng::Vec2 screenPointToWorld(float x, float y);

}  // namespace lavira
