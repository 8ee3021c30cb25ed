// S_tap: the wash basin's tap. A tap squashes it and starts or stops the basin's water (and
// cancels the basin's automatic stop).
#pragma once

#include "zk/static_node.h"

namespace lavira {

class S_baseSink;

class S_tap : public zk::StaticNode {
 public:
  static constexpr const char* kPicture = "floor2/static/washbasin/watertap.png";

  explicit S_tap(zk::EntryPtr info);

  void onTouchBegan2(float x, float y) override;
  void touchEvent();
  zk::Json sceneState() const override { return {{"busy", _isTouch}}; }

  bool _isTouch = false;
};

// What a tap does to its fixture: cancel the automatic stop, then stop or start the water.
void toggleFixtureWater(S_baseSink* fixture);

}  // namespace lavira
