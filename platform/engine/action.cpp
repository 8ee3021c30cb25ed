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
  Entry e{target, std::move(action)};
  if (stepping_) pending_.push_back(std::move(e));
  else entries_.push_back(std::move(e));
  return h;
}

void ActionManager::step(float dt) {
  stepping_ = true;
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Entries may be marked removed by a step of another entry; re-read by index each time.
    if (entries_[i].removed) continue;
    Node* target = entries_[i].target;
    if (!target->isRunning()) continue;
    ActionPtr action = entries_[i].action;  // keep alive across the step
    bool ok = engine().guard([&] {
      if (!entries_[i].started) {
        entries_[i].started = true;
        action->start(target);
      }
      action->step(dt);
    });
    if (!ok || action->isDone()) entries_[i].removed = true;
  }
  stepping_ = false;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                 entries_.end());
  for (auto& e : pending_)
    if (!e.removed) entries_.push_back(std::move(e));
  pending_.clear();
}

void ActionManager::stop(const Action* action) {
  for (auto* list : {&entries_, &pending_})
    for (auto& e : *list)
      if (e.action.get() == action && !e.removed) {
        e.removed = true;
        e.action->stop();
      }
  if (!stepping_)
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

void ActionManager::stopAll(const Node* target) {
  bool any = false;
  for (auto* list : {&entries_, &pending_})
    for (auto& e : *list)
      if (e.target == target && !e.removed) {
        e.removed = true;
        any = true;
      }
  if (any && !stepping_)
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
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
