// S_desk7: the living room's coffee table. Items stand on its top (a polygon, footprint
// fitting); what it does not take goes to the floor in front of it (the standard placement).
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_desk7 : public surface::SurfaceNode {
 public:
  static constexpr const char* TAG = "S_desk7";
  static constexpr const char* kPicture = "floor1/static/desk/4/1.png";

  explicit S_desk7(zk::EntryPtr info);

  // Sets the top's outline (`_polyTb`).
  void onRender() override;
  void loadOther() override {}
  void onEnterTransitionFinish() override {}
};

}  // namespace lavira
