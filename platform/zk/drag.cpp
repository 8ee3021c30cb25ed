#include "zk/drag.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"
#include "zk/role_node.h"
#include "zk/static_node.h"

namespace zk {

namespace {

// Scene objects in reverse drawing order (topmost first), skipping hidden subtrees.
void collectTopmost(eng::Node* n, std::vector<SceneObject*>& out) {
  if (!n->isVisible()) return;
  const auto& kids = n->children();
  size_t firstFront = 0;
  while (firstFront < kids.size() && kids[firstFront]->localZOrder() < 0) ++firstFront;
  for (size_t i = kids.size(); i > firstFront; --i) collectTopmost(kids[i - 1].get(), out);
  if (auto* o = dynamic_cast<SceneObject*>(n)) out.push_back(o);
  for (size_t i = firstFront; i > 0; --i) collectTopmost(kids[i - 1].get(), out);
}

float segmentDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, eng::Vec2* closest) {
  eng::Vec2 ab = b - a;
  float len2 = ab.dot(ab);
  float t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.f, 1.f) : 0.f;
  eng::Vec2 c = a + ab * t;
  if (closest) *closest = c;
  return p.distance(c);
}

}  // namespace

int pointInPolygon(const std::vector<eng::Vec2>& poly, eng::Vec2 p, float tolerance) {
  const size_t n = poly.size();
  if (n < 3) return -1;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const eng::Vec2 a = poly[i], b = poly[j];
    if (segmentDistance(p, a, b, nullptr) <= tolerance) return 0;
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? 1 : -1;
}

eng::Vec2 clampIntoPolygon(const std::vector<eng::Vec2>& poly, eng::Vec2 p) {
  if (poly.size() < 3 || pointInPolygon(poly, p) >= 0) return p;
  eng::Vec2 best = p;
  float bestD = std::numeric_limits<float>::max();
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    eng::Vec2 c;
    float d = segmentDistance(p, poly[j], poly[i], &c);
    if (d < bestD) {
      bestD = d;
      best = c;
    }
  }
  return best;
}

eng::Vec2 floorPointBelow(const std::vector<eng::Vec2>& poly, eng::Vec2 p) {
  if (poly.size() < 3 || pointInPolygon(poly, p) >= 0) return p;
  // Where the vertical line through p crosses the outline.
  std::vector<float> ys;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    eng::Vec2 a = poly[j], b = poly[i];
    if ((a.x <= p.x && b.x > p.x) || (b.x <= p.x && a.x > p.x))
      ys.push_back(a.y + (p.x - a.x) * (b.y - a.y) / (b.x - a.x));
  }
  if (ys.size() >= 2) {
    std::sort(ys.begin(), ys.end());
    // The span nearest below p (or the lowest one when p is under the floor).
    for (size_t k = ys.size(); k >= 2; k -= 2) {
      float lo = ys[k - 2], hi = ys[k - 1];
      if (lo <= p.y || k == 2) {
        float margin = std::min(2.f, (hi - lo) / 2);
        return {p.x, std::clamp(p.y, lo + margin, hi - margin)};
      }
    }
  }
  return clampIntoPolygon(poly, p);
}

SceneObject* DragSystem::topmostAt(eng::Node* root, eng::Vec2 world, const std::function<bool(SceneObject&)>& accept) {
  if (!root) return nullptr;
  std::vector<SceneObject*> order;
  collectTopmost(root, order);
  for (auto* o : order)
    if (o->isTouchInside(world) && accept(*o)) return o;
  return nullptr;
}

SceneObject* DragSystem::touchTarget(eng::Vec2 world) const {
  return topmostAt(layer_->_bg.get(), world, [](SceneObject& o) {
    if (o._ignoreTouch) return false;
    auto* m = dynamic_cast<MovableNode*>(&o);
    return !(m && m->isDragging());
  });
}

bool DragSystem::began(eng::Touch& t) {
  if (!layer_->isRunning()) return false;
  SceneObject* hit = touchTarget(t.location);
  Finger& f = fingers_[t.id];
  f = {};
  if (hit && !hit->isStatic()) {
    if (!layer_->_noTouch) pickUp(static_cast<MovableNode*>(hit), t.id, t.location);
    return true;
  }
  if (auto* st = dynamic_cast<StaticNode*>(hit)) {
    st->takeFingerHold();
    st->onTouchBegan2(t.location.x, t.location.y);
    if (st->takeFingerHold()) {
      f.mode = Finger::Mode::Hold;
      f.holder = std::static_pointer_cast<StaticNode>(st->shared_from_this());
      return true;
    }
  }
  if (!layer_->_noTouch) f.mode = Finger::Mode::Scroll;
  return true;
}

bool DragSystem::pickUp(MovableNode* node, int finger, eng::Vec2 world) {
  if (!node || layer_->_noTouch || node->_ignoreTouch || node->isDragging()) return false;
  auto keep = std::static_pointer_cast<MovableNode>(node->shared_from_this());
  SceneObject* holder = node->parentObject();
  auto* item = dynamic_cast<DynamicNode*>(node);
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
  f.grabOffset = node->position() - dragLayer->convertToNodeSpace(world);
  node->onPickUp();
  return true;
}

void DragSystem::moved(eng::Touch& t) {
  auto it = fingers_.find(t.id);
  if (it == fingers_.end()) return;
  Finger& f = it->second;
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
  Finger f = it->second;
  fingers_.erase(it);
  if (f.mode == Finger::Mode::Hold) {
    if (auto h = f.holder.lock()) eng::engine().guard([&] { h->onTouchEnded2(t.location.x, t.location.y); });
    return;
  }
  if (f.mode != Finger::Mode::Drag) return;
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
    eng::engine().guard([&] { n->onRelease(); });
    if (n->parent() == layer_->dragLayer()) drop(n.get(), n->dropPoint());
  }
  n->onDropped();
}

SceneObject* DragSystem::drop(MovableNode* node, eng::Vec2 p, SceneObject* skip) {
  if (!node) return nullptr;
  auto keep = node->shared_from_this();
  const bool isRole = node->isRole();
  std::vector<SceneObject*> order;
  collectTopmost(layer_->_bg.get(), order);
  std::vector<std::weak_ptr<eng::Node>> candidates;
  for (auto* o : order) {
    if (o == node || o == skip || node->isAncestorOf(o) || o->_ignoreDetect || !o->isTouchInside(p)) continue;
    auto* st = dynamic_cast<StaticNode*>(o);
    if (st && (!isRole || st->_canPlaceRole)) candidates.push_back(o->weak_from_this());
    else if (!isRole && o->isRole()) candidates.push_back(o->weak_from_this());
  }
  eng::Node* dragLayer = layer_->dragLayer();
  for (auto& w : candidates) {
    auto target = std::dynamic_pointer_cast<SceneObject>(w.lock());
    if (!target || !target->isRunning()) continue;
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

void DragSystem::cancelAll() {
  for (auto& [id, f] : fingers_)
    if (auto n = f.node.lock()) n->setDragging(false);
  fingers_.clear();
}

}  // namespace zk
