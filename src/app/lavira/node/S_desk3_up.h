// S_desk3_up: the kitchen worktop and the wall above it, on the base counter. Items stand on
// its band; larger nodes and characters go to the counter's floor placement, which is its own.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_desk3_up : public surface::SurfaceNode {
 public:
  static constexpr const char* TAG = "S_desk3_up";
  static constexpr const char* kPicture = "floor1/static/kitchen/desk/2.png";
  static constexpr float kLeft = 10, kRight = 680, kMinY = 10, kMaxY = 40;
  static constexpr float kMaxItemWidth = 250, kMaxItemHeight = 150;

  explicit S_desk3_up(zk::EntryPtr info);

  // The counter's floor placement (its own when it stands on nothing).
  void placeFloor(zk::SceneObject* node, float disy = 0, bool behind = false) override;
  zk::Json sceneState() const override { return zk::Json::object(); }
};

}  // namespace lavira
