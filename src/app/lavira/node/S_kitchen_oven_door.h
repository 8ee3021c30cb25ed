// S_kitchen_oven_door: the oven's door, a child of the oven, hinged at its lower edge (the entry
// position). A tap opens it at once or shuts it with a small bump; shutting lights an orange glow
// behind it and starts the oven's bake, opening stops the bake (docs/kitchen.md).
#pragma once

#include "engine/shapes.h"
#include "zk/static_node.h"

namespace lavira {

class S_kitchen_oven;

class S_kitchen_oven_door : public zk::StaticNode {
 public:
  static constexpr const char* kShut = "floor1/static/kitchen/oven/2.png";
  static constexpr const char* kOpen = "floor1/static/kitchen/oven/3.png";
  static constexpr const char* kOpenSound = "sfx26116007";
  static constexpr const char* kCloseSound = "sfx26116008";
  static constexpr double kShutDelay = 0.06;
  static constexpr double kGlowStep = 0.5;

  explicit S_kitchen_oven_door(zk::EntryPtr info);

  bool _isOpen = false;
  bool _isMove = false;
  eng::ColorRect::Ptr _red;  // the glow behind the door

  void onRender() override;
  void initData() override;
  void onTouchBegan2(float x, float y) override;
  void nodeTouchBegan(zk::DynamicNode*) override {}
  void onExitTransitionStart() override;
  zk::Json sceneState() const override;

  void doorEvent();
  void openDoor();
  void closeDoor();
  void changeDoor();
  void heating();

  S_kitchen_oven* oven() const;
};

}  // namespace lavira
