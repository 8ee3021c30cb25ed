// The drag system: taps on fixed objects, pick-up of items and characters, drags that follow
// the finger, drops routed to the objects under the drop point, and floor scrolling.
// Rules (docs/drag-and-drop.md): a touch picks the topmost object whose picture shows at the
// point, else the topmost whose interactive box holds it; the topmost object under the drop
// point (drawing order) is offered the node first; a refusal offers it to the next one below;
// no object is offered the same node twice in one release; when every object refuses or none
// is there, the node lands on the floor inside the walkable polygon.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/touch.h"
#include "zk/polygon.h"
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

  // The scene objects under `root`, topmost first: the reverse of the renderer's drawing order.
  static std::vector<SceneObject*> topmostFirst(eng::Node* root);
  // The topmost scene object whose interactive box holds a world point and that passes `accept`.
  static SceneObject* topmostAt(eng::Node* root, eng::Vec2 world, const std::function<bool(SceneObject&)>& accept);
  // The topmost object passing `accept` whose box holds the point and whose own picture shows
  // there (SceneObject::showsAt, not faded out); else the topmost whose box holds it. A box
  // reaching beyond the picture thus yields to what shows there.
  static SceneObject* pickAt(eng::Node* root, eng::Vec2 world, const std::function<bool(SceneObject&)>& accept);
  // What a finger going down at a world point would pick (pickAt among the objects that take
  // touches and are not being dragged); null for the bare floor. Script selectors use it too.
  SceneObject* touchTarget(eng::Vec2 world) const;
  // Offers `node` to the objects under world point `p` (topmost first), skipping `skip` and
  // every object already offered it in the same release; falls back to the floor. Returns the
  // object that took it, or null for the floor. A handler that drops the node again (a
  // re-drop, placeStaticNode) continues the same release.
  SceneObject* drop(MovableNode* node, eng::Vec2 p, SceneObject* skip = nullptr);
  // Puts the node on the floor at the world point, inside the walkable polygon.
  void dropToFloor(MovableNode* node, eng::Vec2 world);
  // A handler handing the node straight to another object (not through drop) keeps the
  // release's rule: whether `o` already had the node in its current release (was offered it or
  // re-dropped it), and recording that it has it now. Outside a release: false, nothing kept.
  bool wasOffered(const MovableNode* node, const SceneObject* o) const;
  void noteOffered(const MovableNode* node, const SceneObject* o);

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
  // The routing of one node: the objects already offered it (or that re-dropped it), kept
  // while drops of the same node nest inside its handlers.
  struct Release {
    const MovableNode* node;
    std::vector<const SceneObject*> asked;
    bool wasAsked(const SceneObject* o) const;
  };
  MultistoreyMainLayer* layer_;
  std::map<int, Finger> fingers_;
  std::vector<Release*> releases_;
};

}  // namespace zk
