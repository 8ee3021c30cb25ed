// S_desk7: the living room's coffee table. Items stand on its top (a polygon, footprint
// fitting); what it does not take goes to the floor in front of it (the base placement).
#pragma once

#include "app/lavira/node/Placement.h"

namespace lavira {

class S_desk7 : public zk::StaticNode {
 public:
  static constexpr const char* TAG = "S_desk7";
  static constexpr const char* kPicture = "floor1/static/desk/4/1.png";

  explicit S_desk7(zk::EntryPtr info);

  void onRender() override;
  void loadOther() override {}
  void onEnterTransitionFinish() override {}
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  bool judgeInside(zk::SceneObject* node, eng::Vec2& judgePos) const;
  eng::Vec2 dirOffset(int dir, eng::Vec2 centerPos, eng::Vec2 leftPos, eng::Vec2 rightPos) const;

  placement::Polygon _polyTb;
};

}  // namespace lavira
