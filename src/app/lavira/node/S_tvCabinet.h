// S_tvCabinet: the low cabinet under the advertising screen. A tap slides its drawer open or
// shut; it takes no drops of its own.
#pragma once

#include "zk/static_node.h"

namespace lavira {

class S_tvCabinet : public zk::StaticNode {
 public:
  static constexpr const char* kPicture = "floor1/static/cabinet/3/1.png";
  static constexpr const char* kCover = "floor1/static/cabinet/3/3.png";

  explicit S_tvCabinet(zk::EntryPtr info);

  void loadOther() override;
  void onTouchBegan2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject*) override { return zk::DropAnswer::Refused; }
  void placeFloor(zk::SceneObject* node, float disy = 0, bool behind = false) override;
};

}  // namespace lavira
