/*
 * Keeps the node tree, its transforms and its running state in step. A parent holds its children
 * by shared pointer and they point back with a raw one, so both sides change together. Adding and
 * removing pass the running state down the subtree, firing onEnter() and onExit(); cleanup is a
 * separate walk that ends actions, timers and update callbacks. Sorting waits until children() is
 * called.
 */
#include "engine/node.h"

#include <algorithm>
#include <atomic>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/removals.h"

namespace eng {

namespace {
uint64_t nextArrival() {
  static uint64_t counter = 0;
  return ++counter;
}
uint64_t nextNodeId() {
  static uint64_t counter = 0;
  return ++counter;
}

// The children as they were when a walk reached their parent: hooks on the way may add or
// remove children. Walks nest, so one stack serves them all and a walk allocates nothing.
class ChildrenSnapshot {
 public:
  explicit ChildrenSnapshot(const std::vector<Node::Ptr>& children)
      : base_(stack().size()), count_(children.size()) {
    // Copies the shared pointers, so a child that a hook removes stays alive until the walk is
    // over.
    stack().insert(stack().end(), children.begin(), children.end());
  }
  ~ChildrenSnapshot() {
    auto& s = stack();
    // One at a time off the top: a child freed here may start walks of its own.
    while (s.size() > base_) {
      // Moved out before the pop, so the node is released only once the stack has already shrunk.
      Node::Ptr last = std::move(s.back());
      s.pop_back();
    }
  }
  ChildrenSnapshot(const ChildrenSnapshot&) = delete;
  ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;
  size_t size() const { return count_; }
  // Read afresh each time: nested walks may move the stack.
  Node& operator[](size_t i) const { return *stack()[base_ + i]; }

 private:
  static std::vector<Node::Ptr>& stack() {
    thread_local std::vector<Node::Ptr> s;
    return s;
  }
  // This walk's range on the shared stack; snapshots must end in reverse order of creation, as
  // scoped locals do.
  size_t base_, count_;
};
}  // namespace

Node::Ptr Node::create() { return std::make_shared<Node>(); }

Node::Node() : id_(nextNodeId()) {}

Node::~Node() {
  engine().actions().stopAll(this);
  // A child held elsewhere outlives this node and must not keep a dangling parent pointer.
  for (auto& c : children_) c->parent_ = nullptr;
  detail::buryChildren(this, children_);
}

Node& Node::setAnchorPoint(Vec2 a) { anchor_ = a; return *this; }
Node& Node::setContentSize(Size s) { size_ = s; return *this; }

Node& Node::addChild(const Ptr& child, int z) { return addChild(child, z, child ? child->tag_ : -1); }

Node& Node::addChild(const Ptr& child, int z, int tag) {
  // Adding a node to itself or to its own descendant would close a loop, and walks up parent_
  // would never end.
  if (!child || child.get() == this || child->isAncestorOf(this)) return *this;
  // No cleanup, so actions and callbacks survive the move; a running child still gets onExit()
  // here and onEnter() again under a running parent.
  if (child->parent_) child->removeFromParent(false);
  child->parent_ = this;
  child->z_ = z;
  child->tag_ = tag;
  child->arrival_ = nextArrival();
  children_.push_back(child);
  childrenDirty_ = true;
  if (running_) child->setRunningRecursive(true);
  return *this;
}

void Node::removeFromParent(bool cleanup) {
  if (!parent_) {
    if (cleanup) cleanupRecursive();
    return;
  }
  Node* p = parent_;
  // Erasing the parent's pointer may drop the last other reference, so this one keeps the node
  // alive through the hooks below.
  Ptr self = shared_from_this();
  auto& sib = p->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
  parent_ = nullptr;
  // Exit comes before cleanup, and parent() is already null when the hooks run.
  if (running_) setRunningRecursive(false);
  if (cleanup) cleanupRecursive();
  // The caller may be inside this node's own callback: free it only when idle.
  engine().keepUntilIdle(std::move(self));
}

void Node::removeChild(const Ptr& child, bool cleanup) {
  if (child && child->parent_ == this) child->removeFromParent(cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  // Each removal erases from children_, so the loop needs its own copy.
  auto copy = children_;
  for (auto& c : copy) c->removeFromParent(cleanup);
}

void Node::reparent(Node* newParent, int z, bool keepWorldPosition) {
  if (!newParent || newParent == this || isAncestorOf(newParent)) return;
  Ptr self = shared_from_this();
  // Must be read while the old parent is still attached.
  Vec2 world = worldPosition();
  removeFromParent(false);
  newParent->addChild(self, z);
  if (keepWorldPosition) {
    // Position is that of the anchor; the anchor's world point stays where it was.
    position_ = newParent->convertToNodeSpace(world);
  }
}

Node& Node::setLocalZOrder(int z) {
  z_ = z;
  // A fresh arrival puts the node last among siblings of equal z, even when z itself is unchanged.
  arrival_ = nextArrival();
  if (parent_) parent_->childrenDirty_ = true;
  return *this;
}

void Node::sortChildren() const {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Ptr& l, const Ptr& r) {
    if (l->z_ != r->z_) return l->z_ < r->z_;
    return l->arrival_ < r->arrival_;
  });
  childrenDirty_ = false;
}

// Returns the live list, not a copy: adding or removing children invalidates iteration over it.
const std::vector<Node::Ptr>& Node::children() const {
  sortChildren();
  return children_;
}

Node::Ptr Node::childByTag(int tag) const {
  for (auto& c : children()) if (c->tag_ == tag) return c;
  return nullptr;
}

Node::Ptr Node::childByName(const std::string& name) const {
  for (auto& c : children()) if (c->name_ == name) return c;
  return nullptr;
}

bool Node::isAncestorOf(const Node* n) const {
  for (const Node* p = n ? n->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

Affine Node::nodeToParentTransform() const {
  // T(position) * R * Skew * S * T(-anchor)
  Vec2 ap = anchorPointInPoints();
  // With y up, positive angles turn counter-clockwise, hence the minus: at 90 degrees sr is -1 and
  // (1, 0) maps to (0, -1).
  float rad = -degToRad(rotation_);  // clockwise for positive degrees
  float cr = std::cos(rad), sr = std::sin(rad);
  Affine rs{cr * scaleX_, sr * scaleX_, -sr * scaleY_, cr * scaleY_, 0, 0};
  if (skewX_ != 0 || skewY_ != 0) {
    Affine sk{1, std::tan(degToRad(skewY_)), std::tan(degToRad(skewX_)), 1, 0, 0};
    Affine r{cr, sr, -sr, cr, 0, 0};
    rs = r * sk * Affine::scale(scaleX_, scaleY_);
  }
  // The anchor moves to the origin first, so scale, skew and rotation pivot on it; position is
  // added last, so the anchor lands exactly there.
  Affine t = rs * Affine::translate(-ap.x, -ap.y);
  t.tx += position_.x;
  t.ty += position_.y;
  return t;
}

Affine Node::nodeToWorldTransform() const {
  Affine t = nodeToParentTransform();
  // Each ancestor multiplies from the left, so it applies after everything below it.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Vec2 Node::worldPosition() const {
  // position_ is already in the parent's space; going through this node's own transform would
  // apply it twice.
  return parent_ ? parent_->convertToWorldSpace(position_) : position_;
}

Rect Node::boundingBox() const {
  return nodeToParentTransform().applyRect({0, 0, size_.width, size_.height});
}

Rect Node::worldBoundingBox() const {
  return nodeToWorldTransform().applyRect({0, 0, size_.width, size_.height});
}

// A hidden child leaves out its whole subtree, but this node's own visibility is not checked.
Rect Node::boundingBoxWithChildren() const {
  Rect r = worldBoundingBox();
  for (auto& c : children_)
    if (c->visible_) r = r.unionWith(c->boundingBoxWithChildren());
  return r;
}

void Node::onEnter() {}
void Node::onExit() {}

void Node::setRunningRecursive(bool running) {
  if (running_ == running) return;
  running_ = running;
  if (running) onEnter();
  // Taken after onEnter(), so children added there are included; addChild() has already started
  // them, and the check at the top returns at once.
  ChildrenSnapshot children(children_);
  for (size_t i = 0; i < children.size(); ++i) children[i].setRunningRecursive(running);
  if (!running) onExit();
}

void Node::cleanupRecursive() {
  // Runs first, so actions or callbacks the hook starts on this node are stopped as well.
  onCleanup();
  stopAllActions();
  engine().cancelTimersOf(this);
  clearUpdateCallback();
  ChildrenSnapshot children(children_);
  for (size_t i = 0; i < children.size(); ++i) children[i].cleanupRecursive();
}

ActionHandle Node::runAction(std::shared_ptr<Action> action) {
  if (!action) return {};
  return engine().actions().add(this, std::move(action));
}

void Node::stopAllActions() { engine().actions().stopAll(this); }

size_t Node::runningActionCount() const { return engine().actions().countFor(this); }

void Node::setUpdateCallback(UpdateFn fn) {
  update_ = std::move(fn);
  if (update_) engine().registerUpdate(this);
}

void Node::clearUpdateCallback() {
  if (!update_) return;
  update_ = nullptr;
  engine().unregisterUpdate(this);
}

void Node::runUpdate(float dt) {
  // A node detached without cleanup keeps its callback, which rests until the node runs again.
  if (update_ && running_) {
    auto fn = update_;  // the callback may replace itself
    fn(dt);
  }
}

}  // namespace eng
