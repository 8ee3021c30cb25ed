// S_bed_cabinet: a cubby in the children's bed behind its hinged door (S_cabinet_door). While
// the door is open any node, item or character, smaller than the cubby goes in at its one spot
// at 0.9 of its size; while it is closed every drop is refused.
#pragma once

#include "app/lavira/node/Door.h"
#include "app/lavira/node/Surface.h"

namespace lavira {

class S_bed_cabinet : public surface::SurfaceNode, public door::DoorHolder {
 public:
  static constexpr const char* kPicture = "floor2/static/bed/kid/cabinet.png";
  static constexpr int kZ = 1000;
  static constexpr float kSideMargin = 10, kSpotLeft = 5, kSpotY = 10, kHigh = 5, kScale = 0.9f;

  explicit S_bed_cabinet(zk::EntryPtr info);

  void onRender() override;
  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  // {"door": its door's status, or null without one}
  zk::Json sceneState() const override;
};

}  // namespace lavira
