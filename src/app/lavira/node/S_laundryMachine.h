// The laundry corner's twin machines: the washing machine S_washer with the dryer S_dryer stacked
// on it. One class; `LaundryTwin` holds what differs. The door (S_laundryDoor) opens and shuts
// the drum, clothes go in while it is open (7 at most, stacks counted), a tap on the machine or
// its knob (S_laundryButton) starts a 20 s run: the drum spins, the display counts down, the
// running sound loops and both machines shake while either runs. The door state and the run
// state are saved on leaving; a machine left running starts a fresh run once the floor is up.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/action.h"
#include "engine/sprite.h"
#include "zk/movable_node.h"
#include "zk/positional_sound.h"
#include "zk/static_node.h"

namespace lavira {

class S_laundryButton;

struct LaundryTwin {
  const char* kind;          // "S_washer"
  const char* category;      // "s_washer"
  const char* picture;
  const char* shadow;
  const char* runKey;        // the entry key of the run state
  const char* slotKey;       // the clothes' entry key of their slot
  const char* buttonCategory;
  const char* runSound;
  zk::LoopSection loop;
  const char* openSound;     // played with kDoorSound on opening
  const char* burst;
  float burstY;
  eng::Vec2 slot;            // slot 1; each further slot `slotStep` higher
  float slotStep;
  bool wetsClothes;
  bool refusedInFrontOfPartner;  // refused drops land 260 lower, in front of the machine below
  bool blinkStopsRunning;        // a display blink still running is stopped first
  eng::Vec2 drumBack, rim, shadowAt;
  std::array<float, 4> digitX;
  float separatorX, digitY, separatorY;
};

class S_laundryMachine : public zk::StaticNode {
 public:
  static constexpr int kClosed = 1, kOpen = 2;
  static constexpr int kRunning = 1, kStopped = 2;
  static constexpr int kMaxClothes = 7;
  static constexpr int kRunSeconds = 20;
  static constexpr const char* kDrumBack = "floor2/static/machine/container.png";
  static constexpr const char* kRim = "floor2/static/machine/ridge.png";
  static constexpr const char* kCloth = "floor2/static/machine/cloth.png";
  static constexpr const char* kWater = "floor2/static/machine/water.png";
  static constexpr const char* kBubble = "floor2/static/machine/bubble/1.png";
  static constexpr const char* kDigits = "floor2/static/machine/temper/";
  static constexpr const char* kSeparator = "floor2/static/machine/temper/dot.png";
  static constexpr const char* kClick = "sfx26116096";
  static constexpr const char* kDoorSound = "sfx26116082";
  static constexpr const char* kCloseSound = "sfx26116083";
  static constexpr double kBlinkStep = 0.1;
  static constexpr double kShakeStep = 0.05;
  static constexpr float kShakeAngle = 0.3f;
  static constexpr float kRefusedDisy = -40, kRefusedDisyBelow = -260;

  S_laundryMachine(zk::EntryPtr info, const LaundryTwin& twin);

  void loadOther() override;
  void initData() override;
  void onEnterTransitionFinish() override;
  void onExitTransitionStart() override;
  void onDestructor() override;
  void onTouchBegan2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  zk::Json sceneState() const override;

  // A run: started or stopped by the machine's tap, the knob and the countdown.
  void runStart();
  void runStop();
  bool running() const { return _runStatus == kRunning; }
  // The opening and closing steps, run by the door midway through its swing and by the build.
  void openDoor(bool silent = false);
  void closeDoor(bool silent = false);
  void shakeMachine();
  void stopShakeMachine();
  bool shaking() const { return shaking_; }
  // Clothes inside, stacks counted.
  int clothNum() const;
  int seconds() const { return _seconds; }
  bool drumShown() const { return _cloth && _cloth->isVisible(); }

  const LaundryTwin& twin() const { return twin_; }
  S_laundryMachine* partner() const;
  S_laundryButton* button() const;

  int _doorStatus = kClosed;
  int _runStatus = kStopped;  // `washStatus` / `dryStatus`
  bool _touchTag = false;     // the lock shared with the knob
  std::array<bool, kMaxClothes> _clothLoc{};
  eng::Sprite::Ptr _cloth, _water, _bubble;
  std::array<eng::Sprite::Ptr, 5> _nums;  // minutes tens, units, seconds tens, units, separator
  zk::PositionalSound _waterSound, _startSound;
  eng::ActionHandle _countAct, _shakeAct;

 private:
  std::array<eng::Sprite*, 3> drum() const { return {_cloth.get(), _water.get(), _bubble.get()}; }
  void showSeconds(int t);
  void blink(bool in);
  void markInside(zk::DynamicNode* clothes);
  void releaseLock();
  void leave();
  const LaundryTwin& twin_;
  int _seconds = kRunSeconds;
  bool pendingRun_ = false;
  bool shaking_ = false;
  std::array<eng::ActionHandle, 3> spinUp_, spin_, spinDown_;
  std::array<eng::ActionHandle, 5> blinks_;
};

class S_washer : public S_laundryMachine {
 public:
  static const LaundryTwin kTwin;
  explicit S_washer(zk::EntryPtr info) : S_laundryMachine(std::move(info), kTwin) {}
  void washStart() { runStart(); }
  void washStop() { runStop(); }
};

class S_dryer : public S_laundryMachine {
 public:
  static const LaundryTwin kTwin;
  explicit S_dryer(zk::EntryPtr info) : S_laundryMachine(std::move(info), kTwin) {}
  void dryStart() { runStart(); }
  void dryStop() { runStop(); }
};

}  // namespace lavira
