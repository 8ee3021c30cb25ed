// S_slide: character holder 51, in two tags. The entrance (tag 2, upper floor) seats a character
// and sends it down the chute while the house scrolls one floor down; items and babies thrown in
// go down to the ground floor's list near the foot of the slide. The body (tag 1) on the ground
// floor gives whatever is dropped on it a ride down a short curve; the upper floor hangs a hidden
// body below its bottom edge that shows itself only to carry a character down.
// docs/house.md, "Floor change".
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/lavira/node/FloorChange.h"
#include "zk/movable_node.h"

namespace lavira {

class S_slide : public FloorChangeHolder {
 public:
  static constexpr const char* TAG = "S_slide";
  static constexpr int kHolder = 51;

  struct BezierPath {
    eng::Vec2 startPoint, contrPoint1, contrPoint2, endPoint;
  };
  // In the body's space: the floor change's descent, and the ground floor's ride.
  static constexpr BezierPath kDescent{{299.75f, 575}, {-111.25f, 236}, {499.75f, 377}, {-30.25f, 23}};
  static constexpr BezierPath kRide{{156, 319}, {237, 239}, {174, 126}, {-29, 26}};
  static constexpr double kDescentSeconds = 1.5;
  static constexpr double kRideSeconds = 1;
  static constexpr float kInsideSize = 0.6f;  // what goes into the chute shrinks to this
  // Ground-floor points near the foot of the slide, floor units.
  static constexpr eng::Vec2 kFoot{4640, 120};
  static constexpr eng::Vec2 kLeftInChute{4640, 130};
  static constexpr int kRiderZ = 1000;
  static constexpr int kInChuteZ = 10;
  static constexpr int kDescentZ = 100;
  static constexpr const char* kEntranceSound = "sfx26116031";
  static constexpr const char* kEntranceParticle = "xiyixialz";
  static constexpr const char* kButtParticle = "huatilz";
  static constexpr const char* kAnalytics = "recordlvkatur083";

  explicit S_slide(zk::EntryPtr info);

  void onRender() override;
  void loadOther() override;
  void initData() override {}
  void onEnterTransitionFinish() override {}
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void onExitTransitionStart() override;
  // {"busy": true while it carries something}
  zk::Json sceneState() const override;

  zk::DropAnswer staticJudgeNodeFloor1(zk::SceneObject* node);  // the body: the ride
  zk::DropAnswer staticJudgeNodeFloor2(zk::SceneObject* node);  // the entrance
  void roleChangeFloor(int index) { markRoles(index); }
  void thingFall(zk::RoleNode* role);
  // The descent of a character during the floor change, run by the hidden body.
  void slideEvent(zk::RoleNode* role);
  // The ground floor's ride, given the rider and the anchor it had before.
  void slideEvent2(zk::MovableNode* rider, std::optional<eng::Vec2> formerAnchor);
  // The rider leans along its path, once per frame.
  void updateMoveEvent();
  void loadUpdateMove();
  void closeIpdateMove();

  // The upper floor's hidden body (the scroll root's _slide) while its floor is shown, or null.
  static S_slide* rootSlide();
  bool isHiddenBody() const { return hidden_; }

  BezierPath _bezierPosTb = kDescent;
  BezierPath _bezierPosTb2 = kRide;
  float _insideSize = 1;
  std::weak_ptr<zk::MovableNode> _people;
  eng::Vec2 _nowPos, _lastPos;
  std::weak_ptr<eng::Node> _buttParticle;

 protected:
  Mark markFor(int index) const override { return {_bezierPosTb.endPoint, std::nullopt}; }

 private:
  // The entrance's motion into the chute; `lastTurn` is the time of the final turn back to 0.
  void chuteMotion(zk::MovableNode* node, double lastTurn, std::function<void()> then);
  void intoTheSlide(const std::shared_ptr<zk::RoleNode>& role);
  void sendDownChute(const std::shared_ptr<zk::MovableNode>& node);
  // Hands an entry to the ground floor's running list, empty or not. True when it was handed over.
  static bool handToGroundFloor(zk::SceneObject& node);
  eng::Vec2 toRoot(eng::Vec2 local) const;
  bool hidden_ = false;
};

}  // namespace lavira
