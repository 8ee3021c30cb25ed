// S_kitchen_dishwasher: the dishwasher's rack slides out as a drawer does; after every close it
// washes for 3 s: the light comes on, bubbles rise behind the front, the wash sound plays and
// the items inside bob, losing dirt at each bob. Opening ends a wash at once (docs/kitchen.md).
#pragma once

#include "app/lavira/node/S_baseDrawer.h"
#include "engine/action.h"
#include "zk/sound.h"

namespace lavira {

class S_kitchen_dishwasher : public S_baseDrawer {
 public:
  static constexpr const char* kOpenSound = "sfx26116010";
  static constexpr const char* kCloseSound = "sfx26116011";
  static constexpr const char* kWashSound = "sfx26116012";
  static constexpr const char* kLight = "floor1/static/kitchen/dishwasher/light.png";
  static constexpr const char* kBubbles = "floor1/static/kitchen/dishwasher/bubble/";
  static constexpr double kFadeSeconds = 0.5;
  static constexpr double kSoundFadeSeconds = 0.3;
  static constexpr double kFrameSeconds = 0.2;
  static constexpr int kFrames = 5, kFrameRounds = 3;
  static constexpr double kBobEvery = 0.8;
  static constexpr double kWindDownAt = 2.5;
  static constexpr float kBigPotMinY = 25;

  explicit S_kitchen_dishwasher(zk::EntryPtr info);

  eng::Sprite::Ptr _light;   // on the front
  eng::Sprite::Ptr _bubble;  // behind the front
  zk::SoundHandle _effect;   // the wash sound while held
  eng::ActionHandle _floatAct;
  eng::Node::Ptr _effectTimer;  // carries the end of the wash sound
  bool _washing = false;

  void loadOther() override;
  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  zk::Json sceneState() const override;
  void onDestructor() override;

  void startWork();
  void stopWork();
  void workEffectStart();
  void workEffectOver();
  void openLight();
  void closeLight();
  void loadBubble();
  void nodeFloating();
  void nodeFloatingAct(int index, zk::SceneObject* node);
  void stopFloat();

 protected:
  Pieces pieces() const override;
  void openEff() override;
  void closeEff() override;
  void openStartEvent() override { stopWork(); }
  void closeStartEvent() override {}
  void closeOverEvent() override { startWork(); }
};

}  // namespace lavira
