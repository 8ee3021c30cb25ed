// The start knob of a laundry machine (S_washer_button, S_dryer_button): 0 degrees while the
// machine runs, -90 while it stands. A tap starts or stops the machine; every turn holds the lock
// it shares with the machine until the knob has finished turning.
#pragma once

#include "engine/action.h"
#include "zk/static_node.h"

namespace lavira {

class S_laundryMachine;

class S_laundryButton : public zk::StaticNode {
 public:
  static constexpr float kRunAngle = 0, kStopAngle = -90;
  static constexpr double kTurnSeconds = 0.2;

  S_laundryButton(zk::EntryPtr info, const char* category, const char* picture, bool centreAnchor);

  void initData() override;
  void onTouchBegan2(float x, float y) override;
  zk::Json sceneState() const override { return {{"angle", rotation()}}; }

  void pushDownButton();
  void pushUpButton();

  bool _touchTag = false;

 private:
  S_laundryMachine* machine() const;
  void turnTo(float angle);
  eng::ActionHandle turn_;
};

class S_washer_button : public S_laundryButton {
 public:
  explicit S_washer_button(zk::EntryPtr info)
      : S_laundryButton(std::move(info), "s_washer_button", "floor2/static/machine/washer/button.png", false) {}
};

class S_dryer_button : public S_laundryButton {
 public:
  explicit S_dryer_button(zk::EntryPtr info)
      : S_laundryButton(std::move(info), "s_dryer_button", "floor2/static/machine/dryer/button.png", true) {}
};

}  // namespace lavira
