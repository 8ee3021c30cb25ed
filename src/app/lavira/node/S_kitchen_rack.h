// S_kitchen_rack: the kitchen's wall shelf with two boards. Small items stand on the board under
// their drop point; everything else is its parent's (the counter it hangs over) to answer.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_kitchen_rack : public surface::SurfaceNode {
 public:
  static constexpr const char* kPicture = "floor1/static/kitchen/shelf.png";
  static constexpr float kMaxItemWidth = 55;  // this wide or wider goes to the parent
  static constexpr float kBoardSplit = 110;
  static constexpr float kTouchHeight = 500;

  explicit S_kitchen_rack(zk::EntryPtr info);

  // Reaches far up so that drops above the boards still find the rack.
  eng::Rect getInteractiveBox() const override;
  void onTouchBegan2(float, float) override {}
};

}  // namespace lavira
