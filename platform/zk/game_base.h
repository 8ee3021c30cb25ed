// zk::GameBase: the base of a module's game object. The module's game keeps its log tag and
// is started once by the host.
#pragma once

#include <string>
#include <string_view>

namespace zk {

class GameBase {
 public:
  explicit GameBase(std::string tag) : TAG(std::move(tag)) {}
  virtual ~GameBase() = default;
  GameBase(const GameBase&) = delete;
  GameBase& operator=(const GameBase&) = delete;

  // Called by the host once the module is loaded; nothing by default.
  virtual void startup() {}
  // One log line under the object's tag: "[TAG] text".
  void log(std::string_view text) const;

  const std::string TAG;
};

}  // namespace zk
