// The drag system: taps on fixed objects, pick-up of items and characters, drags that follow
// the finger, drops routed to the objects under the drop point, and floor scrolling.
// Rules (docs/drag-and-drop.md): the topmost object under the drop point (drawing order) is
// offered the node first; a refusal offers it to the next one below; when every object
// refuses or none is there, the node lands on the floor inside the walkable polygon.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/touch.h"
#include "zk/scene_object.h"

namespace zk {

class MultistoreyMainLayer;
class MovableNode;
class StaticNode;

class DragSystem {
 public:
  explicit DragSystem(MultistoreyMainLayer* layer) : layer_(layer) {}

  bool began(eng::Touch& t);
  void moved(eng::Touch& t);
  void ended(eng::Touch& t);

  // The topmost scene object at a world point that passes `accept`, in reverse drawing order.
  static SceneObject* topmostAt(eng::Node* root, eng::Vec2 world, const std::function<bool(SceneObject&)>& accept);
  // What a finger going down at a world point would pick: the topmost scene object there that
  // takes touches and is not being dragged; null for the bare floor. Script selectors use it too.
  SceneObject* touchTarget(eng::Vec2 world) const;
  // Offers `node` to the objects under world point `p` (topmost first), skipping `skip`;
  // falls back to the floor. Returns the object that took it, or null for the floor.
  SceneObject* drop(MovableNode* node, eng::Vec2 p, SceneObject* skip = nullptr);
  // Puts the node on the floor at the world point, inside the walkable polygon.
  void dropToFloor(MovableNode* node, eng::Vec2 world);

  // Picks up a node under a finger as a drag would (script helpers and tests).
  bool pickUp(MovableNode* node, int finger, eng::Vec2 world);
  bool isDragging(const MovableNode* node) const;
  void cancelAll();

 private:
  struct Finger {
    enum class Mode { None, Drag, Scroll, Hold } mode = Mode::None;
    std::weak_ptr<MovableNode> node;
    std::weak_ptr<StaticNode> holder;  // Hold: the fixed object that kept the finger
    eng::Vec2 grabOffset;  // node position minus finger, drag-layer space
  };
  MultistoreyMainLayer* layer_;
  std::map<int, Finger> fingers_;
};

// Closest point of a polygon (inside or on its edge) to p.
eng::Vec2 clampIntoPolygon(const std::vector<eng::Vec2>& poly, eng::Vec2 p);
// The floor point for something at p: p itself inside the polygon; else straight down (or up)
// onto the polygon at p's x; else the polygon's closest point.
eng::Vec2 floorPointBelow(const std::vector<eng::Vec2>& poly, eng::Vec2 p);
// Point-in-polygon: >= 0 inside or on an edge (within `tolerance`), < 0 outside.
int pointInPolygon(const std::vector<eng::Vec2>& poly, eng::Vec2 p, float tolerance = 0.5f);

}  // namespace zk
