// What fixed objects, items and characters share: the layout entry they were built from, the
// category and type strings objects recognise each other by, the touch and drop flags, and the
// boxes drops are measured with.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/sprite.h"
#include "zk/layout.h"
#include "zk/node_cast.h"

namespace zk {

class StaticNode;
class DynamicNode;
class RoleNode;

// Answer of a drop handler. A handler that hands the node on (to its parent, a registry
// object) answers with that object's answer. A null node is always Refused.
enum class DropAnswer : unsigned char {
  Taken,    // dealt with: placed, sent to the floor, re-dropped elsewhere
  Refused,  // not taken: the drag system offers it to the next object below
};
inline bool refused(DropAnswer a) { return a == DropAnswer::Refused; }

class SceneObject : public eng::Sprite {
 public:
  using Ptr = std::shared_ptr<SceneObject>;

  explicit SceneObject(EntryPtr info);

  // "StaticNode", "DynamicNode" or "RoleNode".
  std::string _myType;
  std::string _categoryName;
  std::string _name;
  std::string _imgName;
  EntryPtr _myInfo;  // the very entry of the running list; null for objects made in code
  int _tag = 1;
  int _status = 1;
  int _z = 0;
  float _size = 1;  // the object's own scale
  eng::Vec2 _position;
  eng::Vec2 _anchor{0.5f, 0.5f};
  bool _ignoreDetect = false;  // never offered dropped nodes
  bool _ignoreTouch = false;   // no taps, cannot be picked up

  bool isItem() const { return _myType == "DynamicNode"; }
  bool isRole() const { return _myType == "RoleNode"; }
  bool isStatic() const { return _myType == "StaticNode"; }

  // World rectangle that touches and drops use.
  virtual eng::Rect getInteractiveBox() const { return worldBoundingBox(); }
  eng::Rect interactiveBox() const override { return getInteractiveBox(); }
  // World y of the bottom of the interactive box.
  virtual float getBottomY() const { return getInteractiveBox().minY(); }
  bool isTouchInside(eng::Vec2 world) const { return getInteractiveBox().contains(world); }
  // Whether the object's own picture shows at a world point (an opaque pixel); an object with
  // no picture of its own (an empty node, an area) shows across its content box. Touches
  // prefer what shows (docs/drag-and-drop.md). Kinds drawn by parts of their own override it.
  virtual bool showsAt(eng::Vec2 world) const;
  // Bottom centre of the interactive box (world): where a drop of this node lands.
  eng::Vec2 dropPoint() const {
    auto b = getInteractiveBox();
    return {b.midX(), b.minY()};
  }

  // Brings the saved entry up to date with the node's place (position local to its parent
  // object or the floor, z, scale, angle).
  virtual void updateNodeData();

  // Nearest ancestor that is a scene object, or null (the floor).
  SceneObject* parentObject() const;
  // The object whose entry child list holds this one: the parent object, or for an item held
  // by a character's hand, that character.
  virtual SceneObject* entryHolder() const { return parentObject(); }
  // The node that the object's child entries are built into (a character's hand, say).
  virtual eng::Node* childContainer(const LayoutEntry& child) { return this; }

  // Scene transitions, for every object in the scene's tree however it was made (built from
  // the list, a character from the bar, a mask made in code): the entry transition is over
  // (may come again on a later entry), the scene is being left (also a floor change).
  virtual void onEnterTransitionFinish() {}
  virtual void onExitTransitionStart() {}

 protected:
  // Reads the common keys of the entry; missing keys keep the defaults above.
  void readEntry();
};

// Calls fn for every scene object under `root` (root included), parents before their children,
// siblings in drawing order; each call guarded. The objects are listed first: one that a call
// moves is still reached once, one that has left `root` by its turn is skipped.
void forEachObjectIn(eng::Node& root, const std::function<void(SceneObject&)>& fn);

// Finds the nearest ancestor of `n` (itself excluded) of type T.
template <class T>
T* ancestorOf(const eng::Node* n) {
  for (eng::Node* p = n ? n->parent() : nullptr; p; p = p->parent())
    if (auto* t = nodeCast<T>(p)) return t;
  return nullptr;
}

}  // namespace zk
