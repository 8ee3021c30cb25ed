// The porthole door of a laundry machine (S_washer_door, S_dryer_door). Open or shut is the
// machine's `_doorStatus`; a tap swings the door: it squeezes to a strip, changes picture and
// hinge side, widens again, and runs the machine's opening or closing step midway. Shut, it
// hangs from its left edge at its entry's position; open, from its right edge 10 further right.
#pragma once

#include "engine/action.h"
#include "zk/static_node.h"

namespace lavira {

class S_laundryMachine;

class S_laundryDoor : public zk::StaticNode {
 public:
  static constexpr const char* kClosedPicture = "floor2/static/machine/close.png";
  static constexpr const char* kOpenPicture = "floor2/static/machine/open.png";
  static constexpr eng::Vec2 kOpenOffset{10, 0};
  static constexpr eng::Vec2 kClosedAnchor{0, 0.5f}, kOpenAnchor{1, 0.5f};

  S_laundryDoor(zk::EntryPtr info, const char* category);

  void initData() override;
  void onTouchBegan2(float x, float y) override;
  // The saved entry always holds the shut door: its place and hinge, so it never drifts.
  void updateNodeData() override;
  zk::Json sceneState() const override;

  void changeDoorStatus(bool isOpen);
  bool isOpen() const;

  bool _isDoorMove = false;
  bool _touchTag = false;
  eng::Vec2 _openOffsetP = kOpenOffset;

 private:
  S_laundryMachine* machine() const;
  void openAnimation(S_laundryMachine& m);
  void closeAnimation(S_laundryMachine& m);
  void finish();
  eng::Vec2 home_;  // the shut door's place
};

class S_washer_door : public S_laundryDoor {
 public:
  explicit S_washer_door(zk::EntryPtr info) : S_laundryDoor(std::move(info), "s_washer_door") {}
};

class S_dryer_door : public S_laundryDoor {
 public:
  explicit S_dryer_door(zk::EntryPtr info) : S_laundryDoor(std::move(info), "s_dryer_door") {}
};

}  // namespace lavira
