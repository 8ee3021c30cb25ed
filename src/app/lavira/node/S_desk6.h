// S_desk6: the dining table. Items stand on its top (a polygon, footprint fitting); what it does
// not take is dropped again at a fixed height in front of it, or sent to a free floor point
// beyond its ends. Drawn over its front chairs, it hands them the characters dropped on them.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_desk6 : public surface::SurfaceNode {
 public:
  static constexpr const char* TAG = "S_desk6";
  static constexpr const char* kPicture = "floor1/static/desk/3/1.png";
  static constexpr float kFixHeight = 230;  // times TOLVEN_BG_SCALE2
  static constexpr float kMinItemY = 140;
  static constexpr float kLeftEnd = 105, kRightEnd = 464;  // beyond them: the floor

  explicit S_desk6(zk::EntryPtr info);

  // Sets the top's outline (`_polyTb`).
  void onRender() override;
  void loadOther() override {}
  void onEnterTransitionFinish() override {}
  // A character dropped where a chair drawn behind the table shows is that chair's to judge.
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
};

}  // namespace lavira
