#include "engine/action.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/node.h"

namespace eng {

void ActionHandle::stop() {
  if (auto a = action_.lock()) engine().actions().stop(a.get());
}

bool ActionHandle::isRunning() const {
  auto a = action_.lock();
  return a && engine().actions().isRunning(a.get());
}

namespace {
constexpr size_t kEntriesPerChunk = 256;

// The actions a stop hands back, oldest first; a node rarely runs more than a few.
class StoppedActions {
 public:
  void push(ActionPtr a) {
    if (count_ < kInline) inline_[count_] = std::move(a);
    else more_.push_back(std::move(a));
    ++count_;
  }
  // Entries are linked newest first, so the last pushed is the oldest.
  void stopAll() {
    for (size_t i = count_; i-- > 0;) (i < kInline ? inline_[i] : more_[i - kInline])->stop();
  }

 private:
  static constexpr size_t kInline = 4;
  ActionPtr inline_[kInline];
  std::vector<ActionPtr> more_;
  size_t count_ = 0;
};

// An entry's place in one of its two lists (a node's or an action's), newest first from `head`.
using Link = detail::ActionEntry* detail::ActionEntry::*;

void linkFront(detail::ActionEntry*& head, detail::ActionEntry* e, Link prev, Link next) {
  e->*next = head;
  if (head) head->*prev = e;
  head = e;
}

void unlinkFrom(detail::ActionEntry*& head, detail::ActionEntry* e, Link prev, Link next) {
  if (e->*prev) (e->*prev)->*next = e->*next;
  else head = e->*next;
  if (e->*next) (e->*next)->*prev = e->*prev;
  e->*prev = e->*next = nullptr;
}
}  // namespace

ActionManager::Entry* ActionManager::allocate() {
  if (!free_) {
    chunks_.push_back(std::make_unique<Entry[]>(kEntriesPerChunk));
    Entry* chunk = chunks_.back().get();
    for (size_t i = kEntriesPerChunk; i-- > 0;) release(&chunk[i]);
  }
  Entry* e = free_;
  free_ = e->nextOfTarget;
  return e;
}

void ActionManager::release(Entry* e) {
  *e = Entry{};
  e->nextOfTarget = free_;
  free_ = e;
}

ActionHandle ActionManager::add(Node* target, ActionPtr action) {
  ActionHandle h{std::weak_ptr<Action>(action)};
  Entry* e = allocate();
  e->target = target;
  e->action = std::move(action);
  e->addedInFrame = engine().frame();
  linkFront(target->actions_, e, &Entry::prevOfTarget, &Entry::nextOfTarget);
  linkFront(e->action->runs_, e, &Entry::prevOfAction, &Entry::nextOfAction);
  (stepping_ ? pending_ : entries_).push_back(e);
  return h;
}

void ActionManager::clear() {
  // Unlinked before any action is freed: freeing one may free a node, whose destructor stops
  // its actions.
  std::vector<ActionPtr> actions;
  actions.reserve(entries_.size() + pending_.size());
  for (auto* list : {&entries_, &pending_})
    for (Entry* e : *list)
      if (auto a = remove(e)) actions.push_back(std::move(a));
  entries_.clear();
  pending_.clear();
  chunks_.clear();
  free_ = nullptr;
  removedCount_ = 0;
}

ActionPtr ActionManager::remove(Entry* e) {
  if (e->removed) return nullptr;
  e->removed = true;
  ++removedCount_;
  unlinkFrom(e->target->actions_, e, &Entry::prevOfTarget, &Entry::nextOfTarget);
  unlinkFrom(e->action->runs_, e, &Entry::prevOfAction, &Entry::nextOfAction);
  if (e == current_) kept_ = e->action;
  return std::move(e->action);
}

void ActionManager::step(double dt) {
  stepping_ = true;
  Engine& eng = engine();
  // An action added during this clock step (by a timer, say) starts with the next one, so that
  // its time counts from the moment it was added.
  const uint64_t frame = eng.frame();
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Entries may be marked removed by a step of another entry; re-read by index each time.
    Entry* e = entries_[i];
    if (e->removed) continue;
    if (!e->started && e->addedInFrame == frame) continue;
    Node* target = e->target;
    if (!target->isRunning()) continue;
    Action* action = e->action.get();
    bool first = !e->started;
    e->started = true;
    current_ = e;
    // Steps that call module code catch its exceptions themselves and go on; anything that
    // still escapes ends the action.
    bool ok = eng.guard([&] {
      if (first) action->start(target);
      action->advance(dt);
    });
    current_ = nullptr;
    if (i >= entries_.size()) {  // the manager was cleared from inside a step
      kept_.reset();
      break;
    }
    if (!ok || action->isDone()) remove(e);
    if (kept_) kept_.reset();
  }
  stepping_ = false;
  sweep();
  for (Entry* e : pending_) {
    if (e->removed) release(e);
    else entries_.push_back(e);
  }
  pending_.clear();
  removedCount_ = 0;
}

void ActionManager::sweep() {
  if (!removedCount_) return;
  std::erase_if(entries_, [this](Entry* e) {
    if (!e->removed) return false;
    release(e);
    return true;
  });
  // Removed pending entries are released as they join the list.
  removedCount_ = 0;
  for (Entry* e : pending_) removedCount_ += e->removed;
}

void ActionManager::stopEntries(Entry* head, Link next) {
  // All unlinked before any stop runs: a stop may reach module code that stops or adds
  // actions, and a sweep there may release these entries, so only the actions are kept.
  StoppedActions stopped;
  for (Entry* e = head; e;) {
    Entry* following = e->*next;
    if (auto a = remove(e)) stopped.push(std::move(a));
    e = following;
  }
  stopped.stopAll();
  // Swept lazily (by the next step, or once half the list is removed) so that tearing down a
  // scene node by node stays linear.
  if (!stepping_ && removedCount_ * 2 > entries_.size()) sweep();
}

void ActionManager::stop(const Action* action) {
  if (action->runs_) stopEntries(action->runs_, &Entry::nextOfAction);
}

void ActionManager::stopAll(const Node* target) {
  if (target->actions_) stopEntries(target->actions_, &Entry::nextOfTarget);
}

size_t ActionManager::countFor(const Node* target) const {
  size_t n = 0;
  for (const Entry* e = target->actions_; e; e = e->nextOfTarget) ++n;
  return n;
}

bool ActionManager::isRunning(const Action* action) const { return action->runs_ != nullptr; }

}  // namespace eng
