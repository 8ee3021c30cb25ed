// S_desk8: the study's computer desk. Items stand on its top (a polygon, footprint fitting) when
// dropped in its bands; what it does not take goes to the floor in front of or under it.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_desk8 : public surface::SurfaceNode {
 public:
  static constexpr const char* TAG = "S_desk8";
  static constexpr const char* kPicture = "floor1/static/desk/5/1.png";
  static constexpr float kBandMinY = 80, kBandMaxY = 130;  // (min, max]
  static constexpr float kCornerMaxX = 102, kCornerMaxWidth = 85;
  static constexpr float kMinItemY = 107;
  static constexpr float kUnderMinX = 235, kUnderDisy = -65;
  static constexpr float kRightMinX = 349, kRightMinY = 150;
  static constexpr float kLowering = 5;  // fixed, unscaled

  explicit S_desk8(zk::EntryPtr info);

  // Sets the top's outline (`_polyTb`).
  void onRender() override;
  void loadOther() override {}
  void onEnterTransitionFinish() override {}
};

}  // namespace lavira
