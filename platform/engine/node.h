// The scene-graph node: transform, children with z order, boxes, lifetime, actions and per-frame
// callbacks. Coordinates are y-up; a node's local space has its origin at the bottom-left of its
// content box, and `position` is where its anchor point sits in the parent's space.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

class Action;
class ActionHandle;
class ActionManager;
namespace detail {
struct ActionEntry;
}
class Renderer;
struct Step;

class Node : public std::enable_shared_from_this<Node> {
 public:
  using Ptr = std::shared_ptr<Node>;
  using UpdateFn = std::function<void(float dt)>;

  static Ptr create();
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Transform. Rotation is in degrees, clockwise; skew in degrees.
  // The plain setters are inline: action steps call them for every node they move, each step.
  Node& setPosition(Vec2 p) { position_ = p; return *this; }
  Node& setPosition(float x, float y) { return setPosition({x, y}); }
  Vec2 position() const { return position_; }
  Node& setAnchorPoint(Vec2 a);
  Vec2 anchorPoint() const { return anchor_; }
  Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
  Node& setContentSize(Size s);
  Size contentSize() const { return size_; }
  Node& setScale(float s) { scaleX_ = scaleY_ = s; return *this; }
  Node& setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; return *this; }
  Node& setScaleX(float s) { scaleX_ = s; return *this; }
  Node& setScaleY(float s) { scaleY_ = s; return *this; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  float scale() const { return scaleX_; }
  Node& setRotation(float deg) { rotation_ = deg; return *this; }
  float rotation() const { return rotation_; }
  Node& setSkewX(float deg) { skewX_ = deg; return *this; }
  Node& setSkewY(float deg) { skewY_ = deg; return *this; }
  float skewX() const { return skewX_; }
  float skewY() const { return skewY_; }
  // Flips mirror the node's own picture only, not its children.
  Node& setFlipX(bool f) { flipX_ = f; return *this; }
  Node& setFlipY(bool f) { flipY_ = f; return *this; }
  bool flipX() const { return flipX_; }
  bool flipY() const { return flipY_; }

  // Appearance. Opacity (0-255) and colour cascade to children.
  Node& setOpacity(int o) { opacity_ = o < 0 ? 0 : o > 255 ? 255 : o; return *this; }
  int opacity() const { return opacity_; }
  Node& setColor(Color3B c) { color_ = c; return *this; }
  Color3B color() const { return color_; }
  Node& setVisible(bool v) { visible_ = v; return *this; }
  bool isVisible() const { return visible_; }

  // Identity.
  Node& setTag(int t) { tag_ = t; return *this; }
  int tag() const { return tag_; }
  Node& setName(std::string n) { name_ = std::move(n); return *this; }
  const std::string& name() const { return name_; }

  // Tree. Children with z < 0 draw behind this node's own picture; ties keep insertion order.
  Node& addChild(const Ptr& child, int z = 0);
  Node& addChild(const Ptr& child, int z, int tag);
  // Detach from the parent. With cleanup the node's actions and callbacks stop (the usual case);
  // without it they survive, for moving a node to another parent.
  void removeFromParent(bool cleanup = true);
  void removeChild(const Ptr& child, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  // Move to another parent keeping world place optional; actions keep running.
  void reparent(Node* newParent, int z, bool keepWorldPosition = false);
  Node& setLocalZOrder(int z);
  int localZOrder() const { return z_; }
  Node* parent() const { return parent_; }
  const std::vector<Ptr>& children() const;  // sorted in drawing order
  Ptr childByTag(int tag) const;
  Ptr childByName(const std::string& name) const;
  bool isAncestorOf(const Node* n) const;
  template <class T>
  std::shared_ptr<T> as() { return std::dynamic_pointer_cast<T>(shared_from_this()); }

  // Space conversion.
  Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
  Vec2 worldPosition() const;

  // Boxes: the content box in the parent's space, in world space, and in world space with
  // every visible descendant; the interactive box is what touches and drops use.
  Rect boundingBox() const;
  Rect worldBoundingBox() const;
  Rect boundingBoxWithChildren() const;
  virtual Rect interactiveBox() const { return worldBoundingBox(); }
  bool hitTest(Vec2 world) const { return interactiveBox().contains(world); }

  // Lifetime. A node is running while it hangs in the engine's running scene.
  bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onExit();
  // The node is being discarded: removed with cleanup, or its scene replaced.
  virtual void onCleanup() {}

  // Actions (several may run at once) and the single per-frame callback.
  ActionHandle runAction(std::shared_ptr<Action> action);
  // Action lists built from steps (engine/actions.h): once, for ever, or `times` times.
  // A braced list of steps is read in place, not copied into a vector first.
  ActionHandle line(const std::vector<Step>& steps);
  ActionHandle line(std::initializer_list<Step> steps);
  ActionHandle cycle(const std::vector<Step>& steps);
  ActionHandle cycle(std::initializer_list<Step> steps);
  ActionHandle cycle(const std::vector<Step>& steps, int times);
  ActionHandle cycle(std::initializer_list<Step> steps, int times);
  void stopAllActions();
  size_t runningActionCount() const;
  void setUpdateCallback(UpdateFn fn);  // replaces the previous one
  void clearUpdateCallback();
  bool hasUpdateCallback() const { return static_cast<bool>(update_); }
  void runUpdate(float dt);

  // Drawing of the node's own picture; `world` maps local content space to world space and
  // `tint` carries the cascaded colour and opacity (0-1 each).
  struct Tint { float r = 1, g = 1, b = 1, a = 1; };
  virtual void draw(Renderer& renderer, const Affine& world, const Tint& tint) {}

  // Changes the node's picture to the one at `path` (frame animations); nodes without a
  // picture ignore it and answer false.
  virtual bool setPicture(const std::string& path) { return false; }

  // Opaque-pixel test against the node's own picture at a world point; nodes without a picture
  // count as opaque everywhere inside their box.
  virtual bool isTransparentAt(Vec2 world) const { return !worldBoundingBox().contains(world); }

  uint64_t id() const { return id_; }

 private:
  friend class Engine;
  friend class ActionManager;
  void sortChildren() const;
  void setRunningRecursive(bool running);
  void cleanupRecursive();

  // What entering, leaving and cleaning up a tree read of every node comes first, so that such a
  // walk touches one or two cache lines a node.
  bool running_ = false;
  bool ownsTimers_ = false;  // a timer was ever scheduled for it: cleanup looks for its timers
  mutable bool childrenDirty_ = false;
  bool flipX_ = false, flipY_ = false, visible_ = true;
  detail::ActionEntry* actions_ = nullptr;  // the action manager's live entries on this node
  mutable std::vector<Ptr> children_;
  Node* parent_ = nullptr;
  UpdateFn update_;
  Vec2 position_, anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, skewX_ = 0, skewY_ = 0;
  int opacity_ = 255;
  Color3B color_;
  int tag_ = -1;
  std::string name_;
  int z_ = 0;
  uint64_t arrival_ = 0;
  uint64_t id_;
};

}  // namespace eng
