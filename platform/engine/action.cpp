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

ActionHandle ActionManager::add(Node* target, ActionPtr action) {
  ActionHandle h{std::weak_ptr<Action>(action)};
  Entry e{target, std::move(action), engine().frame()};
  if (stepping_) pending_.push_back(std::move(e));
  else entries_.push_back(std::move(e));
  return h;
}

void ActionManager::step(double dt) {
  stepping_ = true;
  // An action added during this clock step (by a timer, say) starts with the next one, so that
  // its time counts from the moment it was added.
  const uint64_t frame = engine().frame();
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Entries may be marked removed by a step of another entry; re-read by index each time.
    if (entries_[i].removed) continue;
    if (!entries_[i].started && entries_[i].addedInFrame == frame) continue;
    Node* target = entries_[i].target;
    if (!target->isRunning()) continue;
    ActionPtr action = entries_[i].action;  // keep alive across the step
    bool first = !entries_[i].started;
    entries_[i].started = true;
    // Steps that call module code catch its exceptions themselves and go on; anything that
    // still escapes ends the action.
    bool ok = engine().guard([&] {
      if (first) action->start(target);
      action->advance(dt);
    });
    if (i >= entries_.size()) break;  // the manager was cleared from inside a step
    if (!ok || action->isDone()) {
      entries_[i].removed = true;
      anyRemoved_ = true;
    }
  }
  stepping_ = false;
  sweep();
  for (auto& e : pending_)
    if (!e.removed) entries_.push_back(std::move(e));
  pending_.clear();
}

void ActionManager::sweep() {
  if (!anyRemoved_) return;
  std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  anyRemoved_ = false;
}

void ActionManager::stop(const Action* action) {
  for (auto* list : {&entries_, &pending_})
    for (auto& e : *list)
      if (e.action.get() == action && !e.removed) {
        e.removed = true;
        anyRemoved_ = true;
        e.action->stop();
      }
  if (!stepping_) sweep();
}

void ActionManager::stopAll(const Node* target) {
  for (auto* list : {&entries_, &pending_})
    for (auto& e : *list)
      if (e.target == target && !e.removed) {
        e.removed = true;
        anyRemoved_ = true;
        e.action->stop();
      }
  if (!stepping_) sweep();
}

size_t ActionManager::countFor(const Node* target) const {
  size_t n = 0;
  for (auto* list : {&entries_, &pending_})
    for (auto& e : *list)
      if (e.target == target && !e.removed) ++n;
  return n;
}

bool ActionManager::isRunning(const Action* action) const {
  for (auto* list : {&entries_, &pending_})
    for (auto& e : *list)
      if (e.action.get() == action && !e.removed) return true;
  return false;
}

}  // namespace eng
