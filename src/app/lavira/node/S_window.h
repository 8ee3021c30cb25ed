// S_window: the parents' bedroom window sill. Items up to 250 x 150 stand on its one strip;
// larger nodes and characters are set down on the floor.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_window : public surface::SurfaceNode {
 public:
  static constexpr const char* kPicture = "floor2/static/window/window.png";
  static constexpr const char* kLight = "floor2/static/window/light.png";
  static constexpr float kMaxItemWidth = 250, kMaxItemHeight = 150;
  static constexpr float kLeft = 25, kRight = 360, kMinY = 20, kMaxY = 27;

  explicit S_window(zk::EntryPtr info);

  void onRender() override;
};

}  // namespace lavira
