// S_chair1: the ground floor's dining chairs (tag 1 seen from the front, 2 and 3 from the side)
// and the study chair (tag 4). A standing character sits on a free seat; a small item stands on
// it when the chair takes items (`_canPlaceDy`). The rest is dropped again at a height in front
// (dining chairs) or set on the floor (study chair). A character dropped high over the front
// chair right of x 360 goes to the storage room.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_chair1 : public surface::SurfaceNode {
 public:
  static constexpr const char* TAG = "S_chair1";
  static constexpr const char* kFolder = "floor1/static/chair/";
  static constexpr float kFixHeight = 230;        // times TOLVEN_BG_SCALE2
  static constexpr float kGroceryMinX = 360;      // a front chair right of it hands on to the room
  static constexpr float kGroceryBelowTop = 40;   // drops higher than the chair's height less this
  static constexpr float kDeskCornerX = 100, kDeskCornerY = 155;  // the study chair under the desk

  explicit S_chair1(zk::EntryPtr info);

  bool _flipX = false;
  bool _canPlaceDy = true;  // items may be put on the seat
  std::vector<int> _seats;  // one seat: 0 free, 1 taken; read from the children before each drop

  void onRender() override;
  void loadOther() override;
  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void roleTouchBegan(zk::RoleNode* role) override;
  // The chair's world bounding box.
  eng::Rect getInteractiveBox() const override { return worldBoundingBox(); }
  // {"seat": 0 or 1}
  zk::Json sceneState() const override;

  // The re-drop's height by tag and drop-point x (before the scale).
  float fixHeightFor(float x) const;
  eng::Vec2 seatPoint() const;

 private:
  bool occupied() const;
  bool _roomReported = false;
};

}  // namespace lavira
