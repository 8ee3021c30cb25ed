// S_kitchen_tap: the kitchen sink's tap. A tap works the sink's water as the basin's tap works
// the basin; its handle turns 30° when the water starts and back when it stops.
#pragma once

#include "engine/sprite.h"
#include "zk/static_node.h"

namespace lavira {

class S_kitchen_sink;

class S_kitchen_tap : public zk::StaticNode {
 public:
  static constexpr const char* kPicture = "floor1/static/kitchen/sink/tap.png";
  static constexpr const char* kHandle = "floor1/static/kitchen/sink/handle.png";
  static constexpr float kTurn = 30;
  static constexpr double kTurnSeconds = 0.15;

  explicit S_kitchen_tap(zk::EntryPtr info);

  void loadOther() override;
  void initData() override;
  void onTouchBegan2(float x, float y) override;
  zk::Json sceneState() const override { return {{"busy", _isTouch}}; }

  void openSwitch();
  void closeSwitch();

  bool _isTouch = false;
  eng::Sprite::Ptr _handle;

 private:
  S_kitchen_sink* sink() const;
};

}  // namespace lavira
