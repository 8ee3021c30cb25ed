// S_kitchen_oven: the oven on the small counter. While its door is open it takes small items
// (at 0.8 of their size); shut, what is dropped on it goes to the floor. When the door shuts the
// oven bakes: three pulses with the baking sound, and every food item inside, at any depth,
// ripens. Opening the door stops a bake at once (docs/kitchen.md).
#pragma once

#include "app/lavira/node/S_normal.h"
#include "engine/action.h"
#include "zk/sound.h"
#include "zk/static_node.h"

namespace lavira {

class S_kitchen_oven : public zk::StaticNode {
 public:
  static constexpr const char* kPicture = "floor1/static/kitchen/oven/1.png";
  static constexpr const char* kCover = "floor1/static/kitchen/oven/mask.png";
  static constexpr const char* kShadow = "floor1/static/kitchen/oven/5.png";
  static constexpr const char* kBakeSound = "sfx26116009";
  static constexpr float kInside = 0.8f;
  static constexpr float kMaxHeight = 60, kMaxWidth = 90;
  static constexpr double kPulseSeconds = 0.4;
  static constexpr int kPulses = 3;

  explicit S_kitchen_oven(zk::EntryPtr info);

  bool _isOpen = false;
  S_normal::Ptr _mask;
  eng::ActionHandle _workAct;
  zk::SoundHandle _openEff;

  void loadOther() override;
  void initData() override;
  void onTouchBegan2(float, float) override {}
  void nodeTouchBegan(zk::DynamicNode*) override {}
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void placeFloor(zk::SceneObject* node, float disy = 0, bool behind = false) override;
  void onExitTransitionStart() override;
  void onDestructor() override;
  zk::Json sceneState() const override;

  void loadMask();
  void openEff();
  void closeEff();
  void startWork();
  void stopWork();
  // Ripens the food among the node's children, and inside the items and characters there.
  void getChildFood(eng::Node* node);
  bool isBaking() const { return _workAct.isRunning(); }
};

}  // namespace lavira
