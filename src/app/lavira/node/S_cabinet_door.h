// S_cabinet_door: the hinged door of a cubby in the children's bed. A tap swaps the closed and
// the open picture with a short stretch or squash; the door covers the cubby while closed and
// changes nothing of the items in it. Its status reaches the entry when the floor is left.
#pragma once

#include <string>

#include "app/lavira/node/Door.h"
#include "zk/static_node.h"

namespace lavira {

class S_cabinet_door : public zk::StaticNode, public door::Door {
 public:
  static constexpr const char* kFolder = "floor2/static/bed/kid/door/";
  static constexpr const char* kOpenSound = "sfx26116007";
  static constexpr const char* kCloseSound = "sfx26116008";
  static constexpr double kSwap = 0.1, kStretch = 0.1, kBack = 0.05;
  static constexpr float kOpenStretch = 1.1f, kCloseSquash = 0.9f;

  explicit S_cabinet_door(zk::EntryPtr info);

  void onRender() override;
  void initData() override;
  void onTouchBegan2(float x, float y) override { doorEvent(); }
  void onExitTransitionStart() override;
  // {"status", "busy"}
  zk::Json sceneState() const override;

  int doorStatus() const override { return _status; }
  void doorEvent() override;
  void openDoor() override;
  void closeDoor() override;

  std::string picture(bool open) const { return kFolder + std::to_string(_tag) + (open ? "_2.png" : "_1.png"); }

 private:
  void swing(bool open);
};

}  // namespace lavira
