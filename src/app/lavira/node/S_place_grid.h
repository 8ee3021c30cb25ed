// S_place_grid: one compartment of the display cabinet. Its shelf is drawn in perspective as a
// four-cornered shape; an item put in is clamped into a narrow band at the front and moved
// sideways until its bottom corners stand on that shape. Tags 1 to 4 join their cabinet once the
// floor has come in; tag 5 only shows what its entry puts into it.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_place_grid : public surface::SurfaceNode {
 public:
  static constexpr float kEdgeProbe = 300;
  static constexpr float kHigh = 5;
  static constexpr float kBackMargin = 10;  // the band stops this far before corner 4

  struct Shape {
    eng::Size size;
    surface::Polygon corners;  // front left, front right, back right, back left
    float maxHeight, maxWidth;
    bool registers;
  };
  // Per tag, 1 to 5.
  static const Shape& shapeOf(int tag);

  explicit S_place_grid(zk::EntryPtr info);

  surface::Polygon _polyTb;

  void onRender() override;
  void onEnterTransitionFinish() override;
  // Handed to the parent object; compartments are never offered drops themselves.
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  // Puts the item on the shelf; false when it is too tall or too wide.
  bool judgePlaceNode(zk::SceneObject* node);
  // The drop point moved onto the slanted side edges.
  eng::Vec2 getCorrectPos(zk::SceneObject* node, eng::Vec2 pos) const;
  zk::Json sceneState() const override { return zk::Json::object(); }

  bool registered() const { return registered_; }

 private:
  bool registered_ = false;
  bool reportedNoCabinet_ = false;
};

}  // namespace lavira
