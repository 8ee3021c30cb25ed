// S_cage_door: the door of the bird cage, on the door base. It swings on its hinge (no sound)
// and locks the cage's items while it is closed: they cannot be picked up from the moment it
// starts closing until it starts opening. Its status reaches the entry on the tap; its saved
// position stays the closed place, from which the open place follows on every build.
#pragma once

#include <string>

#include "app/lavira/node/S_baseDoor.h"

namespace lavira {

class S_cage_door : public S_baseDoor {
 public:
  static constexpr const char* kDefaultPath = "floor1/static/refrigerator/";
  static constexpr int kZ = 1000;
  static constexpr eng::Vec2 kOpenOffset{30, 5};  // x mirrored for a left door

  explicit S_cage_door(zk::EntryPtr info);

  std::string _prePath;
  bool _right = false;       // dir "right": mirrored, hinged on the other side
  eng::Vec2 _closedPos;      // the entry's position: the closed place

  void loadOther() override;
  void initData() override;
  void onTouchBegan2(float x, float y) override { doorEvent(); }
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void updateNodeData() override;
  // {"status", "busy"}
  zk::Json sceneState() const override;

  void doorEvent() override;
  void openDoor() override;
  void closeDoor() override;
  void changeDoorStatus(bool isOpen) override;

  float side() const { return _right ? 1.f : -1.f; }
  eng::Vec2 closedAnchor() const { return _right ? eng::Vec2{1, 0} : eng::Vec2{0, 0.5f}; }
  eng::Vec2 openAnchor() const { return _right ? eng::Vec2{0, 0} : eng::Vec2{1, 0.5f}; }
  // The folder and the picture name joined with one slash.
  std::string picture(bool open) const;

 private:
  void lockItems(bool locked);
};

}  // namespace lavira
