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
template <class Map, class Key, class Value>
void unindex(Map& map, Key key, Value* v) {
  auto it = map.find(key);
  if (it == map.end()) return;
  auto& list = it->second;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == v) {
      list[i] = list.back();
      list.pop_back();
      break;
    }
  if (list.empty()) map.erase(it);
}
}  // namespace

ActionHandle ActionManager::add(Node* target, ActionPtr action) {
  ActionHandle h{std::weak_ptr<Action>(action)};
  auto e = std::make_unique<Entry>(Entry{target, std::move(action), engine().frame()});
  byTarget_[target].push_back(e.get());
  byAction_[e->action.get()].push_back(e.get());
  if (stepping_) pending_.push_back(std::move(e));
  else entries_.push_back(std::move(e));
  return h;
}

void ActionManager::clear() {
  entries_.clear();
  pending_.clear();
  byTarget_.clear();
  byAction_.clear();
  removedCount_ = 0;
}

ActionPtr ActionManager::remove(Entry* e) {
  if (e->removed) return nullptr;
  e->removed = true;
  ++removedCount_;
  unindex(byTarget_, static_cast<const Node*>(e->target), e);
  unindex(byAction_, static_cast<const Action*>(e->action.get()), e);
  return std::move(e->action);
}

void ActionManager::step(double dt) {
  stepping_ = true;
  // An action added during this clock step (by a timer, say) starts with the next one, so that
  // its time counts from the moment it was added.
  const uint64_t frame = engine().frame();
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Entries may be marked removed by a step of another entry; re-read by index each time.
    Entry* e = entries_[i].get();
    if (e->removed) continue;
    if (!e->started && e->addedInFrame == frame) continue;
    Node* target = e->target;
    if (!target->isRunning()) continue;
    ActionPtr action = e->action;  // keep alive across the step
    bool first = !e->started;
    e->started = true;
    // Steps that call module code catch its exceptions themselves and go on; anything that
    // still escapes ends the action.
    bool ok = engine().guard([&] {
      if (first) action->start(target);
      action->advance(dt);
    });
    if (i >= entries_.size()) break;  // the manager was cleared from inside a step
    if (!ok || action->isDone()) remove(entries_[i].get());
  }
  stepping_ = false;
  sweep();
  for (auto& e : pending_)
    if (!e->removed) entries_.push_back(std::move(e));
  pending_.clear();
  removedCount_ = 0;
}

void ActionManager::sweep() {
  if (!removedCount_) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
  // Removed pending entries are dropped as they join the list.
  removedCount_ = 0;
  for (auto& e : pending_) removedCount_ += e->removed;
}

void ActionManager::stopEntries(std::vector<Entry*> live) {
  // All out of the indexes before any stop runs: a stop may reach module code that stops or
  // adds actions, and a sweep there may free these entries, so only the actions are kept.
  std::vector<ActionPtr> stopped;
  stopped.reserve(live.size());
  for (Entry* e : live)
    if (auto a = remove(e)) stopped.push_back(std::move(a));
  for (auto& a : stopped) a->stop();
  // Swept lazily (by the next step, or once half the list is removed) so that tearing down a
  // scene node by node stays linear.
  if (!stepping_ && removedCount_ * 2 > entries_.size()) sweep();
}

void ActionManager::stop(const Action* action) {
  auto it = byAction_.find(action);
  if (it == byAction_.end()) return;
  stopEntries(it->second);
}

void ActionManager::stopAll(const Node* target) {
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return;
  stopEntries(it->second);
}

size_t ActionManager::countFor(const Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? 0 : it->second.size();
}

bool ActionManager::isRunning(const Action* action) const { return byAction_.contains(action); }

}  // namespace eng
