// S_sliding_door: one of the wardrobe's two sliding doors. Closed (2) it covers its own
// compartment, open (1) it has slid over the other one; a tap slides it 192.8 with a small
// bounce and tells the wardrobe at once which compartments are covered. Drops on it go to the
// floor in front of the wardrobe. Its status reaches the entry when the floor is left.
#pragma once

#include <string>

#include "app/lavira/node/Door.h"
#include "zk/static_node.h"

namespace lavira {

class S_sliding_door : public zk::StaticNode, public door::Door {
 public:
  static constexpr const char* kDefaultPath = "floor2/static/clothcabinet/";
  static constexpr const char* kSound = "sfx26116058";
  static constexpr float kLeftPlace = 118.1f, kRightPlace = 310.9f, kY = 45.6f;
  static constexpr float kSlide = 192.8f, kBounce = 20, kFloorOffset = -45;

  explicit S_sliding_door(zk::EntryPtr info);

  std::string _prePath;
  bool _right = false;

  void loadOther() override;
  void initData() override;
  void onTouchBegan2(float x, float y) override { doorEvent(); }
  void onExitTransitionStart() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  // {"status", "busy"}
  zk::Json sceneState() const override { return {{"status", _status}, {"busy", _isDoorMove}}; }

  int doorStatus() const override { return _status; }
  void doorEvent() override;
  void openDoor() override { slide(); }
  void closeDoor() override { slide(); }

  // The resting place of its side and status; the compartment (0 left, 1 right) it covers.
  eng::Vec2 restingPlace() const;
  int coveredSide() const { return (_right == (_status == door::kOpen)) ? 0 : 1; }

 private:
  void slide();
  void tellCabinet();
};

}  // namespace lavira
