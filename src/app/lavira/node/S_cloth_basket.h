// S_cloth_basket: the laundry basket on the balcony. Clothes dropped high go in, drawn between
// its back and front; everything else dropped over it lands on the floor in front.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_cloth_basket : public surface::SurfaceNode {
 public:
  static constexpr const char* kFront = "floor2/static/clothbasket/front.png";
  static constexpr const char* kBack = "floor2/static/clothbasket/back.png";
  static constexpr float kSideMargin = 20, kMinDropY = 70, kFloorDisy = -20;
  static constexpr float kLeft = 22.9f, kRight = 136.3f, kMinY = 39.8f, kMaxY = 79.8f;
  static constexpr int kBackZ = -999;

  explicit S_cloth_basket(zk::EntryPtr info);

  void onRender() override;
  void initData() override;
  void nodeTouchBegan(zk::DynamicNode* node) override;

  // Above the back picture, the higher the further back.
  static int depthFor(float y);
};

}  // namespace lavira
