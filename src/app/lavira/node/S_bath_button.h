// S_bath_button: the bamboo-spout tap on the bathtub's rim. A tap turns the water on (start
// frames, then the spout loops and the tub fills) or off (the start frames backwards); the
// state is saved as `status` (1 running, 2 stopped) and a tap left running runs again when built.
#pragma once

#include "engine/action.h"
#include "zk/positional_sound.h"
#include "zk/static_node.h"

namespace lavira {

class S_bathtub;

class S_bath_button : public zk::StaticNode {
 public:
  static constexpr const char* kPicture = "floor2/static/bathtub/start/1.png";
  static constexpr const char* kStartFrames = "floor2/static/bathtub/start/";
  static constexpr const char* kSpoutFrames = "floor2/static/bathtub/bamboo/";
  static constexpr int kStartCount = 6, kSpoutCount = 9;
  static constexpr double kFrame = 0.1;
  static constexpr const char* kWaterSound = "sfx26108005";

  explicit S_bath_button(zk::EntryPtr info);

  void initData() override;
  void onExitTransitionStart() override;
  void onDestructor() override;
  void onTouchBegan2(float x, float y) override;
  zk::Json sceneState() const override { return {{"status", _status}}; }

  void touchEvent();
  void startPlayWater();
  void stopPlayWater();
  // Running water: the sound, the tub's water, the spout loop; not busy any more.
  void bambooAction();
  void stopWater();
  void playWaterSound();
  void stopWaterSound();

  bool _touchTag = false;  // start or stop frames playing
  zk::PositionalSound _waterSound;
  eng::ActionHandle _startAct, _bambooAct, _endAct;

 private:
  S_bathtub* tub() const;
  void leave();
};

}  // namespace lavira
