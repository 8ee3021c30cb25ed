// S_bird_cage: the hanging bird cage on the balcony, swaying for ever, gated by its door
// (S_cage_door). With the door open the parrot goes back to its perch and small items stand on
// the cage's floor; with it closed every drop is refused and the items cannot be picked up.
// The cage itself takes no taps: its picture would otherwise be picked above its children.
#pragma once

#include "app/lavira/node/Door.h"
#include "app/lavira/node/Surface.h"

namespace lavira {

class S_bird_cage : public surface::SurfaceNode, public door::DoorHolder {
 public:
  static constexpr const char* kPicture = "floor2/static/cage/front.png";
  static constexpr const char* kBack = "floor2/static/cage/back.png";
  static constexpr const char* kParrot = "d_tree_bird";
  static constexpr eng::Vec2 kPerch{66.7f, 24.2f};
  static constexpr int kPerchZ = -24, kBackZ = -999;
  static constexpr float kMaxW = 150, kMaxH = 200, kFloorRight = 140, kFloorY = 30;
  static constexpr double kSwayStep = 0.8;
  static constexpr float kSwayAngle = 1;

  explicit S_bird_cage(zk::EntryPtr info);

  bool _itemsLocked = false;

  void onRender() override;
  void loadOther() override;
  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void controlNodesTouch(bool ignoreTouch = false) override;
  // {"door": its door's status or null, "itemsLocked"}
  zk::Json sceneState() const override;

  // The endless sway about the cage's anchor.
  void cageShake();
};

}  // namespace lavira
