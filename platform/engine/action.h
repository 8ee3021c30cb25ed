// Base of timed actions and the manager that steps them. The step vocabulary and the list
// builders live in actions.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Node;
class ActionManager;
namespace detail {
struct ActionEntry;
}

class Action {
 public:
  virtual ~Action() = default;
  // Called when the action starts on a target; cycles call it again to restart, so it must reset
  // all running state.
  virtual void start(Node* target) { target_ = target; }
  // Advance by dt seconds of the clock. Must tolerate dt larger than the remaining time.
  virtual void step(float dt) = 0;
  // The same in double precision; returns the part of dt left over once the action has ended
  // (0 while it runs), which lists hand to their next step. The manager calls this one.
  virtual double advance(double dt) {
    step(static_cast<float>(dt));
    return 0;
  }
  // Set by the action once it has ended, until it starts again; lists and the manager read it
  // after every advance, so it is a plain flag rather than a call.
  bool isDone() const { return done_; }
  // Stopped by a handle or because the target left the tree; nothing of it runs afterwards.
  virtual void stop() { target_ = nullptr; }
  // Duration in seconds; negative for actions that never end (cycles).
  virtual float duration() const = 0;
  // A fresh copy that can run independently (used by cycles and reverses).
  virtual std::shared_ptr<Action> clone() const = 0;
  // Steps backwards; null where an action has no reverse.
  virtual std::shared_ptr<Action> reverse() const { return nullptr; }
  Node* target() const { return target_; }
  // Step name for messages ("moveBy", "line", ...).
  virtual const char* name() const { return "action"; }
  // Progress-driven play, which easing uses: seek(t) puts the action where it is at progress t
  // of its duration (0 start, 1 end; eased curves pass outside [0, 1]) after start(). Only
  // finite actions made of seekable steps can.
  virtual bool seekable() const { return false; }
  virtual void seek(double) {}

 protected:
  // Which of the common bases an action is, so that lists holding one call it directly.
  enum class Base : uint8_t { Other, Tween, Sequence };
  static Base baseOf(const Action& a) { return a.base_; }
  Node* target_ = nullptr;
  bool done_ = false;
  Base base_ = Base::Other;

 private:
  friend class ActionManager;
  detail::ActionEntry* runs_ = nullptr;  // the manager's live entries that run this action
};
using ActionPtr = std::shared_ptr<Action>;

namespace detail {
// One running list. Each target and each action links its own live entries, so that stopping a
// node's actions or asking after one costs that node's own lists, not every list (teardown and
// build stay linear), and costs no hashing or allocation.
struct ActionEntry {
  Node* target = nullptr;
  ActionPtr action;
  uint64_t addedInFrame = 0;  // clock step during or after which it was added
  bool started = false;
  bool removed = false;
  ActionEntry* prevOfTarget = nullptr;
  ActionEntry* nextOfTarget = nullptr;  // also links the manager's free entries
  ActionEntry* prevOfAction = nullptr;
  ActionEntry* nextOfAction = nullptr;
};
}  // namespace detail

// Handle of a running action: can be stopped; stopping one that has ended does nothing.
class ActionHandle {
 public:
  ActionHandle() = default;
  explicit ActionHandle(std::weak_ptr<Action> a) : action_(std::move(a)) {}
  void stop();
  bool isRunning() const;

 private:
  std::weak_ptr<Action> action_;
};

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager() { clear(); }
  ActionHandle add(Node* target, ActionPtr action);
  void step(double dt);
  void stop(const Action* action);
  void stopAll(const Node* target);
  size_t countFor(const Node* target) const;
  bool isRunning(const Action* action) const;
  size_t size() const { return entries_.size() + pending_.size() - removedCount_; }
  void clear();

 private:
  using Entry = detail::ActionEntry;
  // Entries come from chunks and go back to a free list once swept: lists starting and ending
  // cost no allocation, and the step walks entries that lie together.
  std::vector<Entry*> entries_;
  std::vector<Entry*> pending_;  // added while stepping
  std::vector<std::unique_ptr<Entry[]>> chunks_;
  Entry* free_ = nullptr;
  bool stepping_ = false;
  size_t removedCount_ = 0;  // entries marked removed, not yet swept
  // The entry being stepped, and its action if a stop removes it meanwhile: the action lives
  // until its step returns, without a counted copy for every entry stepped.
  Entry* current_ = nullptr;
  ActionPtr kept_;
  Entry* allocate();
  void release(Entry* e);
  void sweep();
  // Marks an entry removed, unlinks it and hands back its action (null if it already was
  // removed).
  ActionPtr remove(Entry* e);
  // Stops the live entries linked from `head` through `next`.
  void stopEntries(Entry* head, Entry* Entry::*next);
};

}  // namespace eng
