// The framework's multi-storey main layer: owns the scroll root, the touch lock, the walkable
// polygon and the character-holder table, and routes touches through the drag system.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/node.h"
#include "zk/drag.h"

namespace zk {

class StaticNode;
class CharacterBar;

class MultistoreyMainLayer : public eng::Node {
 public:
  MultistoreyMainLayer();

  bool _noTouch = false;
  int _nowIndex = 1;
  int _sceneId = 11;
  // Character holders by number (stairs 50, slide 51, ...).
  std::map<int, std::weak_ptr<StaticNode>> _roleStaticNode;

  // The host's character icon bar (zk/character_bar.h), set by CharacterBar::attach.
  std::weak_ptr<CharacterBar> _fixedNode;

  // The scroll root and the x range it scrolls in (main-layer space).
  eng::Node::Ptr _bg;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;

  // The walkable polygon of the floor, floor units.
  virtual const std::vector<eng::Vec2>& getFloorEdgePos() const { return poly_; }
  void setFloorEdgePos(std::vector<eng::Vec2> p) { poly_ = std::move(p); }
  // The node in whose space floor points are given: the scroll root.
  virtual eng::Node* getFloorNode(eng::Node* node = nullptr, eng::Node* object = nullptr) const { return _bg.get(); }
  // Where dragged nodes live while a finger holds them.
  eng::Node* dragLayer() const { return dragLayer_.get(); }

  // Starts taking touches: taps, pick-ups, drops and scrolling.
  virtual void bindTouch();
  void unbindTouch();
  DragSystem& drag() { return drag_; }

  // Scrolls the root by dx, kept within its bounds.
  void scrollBy(float dx);

  void onCleanup() override;

 protected:
  std::vector<eng::Vec2> poly_;
  eng::Node::Ptr dragLayer_;
  DragSystem drag_;
};

}  // namespace zk
