// The engine: one virtual clock, timers, actions, per-frame callbacks, deferred node removal and
// the error hook that every dispatch boundary reports to. One instance per process (engine());
// tests call reset() between cases.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"
#include "engine/node.h"

namespace eng {

class Timer;

// Handle of a timer: cancelling a fired or cancelled timer does nothing.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::weak_ptr<Timer> t) : timer_(std::move(t)) {}
  void cancel();
  bool isActive() const;

 private:
  std::weak_ptr<Timer> timer_;
};

class Engine {
 public:
  static constexpr double kFixedStep = 1.0 / 60.0;

  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Clock.
  double now() const { return now_; }
  uint64_t frame() const { return frame_; }
  // One step of the clock, in this order: due timers, actions, per-frame callbacks, the
  // registered late updaters (sound timelines), deferred removals.
  void step(double dt = kFixedStep);
  // Runs fixed steps until `seconds` more have passed on the clock.
  void advance(double seconds);

  // Timers. `owner`, when given, cancels the timer once it leaves the tree. interval 0 fires once.
  TimerHandle schedule(double delay, std::function<void()> fn, Node* owner = nullptr);
  TimerHandle scheduleRepeating(double interval, std::function<void()> fn, Node* owner = nullptr);
  void cancelTimersOf(const Node* owner);

  // Systems stepped after the per-frame callbacks (sound timelines and the like).
  using Updater = std::function<void(double dt)>;
  int addLateUpdater(Updater fn);
  void removeLateUpdater(int id);

  ActionManager& actions() { return actions_; }

  // Per-frame callbacks are owned by nodes; the engine keeps a registry to step them.
  void registerUpdate(Node* n);
  void unregisterUpdate(Node* n);

  // The running scene root.
  void runScene(Node::Ptr scene);
  const Node::Ptr& runningScene() const { return scene_; }

  // A removed node's memory stays until the current event or step returns.
  void keepUntilIdle(Node::Ptr n) { graveyard_.push_back(std::move(n)); }
  void flushRemovals();

  // Errors at dispatch boundaries go to one hook; without a hook they are written to stderr.
  using ErrorHook = std::function<void(std::string_view message)>;
  void setErrorHook(ErrorHook hook) { errorHook_ = std::move(hook); }
  void reportError(std::string_view message);
  // Runs fn, catching anything it throws and reporting it; returns false when it threw.
  template <class F>
  bool guard(F&& fn) {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      reportError(e.what());
    } catch (...) {
      reportError("unknown exception");
    }
    return false;
  }

  // The one seedable generator behind every random number in the program.
  std::mt19937_64& rng() { return rng_; }
  void seed(uint64_t s) { rng_.seed(s); }
  // Whole number in [lo, hi], both included (bounds may come in any order).
  int64_t randomInt(int64_t lo, int64_t hi);
  double randomReal(double lo, double hi);

  // Back to a new clock and empty systems (tests).
  void reset();

 private:
  friend class Node;
  void runTimers();

  double now_ = 0;
  uint64_t frame_ = 0;
  ActionManager actions_;
  std::vector<std::shared_ptr<Timer>> timers_;
  std::vector<std::weak_ptr<Node>> updates_;
  std::vector<std::pair<int, Updater>> lateUpdaters_;
  int nextUpdaterId_ = 1;
  Node::Ptr scene_;
  std::vector<Node::Ptr> graveyard_;
  ErrorHook errorHook_;
  std::mt19937_64 rng_{1};
};

Engine& engine();

}  // namespace eng
