// S_desk5: the makeup table. Items go on its top (a rectangle under the mirror); characters and
// oversized items go to a free floor point, kept off the wall right of the table.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_desk5 : public surface::SurfaceNode {
 public:
  static constexpr const char* TAG = "S_desk5";
  static constexpr const char* kPicture = "floor2/static/desk/makeup/master.png";
  static constexpr float kMaxItemWidth = 250, kMaxItemHeight = 150;
  static constexpr float kTopRight = 210, kTopMinY = 100, kTopMaxY = 140;
  // A node reaching further than this past the table's right edge stands at floor y kWallY.
  static constexpr float kWallReach = 70, kWallY = 70;

  explicit S_desk5(zk::EntryPtr info);

  void loadOther() override {}
  void onEnterTransitionFinish() override {}
};

}  // namespace lavira
