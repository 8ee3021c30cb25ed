/*
 * Routes mouse and finger input to listeners attached to nodes. A press is offered to the
 * listening nodes from the topmost down until one claims it, then to the fallback; later moves and
 * the release go only to whoever claimed. Entries and active touches hold nodes weakly, so a node
 * that dies simply stops receiving. Handlers may change listeners, nodes and touches while they
 * run, so the code copies what it calls and looks things up again afterwards.
 */
#include "engine/touch.h"

#include <SDL.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/removals.h"

namespace eng {

TouchDispatcher& touches() {
  static TouchDispatcher instance;
  return instance;
}

// Sizes that are not positive are ignored and the last good ones stay, because the conversions
// below divide by them.
void TouchDispatcher::setScreen(Size windowPixels, Size designSize) {
  if (windowPixels.width > 0 && windowPixels.height > 0) window_ = windowPixels;
  if (designSize.width > 0 && designSize.height > 0) design_ = designSize;
}

// Scales to design units and turns y upwards: with an 800x600 window and a 400x300 design, (200,
// 150) becomes (100, 225). worldToScreen is the exact reverse.
Vec2 TouchDispatcher::screenToWorld(Vec2 s) const {
  return {s.x * design_.width / window_.width, design_.height - s.y * design_.height / window_.height};
}

Vec2 TouchDispatcher::worldToScreen(Vec2 w) const {
  return {w.x * window_.width / design_.width, (design_.height - w.y) * window_.height / design_.height};
}

// The expiry test matters because a new node can be allocated at a dead one's address. The pointer
// leads into entries_, so adding or removing listeners can invalidate it.
TouchDispatcher::Entry* TouchDispatcher::find(Node* n) {
  for (auto& e : entries_)
    if (e.raw == n && !e.node.expired()) return &e;
  return nullptr;
}

void TouchDispatcher::addListener(Node* node, TouchListener listener) {
  if (!node) return;
  std::erase_if(entries_, [](const Entry& e) { return e.node.expired(); });
  if (auto* e = find(node)) {
    e->listener = std::move(listener);
    return;
  }
  // The node must already be owned by a shared_ptr; otherwise the weak reference is empty and the
  // entry counts as expired from the start.
  entries_.push_back({node->weak_from_this(), node, std::move(listener)});
}

void TouchDispatcher::removeListener(Node* node) {
  std::erase_if(entries_, [node](const Entry& e) { return e.raw == node || e.node.expired(); });
}

namespace {
bool shownAndRunning(const Node* n) {
  if (!n->isRunning()) return false;
  for (; n; n = n->parent())
    if (!n->isVisible()) return false;
  return true;
}

// Children below zero come before their parent, the others after it: z orders -1, 0, 2 give -1,
// parent, 0, 2. The first loop stops at the first non-negative child, so this relies on children
// being sorted by z order. A hidden node leaves out its whole subtree.
void collectDrawOrder(const Node* n, std::vector<const Node*>& out) {
  if (!n->isVisible()) return;
  const auto& kids = n->children();
  size_t i = 0;
  for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) collectDrawOrder(kids[i].get(), out);
  out.push_back(n);
  for (; i < kids.size(); ++i) collectDrawOrder(kids[i].get(), out);
}
}  // namespace

std::vector<Node*> TouchDispatcher::hitOrder() const {
  // Topmost first: reverse drawing order of the running scene, listeners only.
  std::vector<Node*> result;
  const auto& scene = engine().runningScene();
  if (!scene || entries_.empty()) return result;
  std::vector<const Node*> order;
  collectDrawOrder(scene.get(), order);
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    for (auto& e : entries_)
      if (e.raw == *it && !e.node.expired()) result.push_back(const_cast<Node*>(*it));
  return result;
}

// Lists the nodes began would offer a press to, in the same order, without calling a handler; the
// fallback is not included.
std::vector<Node*> TouchDispatcher::beganOrder() const {
  std::vector<Node*> result;
  for (Node* n : hitOrder())
    for (auto& e : entries_)
      if (e.raw == n && !e.node.expired() && e.listener.onBegan && shownAndRunning(n)) {
        result.push_back(n);
        break;
      }
  return result;
}

TouchDispatcher::Active* TouchDispatcher::active(int id) {
  for (auto& a : active_)
    if (a.touch.id == id) return &a;
  return nullptr;
}

bool TouchDispatcher::isDown(int id) const {
  return std::any_of(active_.begin(), active_.end(), [id](const Active& a) { return a.touch.id == id; });
}

void TouchDispatcher::began(int id, Vec2 world) {
  if (active(id)) finish(id, world, true);  // a lost "up": never leave a finger stuck
  Active a;
  a.touch = {id, world, world, world};
  // Registered before the handlers run, so that they can already see or cancel this touch by its
  // id.
  active_.push_back(a);
  // The list is a snapshot of raw pointers and an earlier handler may have destroyed a node in it,
  // so find must confirm each one before it is dereferenced.
  for (Node* n : hitOrder()) {
    Entry* e = find(n);
    if (!e || !e->listener.onBegan || !shownAndRunning(n)) continue;
    auto listener = e->listener;  // the handler may replace its own listener
    auto keep = e->node.lock();
    Touch t = a.touch;
    bool claimed = false;
    engine().guard([&] { claimed = listener.onBegan(t); });
    if (claimed) {
      // Looked up again because the handler may have ended this touch or grown the list; null
      // means the touch is already over.
      if (auto* act = active(id)) {
        act->owner = keep;
        act->ownerRaw = n;
      }
      flushRemovals(0);
      return;
    }
  }
  if (fallback_.onBegan) {
    Touch t = a.touch;
    bool claimed = false;
    engine().guard([&] { claimed = fallback_.onBegan(t); });
    // An unclaimed touch stays active without a receiver, so isDown still reports it until it
    // ends.
    if (auto* act = active(id)) act->fallback = claimed;
  }
  flushRemovals(0);
}

void TouchDispatcher::moved(int id, Vec2 world) {
  Active* a = active(id);
  if (!a) return;
  a->touch.previous = a->touch.location;
  a->touch.location = world;
  Touch t = a->touch;
  if (a->fallback) {
    if (fallback_.onMoved) engine().guard([&] { fallback_.onMoved(t); });
  } else if (auto owner = a->owner.lock()) {
    if (Entry* e = find(owner.get()); e && e->listener.onMoved) {
      // Copied because the handler may replace its own listener while running. The lookup is
      // repeated on every move, so a replaced listener takes over in mid-touch.
      auto fn = e->listener.onMoved;
      engine().guard([&] { fn(t); });
    }
  }
  flushRemovals(0);
}

void TouchDispatcher::ended(int id, Vec2 world) { finish(id, world, false); }

void TouchDispatcher::cancelled(int id) {
  if (Active* a = active(id)) finish(id, a->touch.location, true);
}

void TouchDispatcher::finish(int id, Vec2 world, bool wasCancelled) {
  auto it = std::find_if(active_.begin(), active_.end(), [id](const Active& a) { return a.touch.id == id; });
  if (it == active_.end()) return;
  Active a = *it;
  // Removed before the handler is called: isDown is already false inside it, and a second finish
  // for the same id does nothing.
  active_.erase(it);
  a.touch.previous = a.touch.location;
  a.touch.location = world;
  Touch t = a.touch;
  const TouchListener* l = nullptr;
  TouchListener copy;
  if (a.fallback) {
    copy = fallback_;
    l = &copy;
  } else if (auto owner = a.owner.lock()) {
    if (Entry* e = find(owner.get())) {
      copy = e->listener;
      l = &copy;
    }
  }
  if (l) {
    // A cancelled touch falls back to onEnded when the listener has no onCancelled, so it still
    // learns that the touch is over.
    auto fn = wasCancelled && l->onCancelled ? l->onCancelled : l->onEnded;
    if (fn) engine().guard([&] { fn(t); });
  }
  flushRemovals(0);
}

void TouchDispatcher::cancelAll() {
  // Ids are collected first because cancelled erases from active_.
  std::vector<int> ids;
  for (auto& a : active_) ids.push_back(a.touch.id);
  for (int id : ids) cancelled(id);
}

bool TouchDispatcher::handleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL can also report touches as mouse events; those are skipped so that a finger is not
      // handled twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      if (e.type == SDL_MOUSEBUTTONDOWN) began(0, screenToWorld({float(e.button.x), float(e.button.y)}));
      else ended(0, screenToWorld({float(e.button.x), float(e.button.y)}));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !isDown(0)) return false;
      moved(0, screenToWorld({float(e.motion.x), float(e.motion.y)}));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int64_t fid = e.tfinger.fingerId;
      auto it = std::find_if(fingerIds_.begin(), fingerIds_.end(), [fid](auto& p) { return p.first == fid; });
      int id;
      if (it != fingerIds_.end()) {
        id = it->second;
      } else {
        // A move or release of a finger whose press was not seen is consumed without effect.
        if (e.type != SDL_FINGERDOWN) return true;
        // Takes the lowest free id from 1 up, 0 being the mouse: with 1 and 3 held, the next
        // finger gets 2.
        id = 1;
        while (std::any_of(fingerIds_.begin(), fingerIds_.end(), [id](auto& p) { return p.second == id; })) ++id;
        fingerIds_.emplace_back(fid, id);
      }
      // SDL gives finger positions as fractions of the window, so they become pixels before the
      // conversion.
      Vec2 world = screenToWorld({e.tfinger.x * window_.width, e.tfinger.y * window_.height});
      if (e.type == SDL_FINGERDOWN) began(id, world);
      else if (e.type == SDL_FINGERMOTION) moved(id, world);
      else {
        ended(id, world);
        std::erase_if(fingerIds_, [fid](auto& p) { return p.first == fid; });
      }
      return true;
    }
    default:
      return false;
  }
}

// Drops touches without telling their owners; call cancelAll first where they must hear of it. The
// screen sizes stay.
void TouchDispatcher::reset() {
  entries_.clear();
  active_.clear();
  fallback_ = {};
  fingerIds_.clear();
}

}  // namespace eng
