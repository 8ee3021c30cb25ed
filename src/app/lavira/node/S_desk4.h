// S_desk4: the balcony table. Items go on its top (a rectangle); oversized items are set down in
// front of it; characters are dropped again at a fixed height in front of it.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_desk4 : public surface::SurfaceNode {
 public:
  static constexpr const char* TAG = "S_desk4";
  static constexpr const char* kPicture = "floor2/static/desk/balcony/master.png";
  static constexpr float kFixHeight = 60;  // unscaled
  static constexpr float kMaxItemWidth = 250, kMaxItemHeight = 150;
  static constexpr float kOversizeDisy = 100;
  static constexpr float kTopLeft = 20, kTopMinY = 5, kTopMaxY = 55;

  explicit S_desk4(zk::EntryPtr info);

  void onEnterTransitionFinish() override {}
};

}  // namespace lavira
