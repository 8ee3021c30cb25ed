// S_toy_box: the toy chest in the children's room. Toys of any size and small items go in;
// nothing is stacked on what lies inside.
#pragma once

#include <string>

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_toy_box : public surface::SurfaceNode {
 public:
  static constexpr const char* kDefaultPath = "home/static/box/";
  static constexpr float kSizeMargin = 50;  // non-toys up to the box's width minus this
  static constexpr float kMinY = 10, kMaxY = 50, kRightMargin = 15;

  explicit S_toy_box(zk::EntryPtr info);

  std::string _imgPath;

  void onRender() override;
  void initData() override;
  void nodeTouchBegan(zk::DynamicNode* node) override;

  // Tag 2 (the object's _tag; anything else is tag 1) has a thicker left wall.
  float leftMargin() const { return _tag == 2 ? 45.f : 20.f; }
};

}  // namespace lavira
