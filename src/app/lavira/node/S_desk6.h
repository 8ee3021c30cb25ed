// S_desk6: the dining table. Items stand on its top (a polygon, footprint fitting); what it does
// not take is dropped again at a fixed height in front of it, or sent to a free floor point
// beyond its ends.
#pragma once

#include <optional>

#include "app/lavira/node/Placement.h"

namespace lavira {

class S_desk6 : public zk::StaticNode {
 public:
  static constexpr const char* TAG = "S_desk6";
  static constexpr const char* kPicture = "floor1/static/desk/3/1.png";
  static constexpr float kFixHeight = 230;  // times TOLVEN_BG_SCALE2
  static constexpr float kMinItemY = 140;
  static constexpr float kLeftEnd = 105, kRightEnd = 464;  // beyond them: the floor

  explicit S_desk6(zk::EntryPtr info);

  void onRender() override;
  void loadOther() override {}
  void onEnterTransitionFinish() override {}
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  // Always a free floor point.
  void placeFloor(zk::SceneObject* node, float disy = 0, bool behind = false) override;
  void placeFixPos(zk::SceneObject* node, std::optional<float> disy = std::nullopt);
  bool judgeInside(zk::SceneObject* node, eng::Vec2& judgePos) const;
  eng::Vec2 dirOffset(int dir, eng::Vec2 centerPos, eng::Vec2 leftPos, eng::Vec2 rightPos) const;

  placement::Polygon _polyTb;
};

}  // namespace lavira
