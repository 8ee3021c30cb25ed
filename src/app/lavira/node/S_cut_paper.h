// S_cut_paper: the stack of craft paper on the children's bed. Every tap makes a folded-paper
// item of a random shape and colour next to the stack, on the bed, saved with the floor at once.
#pragma once

#include "zk/static_node.h"

namespace lavira {

class S_cut_paper : public zk::StaticNode {
 public:
  static constexpr const char* kPicture = "floor2/static/cutpaper/paper.png";
  static constexpr int kShapes = 5, kColours = 5;
  static constexpr int kMinX = 645, kMaxX = 725, kMinY = 85, kMaxY = 105;  // in the bed's space

  explicit S_cut_paper(zk::EntryPtr info);

  float _rotateNum = 0;

  void onRender() override;
  void onTouchBegan2(float, float) override { createNewOrigami(); }
  // One new origami; the item made (null only when it could not be built).
  zk::SceneObject* createNewOrigami();

 private:
  bool reportedNoHolder_ = false;
};

}  // namespace lavira
