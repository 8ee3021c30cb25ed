// Scenes by name. A scene is made by its registered factory from a parameter table and replaces
// the running one:
//   1. the running framework scene gets onExitTransitionStart, then overHandle (it is ending);
//   2. the new scene is made and run (engine().runScene); the old one is discarded;
//   3. kTransitionSeconds later on the clock, the new scene gets onEnterTransitionFinish,
//      unless it has been replaced in the meantime.
// The scene's name (eng::Node::name) is the name it was opened by; the error handler shows it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/node.h"
#include "zk/registry.h"

namespace zk {

class Scene : public eng::Node {
 public:
  using Ptr = std::shared_ptr<Scene>;
  explicit Scene(std::string name = "");

  // Hooks, run by the scene manager. The base does nothing; a scene hands them on as it likes.
  virtual void onEnterTransitionFinish() {}
  virtual void onExitTransitionStart() {}
  virtual void overHandle() {}

  bool transitionFinished() const { return entered_; }
  // The table the scene was opened with.
  const nlohmann::json& params() const { return params_; }

 private:
  friend class SceneManager;
  nlohmann::json params_ = nlohmann::json::object();
  bool entered_ = false;
};

class SceneManager {
 public:
  static constexpr double kTransitionSeconds = 0.3;
  using Factory = std::function<Scene::Ptr(const nlohmann::json& params)>;

  // A name registered twice is reported and the first factory kept (zk/registry.h).
  void add(const std::string& name, Factory factory) { factories_.add(name, std::move(factory)); }
  bool has(const std::string& name) const { return factories_.has(name); }
  Registry<Factory>& factories() { return factories_; }

  // Opens a scene by name (params: a table, or null for none). An unknown name, a factory that
  // throws or gives nothing is reported and the running scene stays. Returns the new scene.
  Scene::Ptr open(const std::string& name, const nlohmann::json& params = nlohmann::json::object());

  // The running scene when it is a framework scene.
  Scene* running() const;
  // Scenes opened so far, by name, oldest first (tests, the state dump).
  const std::vector<std::string>& history() const { return history_; }

  // Forgets the history and the pending transition; factories stay (they register at start-up).
  void reset();

 private:
  Registry<Factory> factories_{"scenes"};
  std::vector<std::string> history_;
  eng::TimerHandle transition_;
  bool opening_ = false;
};

SceneManager& scenes();

// Registers a scene factory at start-up: in a scene's .cpp,
//   static const zk::SceneRegistration reg("lavira", [](const nlohmann::json& p) { ... });
struct SceneRegistration {
  SceneRegistration(const char* name, SceneManager::Factory factory) { scenes().add(name, std::move(factory)); }
};

}  // namespace zk
