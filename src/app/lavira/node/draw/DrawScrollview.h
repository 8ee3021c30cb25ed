// DrawScrollview: the drawing popup's bar, shaped by its picture: the bar is the size of
// "floor1/static/popup/draw/ui/bar.png", whose opaque pixels are the window the cells show in.
#pragma once

#include "zk/base_scrollview.h"

namespace lavira {

class DrawScrollview : public zk::BaseScrollview {
 public:
  static constexpr const char* kBarPicture = "floor1/static/popup/draw/ui/bar.png";

  using BaseScrollview::BaseScrollview;

  void loadDisplay() override;
  void loadClippingNode() override;
};

}  // namespace lavira
