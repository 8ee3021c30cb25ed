// S_normal: an invisible fixed object of a given size, anchored at its bottom centre. Callers
// give single instances their own tap and drop handlers (the touch or drop area of a cupboard,
// a drawer, the oven); the upper floor's two layout entries (tag 2 and 3) are invisible walls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "zk/static_node.h"

namespace lavira {

class S_normal : public zk::StaticNode {
 public:
  using Ptr = std::shared_ptr<S_normal>;
  using JudgeHandler = std::function<zk::DropAnswer(zk::SceneObject* node)>;
  using TouchHandler = std::function<void(float x, float y)>;

  explicit S_normal(zk::EntryPtr info);

  // Made in code from a table of `position`, `contentSize` and `name` ("mask" by default); its
  // entry is in no running list. Attach it, then call updateNodeData as for any object.
  static Ptr create(const zk::Json& table);

  // The area. Default (10, 10) when the entry gives none.
  eng::Size _contentSize{10, 10};

  // Per-instance handlers; without one a drop is refused and a tap does nothing.
  JudgeHandler staticJudgeHandler;
  TouchHandler touchHandler;

  // The layout's invisible walls of the upper floor.
  bool isWall() const { return _isWall; }

  void onRender() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void onTouchBegan2(float x, float y) override;
  // No picture: the whole area counts, for drops and taps alike.
  bool isTransparentAt(eng::Vec2 world) const override { return !worldBoundingBox().contains(world); }

 private:
  bool _isWall = false;
};

}  // namespace lavira
