/*
 * Turns touches into picks, drags, holds, scrolls and drops for one layer. began() chooses a
 * target and records in fingers_ what the finger is doing; moved() and ended() find that record by
 * touch id and act on its mode. A drag lifts the node into the drag layer, and ended() passes it
 * to drop(), which offers it to the objects beneath and falls back to dropToFloor(). Handlers may
 * call drop() again for the same node, so releases_ remembers who was asked. After a handler has
 * run, a node still parented to the drag layer is one that has not landed.
 */
#include "zk/drag.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"
#include "zk/role_node.h"
#include "zk/static_node.h"

namespace zk {

namespace {

// Drawn nodes under `root`, topmost first, each with its cascaded opacity.
struct Drawn {
  eng::Node* node;
  float alpha;
};
// The nodes are raw pointers, good only while the tree is unchanged. drop() therefore turns its
// candidates into weak pointers before it calls a handler.
std::vector<Drawn> topmostDrawn(eng::Node* root) {
  std::vector<Drawn> out;
  if (!root) return out;
  eng::forEachInDrawOrder(*root, [&](eng::Node& n, float alpha) { out.push_back({&n, alpha}); });
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<SceneObject*> DragSystem::topmostFirst(eng::Node* root) {
  std::vector<SceneObject*> out;
  for (const Drawn& d : topmostDrawn(root))
    if (auto* o = dynamic_cast<SceneObject*>(d.node)) out.push_back(o);
  return out;
}

SceneObject* DragSystem::topmostAt(eng::Node* root, eng::Vec2 world, const std::function<bool(SceneObject&)>& accept) {
  for (auto* o : topmostFirst(root))
    if (o->isTouchInside(world) && accept(*o)) return o;
  return nullptr;
}

// Example: A lies above B, both boxes hold the point, but only B's picture shows there. The first
// pass skips A and returns B. If neither picture shows, the second pass returns A, the upper box.
SceneObject* DragSystem::pickAt(eng::Node* root, eng::Vec2 world, const std::function<bool(SceneObject&)>& accept) {
  const std::vector<Drawn> drawn = topmostDrawn(root);
  auto takes = [&](SceneObject& o) { return o.isTouchInside(world) && accept(o); };
  // What shows at the point: the topmost object whose own picture is there. Pictures that are
  // no objects (lids, masks, a door drawn on its holder) neither take touches nor hide objects.
  for (const Drawn& d : drawn)
    if (auto* o = dynamic_cast<SceneObject*>(d.node); o && d.alpha > 0 && o->showsAt(world) && takes(*o)) return o;
  // Nothing shows there: an interactive box reaching the point decides.
  for (const Drawn& d : drawn)
    if (auto* o = dynamic_cast<SceneObject*>(d.node); o && takes(*o)) return o;
  return nullptr;
}

SceneObject* DragSystem::touchTarget(eng::Vec2 world) const {
  // An object that ignores touches or is being dragged is passed over, not treated as a hit, so
  // the one below it can still be picked.
  return pickAt(layer_->_bg.get(), world, [](SceneObject& o) {
    if (o._ignoreTouch) return false;
    auto* m = dynamic_cast<MovableNode*>(&o);
    return !(m && m->isDragging());
  });
}

bool DragSystem::began(eng::Touch& t) {
  if (!layer_->isRunning()) return false;
  SceneObject* hit = touchTarget(t.location);
  Finger& f = fingers_[t.id];
  // An entry left under the same id would otherwise carry its old mode and node into this touch.
  // From here the mode is None, for which moved() does nothing and ended() only erases the entry.
  f = {};
  // Whatever is not static must be a MovableNode, as the cast is unchecked. When touches are
  // locked or pickUp() refuses, the touch is still consumed, but the mode stays None.
  if (hit && !hit->isStatic()) {
    if (!layer_->_noTouch) pickUp(static_cast<MovableNode*>(hit), t.id, t.location);
    return true;
  }
  if (auto* st = dynamic_cast<StaticNode*>(hit)) {
    // This first answer is thrown away; only the one given after onTouchBegan2 decides whether the
    // object keeps the finger.
    st->takeFingerHold();
    st->onTouchBegan2(t.location.x, t.location.y);
    if (st->takeFingerHold()) {
      f.mode = Finger::Mode::Hold;
      f.holder = std::static_pointer_cast<StaticNode>(st->shared_from_this());
      return true;
    }
  }
  // Reached from the bare floor and also from a fixed object that did not keep the finger, so a
  // swipe that starts on such an object scrolls too.
  if (!layer_->_noTouch) f.mode = Finger::Mode::Scroll;
  return true;
}

bool DragSystem::pickUp(MovableNode* node, int finger, eng::Vec2 world) {
  if (!node || layer_->_noTouch || node->_ignoreTouch || node->isDragging()) return false;
  // Holds the node alive while the callbacks below run, since they may detach it from its parent.
  auto keep = std::static_pointer_cast<MovableNode>(node->shared_from_this());
  SceneObject* holder = node->parentObject();
  auto* item = dynamic_cast<DynamicNode*>(node);
  // The holder is told while the node is still its child, before the reparenting. An item in a
  // character's part goes through OrviTool instead of the holder's own handler.
  if (item && dynamic_cast<RolePart*>(node->parent())) {
    OrviTool.pickNode(item);
  } else if (auto* st = dynamic_cast<StaticNode*>(holder)) {
    if (item) st->nodeTouchBegan(item);
    else if (auto* role = dynamic_cast<RoleNode*>(node)) st->roleTouchBegan(role);
  }
  // The holder may have taken it away or locked touches.
  if (!node->parent() || layer_->_noTouch) return false;
  eng::Node* dragLayer = layer_->dragLayer();
  node->reparent(dragLayer, 0, true);
  node->setScale(node->_size * TOLVEN_BG_SCALE2);
  node->setDragging(true);
  ++OrviTool._fingerNum;
  Finger& f = fingers_[finger];
  f.mode = Finger::Mode::Drag;
  f.node = keep;
  // Taken after the reparenting, because both values must be in drag-layer space. With the node at
  // (100, 50) and the finger at (90, 40) the offset is (10, 10), so a finger at (200, 40) puts the
  // node at (210, 50) and it does not jump to the fingertip.
  f.grabOffset = node->position() - dragLayer->convertToNodeSpace(world);
  node->onPickUp();
  return true;
}

void DragSystem::moved(eng::Touch& t) {
  auto it = fingers_.find(t.id);
  if (it == fingers_.end()) return;
  Finger& f = it->second;
  // The node follows only while it is alive and still in the drag layer; once other code has
  // placed it elsewhere, the finger no longer steers it.
  if (f.mode == Finger::Mode::Drag) {
    if (auto n = f.node.lock(); n && n->parent() == layer_->dragLayer())
      n->setPosition(layer_->dragLayer()->convertToNodeSpace(t.location) + f.grabOffset);
  } else if (f.mode == Finger::Mode::Hold) {
    if (auto h = f.holder.lock()) eng::engine().guard([&] { h->onTouchMoved2(t.location.x, t.location.y); });
  } else if (f.mode == Finger::Mode::Scroll && !layer_->_noTouch) {
    layer_->scrollBy(t.location.x - t.previous.x);
  }
}

void DragSystem::ended(eng::Touch& t) {
  auto it = fingers_.find(t.id);
  if (it == fingers_.end()) return;
  // Copied and erased before any handler runs, so a handler that asks isDragging() or calls
  // cancelAll() no longer meets this finger, and nothing here refers to a removed map entry.
  Finger f = it->second;
  fingers_.erase(it);
  if (f.mode == Finger::Mode::Hold) {
    if (auto h = f.holder.lock()) eng::engine().guard([&] { h->onTouchEnded2(t.location.x, t.location.y); });
    return;
  }
  if (f.mode != Finger::Mode::Drag) return;
  // Done before the node is looked up, so a node destroyed in mid-drag still gives its finger
  // back.
  OrviTool._fingerNum = std::max(0, OrviTool._fingerNum - 1);
  auto n = f.node.lock();
  if (!n) return;
  n->setDragging(false);
  // A node that someone else moved while it was held has already landed.
  if (n->parent() != layer_->dragLayer()) return;
  // Locked meanwhile (a popup opening, a floor change): no object is offered it.
  if (layer_->_noTouch) {
    dropToFloor(n.get(), n->dropPoint());
  } else {
    // onRelease() may place the node itself. Only a node left in the drag layer goes on to drop().
    eng::engine().guard([&] { n->onRelease(); });
    if (n->parent() == layer_->dragLayer()) drop(n.get(), n->dropPoint());
  }
  n->onDropped();
}

bool DragSystem::Release::wasAsked(const SceneObject* o) const {
  return std::find(asked.begin(), asked.end(), o) != asked.end();
}

// drop() keeps one release per node, so the first match is the only one.
bool DragSystem::wasOffered(const MovableNode* node, const SceneObject* o) const {
  for (const Release* r : releases_)
    if (r->node == node) return r->wasAsked(o);
  return false;
}

void DragSystem::noteOffered(const MovableNode* node, const SceneObject* o) {
  for (Release* r : releases_)
    if (r->node == node && !r->wasAsked(o)) r->asked.push_back(o);
}

SceneObject* DragSystem::drop(MovableNode* node, eng::Vec2 p, SceneObject* skip) {
  if (!node) return nullptr;
  auto keep = node->shared_from_this();
  // A drop of a node already being routed (a handler re-dropping it) continues that release.
  // Objects stay allocated until the event returns, so their addresses name them meanwhile.
  Release* release = nullptr;
  for (Release* r : releases_)
    if (r->node == node) release = r;
  Release own{node, {}};
  if (!release) {
    release = &own;
    releases_.push_back(release);
  }
  // releases_ points at a local of this call, so the entry must go on every way out, an exception
  // included. A nested drop has a null `mine` and leaves the entry to the outermost call.
  struct Pop {
    std::vector<Release*>& stack;
    Release* mine;
    ~Pop() {
      if (mine) stack.erase(std::remove(stack.begin(), stack.end(), mine), stack.end());
    }
  } pop{releases_, release == &own ? release : nullptr};
  // Recorded as asked, not just skipped here, so nested drops in the same release pass it over
  // too.
  if (skip && !release->wasAsked(skip)) release->asked.push_back(skip);

  const bool isRole = node->isRole();
  // The list is fixed before the first handler runs. Weak pointers let the loop below notice
  // candidates that a handler destroyed.
  std::vector<std::weak_ptr<eng::Node>> candidates;
  for (auto* o : topmostFirst(layer_->_bg.get())) {
    if (o == node || node->isAncestorOf(o) || o->_ignoreDetect || !o->isTouchInside(p)) continue;
    // Fixed objects are candidates for items, and for characters only with _canPlaceRole.
    // Characters are candidates for items alone, so a character dropped on another goes to what
    // lies below or to the floor.
    auto* st = dynamic_cast<StaticNode*>(o);
    if (st && (!isRole || st->_canPlaceRole)) candidates.push_back(o->weak_from_this());
    else if (!isRole && o->isRole()) candidates.push_back(o->weak_from_this());
  }
  eng::Node* dragLayer = layer_->dragLayer();
  for (auto& w : candidates) {
    auto target = std::dynamic_pointer_cast<SceneObject>(w.lock());
    // Asked once per release: a chain of re-drops that comes back ends on the floor.
    if (!target || !target->isRunning() || release->wasAsked(target.get())) continue;
    // Noted before the handler runs, so a drop() nested inside it cannot offer the node to this
    // same target again.
    release->asked.push_back(target.get());
    // Stands as a refusal unless the handler comes back with an answer, and the next candidate is
    // then tried.
    DropAnswer answer = DropAnswer::Refused;
    eng::engine().guard([&] {
      if (auto* st = dynamic_cast<StaticNode*>(target.get())) answer = st->staticJudgeNode(node);
      else if (auto* role = dynamic_cast<RoleNode*>(target.get())) answer = role->holdNode(static_cast<DynamicNode*>(node));
    });
    if (refused(answer)) continue;
    // Handled, but left in the air: it must not stay in the drag layer.
    if (node->parent() == dragLayer || !node->parent()) dropToFloor(node, p);
    return target.get();
  }
  dropToFloor(node, p);
  return nullptr;
}

// Works in floor space throughout. The drop point, not the anchor, must land on the floor: with
// the anchor at (300, 90), the drop point at (300, 40) and a floor point of (300, 20), the node is
// placed at (300, 70). Without a floor node it stays where it is.
void DragSystem::dropToFloor(MovableNode* node, eng::Vec2 world) {
  eng::Node* floorNode = layer_->getFloorNode(node);
  if (!floorNode) return;
  eng::Vec2 bottom = floorNode->convertToNodeSpace(world);
  eng::Vec2 anchorAt = floorNode->convertToNodeSpace(node->worldPosition());
  eng::Vec2 dropAt = floorNode->convertToNodeSpace(node->dropPoint());
  eng::Vec2 onFloor = floorPointBelow(layer_->getFloorEdgePos(), bottom);
  node->placeFloor(onFloor + (anchorAt - dropAt));
}

bool DragSystem::isDragging(const MovableNode* node) const {
  for (auto& [id, f] : fingers_)
    if (f.mode == Finger::Mode::Drag && f.node.lock().get() == node) return true;
  return false;
}

// No drop is run and no node is moved. Later moves and releases of these fingers find no entry and
// are ignored.
void DragSystem::cancelAll() {
  for (auto& [id, f] : fingers_)
    if (auto n = f.node.lock()) n->setDragging(false);
  fingers_.clear();
}

}  // namespace zk
